#pragma once

#include <QWidget>

#include <array>
#include <functional>

class QLabel;
class QListWidget;
class QPushButton;
class QFrame;

namespace quillan {

class Clock;
class Prompter;
class Schedule;
struct WindowPosition;
class Session;
class TrayIcon;

// Where the main window opens: centred on the screen, or at its saved edges (in twips) pulled
// onto the screen.
QPoint MainWindowPosition(const WindowPosition& saved, QSize window, QSize screen, int twipsPerPixel);

// The program's one permanent window, a view of the session: the system list, the reservation
// list of the selected system and the clock. Closing it shuts the session down.
class Mainform final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Mainform)

public:
    // The five buttons at the bottom, in their order.
    enum class Button
    {
        New,      // 新規予約(N)
        Detailed, // 詳細予約(Y)
        Sleep,    // スリープ(S)
        History,  // 履歴(R)
        Settings, // その他(O)
    };

    Mainform(Session& session, Prompter& prompter, QWidget* parent = nullptr);
    ~Mainform() override;

    // Opens a button's dialog modally (the dialog pauses the scheduler itself). A button without
    // one stays disabled. The window refuses first where the tables say so, and hides itself
    // while the history and the settings are open.
    void setDialogOpener(Button button, std::function<void()> open);
    // Opens the list-operations menu for a filled slot of the selected system.
    void setEditMenuOpener(std::function<void(int slot)> open);
    // Selects a row of the reservation list, as after a reservation was entered.
    void selectReservationRow(int row);

    // Draws the lists of the started session, adds the notification-area icon and places and
    // shows the window as it was left (a window closed minimised starts in the notification area).
    void startUp();
    // True when the window is visible or minimized; false while it is hidden in the normal
    // state. History lines name the reservation only then.
    bool mainWindowShown() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void buildButtons();
    void pressButton(Button button);
    void openEditMenu();
    void focusReservationList();
    void selectSystem(int system);
    void renderSystemList();
    void renderReservationList();
    void showClock();
    void placeWindow();
    void saveWindowFiles();

    Session& m_session;
    Prompter& m_prompter;
    Schedule& m_schedule;
    const Clock& m_clock;
    TrayIcon* m_tray = nullptr;
    std::array<QPushButton*, 5> m_buttons{};
    std::array<std::function<void()>, 5> m_openers;
    std::function<void(int)> m_editMenuOpener;

    QListWidget* m_listSys = nullptr;
    QListWidget* m_listPgm = nullptr;
    QLabel* m_label1 = nullptr;
    QLabel* m_label2 = nullptr;
    QFrame* m_frame1 = nullptr;
    QLabel* m_laDate = nullptr;
    QLabel* m_laTime = nullptr;
    QString m_shownTime;
    QString m_shownDate;
    bool m_closed = false;
};

} // namespace quillan
