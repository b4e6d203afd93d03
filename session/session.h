#pragma once

#include "core/schedule_files.h"
#include "mail/mail_settings.h"
#include "recording/recording_settings.h"
#include "scheduler/scheduler_host.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>
#include <utility>

class QLockFile;
class QTimer;

namespace quillan {

class Clock;
class DataFolder;
class HistoryLog;
class MacroRunner;
class MacroTables;
class Prompter;
class RecordingController;
class Schedule;
class Scheduler;

// What the program does between its start and its end, without any window: opening the data
// folder, loading the tables, running the scheduler on its timers, saving, and stopping
// cleanly. The main window is a view of it.
class Session final : public QObject, private SchedulerHost
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Session)

public:
    Session(DataFolder& folder, const Clock& clock, Prompter& prompter, QObject* parent = nullptr);
    ~Session() override;

    // Makes sure the data folder can be used, takes the one-copy lock, sizes and creates the
    // tables. On failure returns the message to show; the program then ends without having
    // written anything.
    std::optional<QString> open();
    // Loads the data files into the tables and starts the timers. After open().
    void start(MacroRunner& runner);
    // Saves the schedule and the history, then finishes a recording in progress and warns when
    // the outside recorder never confirmed the end of its recording; once only, and only after
    // start().
    void shutDown();

    // Asks the program to end (a signal, a window closing). A macro running now stops after
    // its current step; finished() follows once nothing runs any more.
    void requestStop();
    bool stopRequested() const { return m_stopRequested; }

    DataFolder& folder() { return m_folder; }
    const Clock& clock() const { return m_clock; }
    Schedule& schedule() { return *m_schedule; }
    MacroTables& macros() { return *m_macros; }
    HistoryLog& history() { return *m_history; }
    // Filled from the option files by start().
    RecordingSettings& recordingSettings() { return m_recordingSettings; }
    // Filled from Mail.DAT by start(); the mail settings dialog replaces it.
    MailSettings& mailSettings() { return m_mailSettings; }

    // The recorder of the running program, which works on recordingSettings(). Attached before
    // start(): the free-space watch and the shutdown reach it.
    void attachRecording(RecordingController& recording) { m_recording = &recording; }
    // The mail work the scheduler's tick paces. Attached before start(); without it the tick
    // does no mail work.
    void attachMail(ScheduledMail& mail) { m_mail = &mail; }

    // One pass of the scheduler's tick, as its timer runs it.
    void tick();

    // After a dialog changed reservations: save (a failure is shown once) and redraw the list.
    void saveSchedule() override;
    void saveHistory() override;
    void reservationListChanged() override;
    // After a dialog changed the systems' names or order: the system list is drawn again, with
    // the same row selected.
    void systemListChanged();

    // Keeps the scheduler and the clock display still while it lives, so that nothing fires
    // under a modal dialog. Pauses nest; the timers run again when the last pause ends, and only
    // when they were running before the first (a dialog shown during start-up leaves them off).
    class TimerPause
    {
    public:
        TimerPause(TimerPause&& other) noexcept : m_session(std::exchange(other.m_session, nullptr)) {}
        TimerPause(const TimerPause&) = delete;
        TimerPause& operator=(const TimerPause&) = delete;
        TimerPause& operator=(TimerPause&&) = delete;
        ~TimerPause();

    private:
        friend class Session;
        explicit TimerPause(Session& session) : m_session(&session) {}

        Session* m_session;
    };
    [[nodiscard]] TimerPause pauseTimers();
    bool timersRunning() const;

Q_SIGNALS:
    void reservationsChanged();
    void systemsChanged();
    // The clock display should look at the time again.
    void clockTick();
    // A stop was asked for: message boxes should close and no new ones open.
    void stopping();
    // Nothing runs any more and the program should end, through the normal shutdown.
    void finished();

private:
    struct SaveWatch
    {
        const char* logName;
        QString shownName;
        bool failing = false;
    };

    void stopTimers() override;
    void startTimers() override;

    std::optional<QString> prepareFolder();
    void loadDataFiles();
    // Files that exist but could not be read are kept as they are; the user is told which.
    void tellUnreadableFiles();
    // A failed save is logged every time and shown once, until a save of the same kind succeeds.
    void reportSave(bool saved, SaveWatch& watch);
    void finish();
    void watchFreeSpace();
    void finishRecording();

    DataFolder& m_folder;
    const Clock& m_clock;
    Prompter& m_prompter;

    std::unique_ptr<QLockFile> m_lock;
    TableSizes m_sizes;
    std::unique_ptr<Schedule> m_schedule;
    std::unique_ptr<MacroTables> m_macros;
    std::unique_ptr<HistoryLog> m_history;
    std::unique_ptr<Scheduler> m_scheduler;
    RecordingSettings m_recordingSettings;
    MailSettings m_mailSettings;
    RecordingController* m_recording = nullptr;
    ScheduledMail* m_mail = nullptr;
    QTimer* m_tiCheckPgm = nullptr;
    QTimer* m_tiTokei = nullptr;
    QTimer* m_tiCheckFreeSpace = nullptr;

    SaveWatch m_scheduleSave{"schedule", QStringLiteral("予約"), false};
    SaveWatch m_historySave{"history", QStringLiteral("履歴"), false};
    int m_timerPauses = 0;
    // Whether the timers run again when the last pause ends.
    bool m_resumeTimers = false;
    bool m_stopRequested = false;
    bool m_finished = false;
    bool m_shutDown = false;
};

} // namespace quillan
