#pragma once

#include "scheduler/scheduler.h"
#include "scheduler/scheduler_host.h"

#include <QWidget>

class QLabel;
class QListWidget;
class QPushButton;
class QTimer;

namespace quillan {

class Clock;
class DataFolder;
class MacroRunner;
class Schedule;

// The program's one permanent window: the system list, the reservation list of the selected
// system and the clock. It hosts the scheduler's tick and saves everything when it closes.
class Mainform final : public QWidget, public SchedulerHost
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Mainform)

public:
    Mainform(Schedule& schedule, DataFolder& folder, const Clock& clock, MacroRunner& runner,
             QWidget* parent = nullptr);
    ~Mainform() override;

    // Loads the data files, draws the lists, places the window and starts the timers.
    void startUp();

    void stopTimers() override;
    void startTimers() override;
    bool mainWindowShown() const override;
    void saveHistory() override;
    void saveSchedule() override;
    void reservationListChanged() override;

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
    void shutDown();

    Schedule& m_schedule;
    DataFolder& m_folder;
    const Clock& m_clock;
    Scheduler m_scheduler;

    QListWidget* m_listSys = nullptr;
    QListWidget* m_listPgm = nullptr;
    QLabel* m_laDate = nullptr;
    QLabel* m_laTime = nullptr;
    QTimer* m_tiCheckPgm = nullptr;
    QTimer* m_tiTokei = nullptr;
    QString m_shownTime;
    QString m_shownDate;
    bool m_shutDown = false;
};

} // namespace quillan
