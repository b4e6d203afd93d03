#pragma once

#include <QWidget>

class QLabel;
class QListWidget;
class QPushButton;

namespace quillan {

class Clock;
class Schedule;
class Session;

// The program's one permanent window, a view of the session: the system list, the reservation
// list of the selected system and the clock. Closing it shuts the session down.
class Mainform final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Mainform)

public:
    explicit Mainform(Session& session, QWidget* parent = nullptr);
    ~Mainform() override;

    // Draws the lists of the started session and places and shows the window.
    void startUp();
    // True when the window is visible or minimized; false while it is hidden in the normal
    // state. History lines name the reservation only then.
    bool mainWindowShown() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void selectSystem(int system);
    void renderSystemList();
    void renderReservationList();
    void showClock();
    void placeWindow();
    void saveWindowFiles();

    Session& m_session;
    Schedule& m_schedule;
    const Clock& m_clock;

    QListWidget* m_listSys = nullptr;
    QListWidget* m_listPgm = nullptr;
    QLabel* m_laDate = nullptr;
    QLabel* m_laTime = nullptr;
    QString m_shownTime;
    QString m_shownDate;
    bool m_closed = false;
};

} // namespace quillan
