/*
 * Runs the program's life without a window. open() checks the data folder, takes a lock file and
 * creates empty tables from the saved sizes; start() loads the files, builds the Scheduler with
 * this object as its host and starts the timers; shutDown() saves and ends recording. The tick
 * timer drives Scheduler::tick, whose busy state decides when a requested stop may finish. A
 * counter of nested TimerPause objects keeps the timers still under dialogs.
 */
#include "session.h"

#include "core/clock.h"
#include "core/data_folder.h"
#include "core/log.h"
#include "core/prompter.h"
#include "core/schedule.h"
#include "core/schedule_files.h"
#include "device/learned_signal_files.h"
#include "device/macro_files.h"
#include "device/macro_store.h"
#include "device/name_files.h"
#include "mail/mail_settings_file.h"
#include "recording/recording_controller.h"
#include "recording/recording_option_files.h"
#include "scheduler/history_log.h"
#include "scheduler/schedule_loader.h"
#include "scheduler/scheduler.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QTimer>

namespace quillan {
namespace {

constexpr int kTickIntervalMs = 300;
constexpr int kClockIntervalMs = 200;
constexpr int kFreeSpaceIntervalMs = 10000;
const QString kLockFileName = QStringLiteral("quillan.lock");
const QString kWarningTitle = QStringLiteral("注意！");

} // namespace

Session::Session(DataFolder& folder, const Clock& clock, Prompter& prompter, QObject* parent)
    : QObject(parent), m_folder(folder), m_clock(clock), m_prompter(prompter)
{
    m_tiCheckPgm = new QTimer(this);
    m_tiCheckPgm->setObjectName(QStringLiteral("TiCheckPgm"));
    m_tiCheckPgm->setInterval(1000);
    connect(m_tiCheckPgm, &QTimer::timeout, this, &Session::tick);

    m_tiTokei = new QTimer(this);
    m_tiTokei->setObjectName(QStringLiteral("TiTokei"));
    m_tiTokei->setInterval(500);
    connect(m_tiTokei, &QTimer::timeout, this, &Session::clockTick);

    m_tiCheckFreeSpace = new QTimer(this);
    m_tiCheckFreeSpace->setObjectName(QStringLiteral("TiCheckFreeSpace"));
    m_tiCheckFreeSpace->setInterval(kFreeSpaceIntervalMs);
    connect(m_tiCheckFreeSpace, &QTimer::timeout, this, &Session::watchFreeSpace);
}

Session::~Session() = default;

std::optional<QString> Session::open()
{
    if (std::optional<QString> problem = prepareFolder()) {
        qCCritical(lcSession).noquote() << *problem;
        return problem;
    }
    // One copy per data folder: a second one would overwrite the first one's files. A lock
    // left by a copy that died is taken over.
    m_lock = std::make_unique<QLockFile>(QDir(m_folder.path()).filePath(kLockFileName));
    m_lock->setStaleLockTime(0);
    // tryLock(0) does not wait; LockFailedError means another process holds the lock, and any
    // other error is reported as the folder not being writable.
    if (!m_lock->tryLock(0)) {
        const bool heldByRunningCopy = m_lock->error() == QLockFile::LockFailedError;
        m_lock.reset();
        const QString problem = heldByRunningCopy
                                    ? QStringLiteral("ＺＥＶは既に動いています")
                                    : QStringLiteral("データフォルダーに書き込めません。\n") + m_folder.path();
        qCCritical(lcSession).noquote() << problem;
        return problem;
    }

    // Leftovers of saves cut off by a crash; only now, while no other copy can be saving.
    m_folder.removeStaleTemporaryFiles();

    // The tables are created from the saved sizes but stay empty until start() loads the files;
    // the history is built on the schedule, so the schedule must exist first.
    m_sizes = LoadTableSizes(m_folder);
    m_schedule = std::make_unique<Schedule>(m_sizes.systemMax, m_sizes.reservationMax);
    m_macros = std::make_unique<MacroTables>(m_sizes.systemMax);
    m_history = std::make_unique<HistoryLog>(*m_schedule);
    // systemMax is the highest system number, so the count is one more.
    qCInfo(lcSession).noquote() << "data folder" << m_folder.path() << "with" << m_sizes.systemMax + 1 << "systems of"
                                << m_sizes.reservationMax << "slots";
    return std::nullopt;
}

std::optional<QString> Session::prepareFolder()
{
    const QString path = m_folder.path();
    const QFileInfo info(path);
    // Checked in turn: a plain file in the folder's place, a folder that cannot be created, then a
    // folder that cannot be written; the first that applies gives the message.
    if (info.exists() && !info.isDir()) {
        return QStringLiteral("データフォルダーの場所にファイルがあります。\n") + path;
    }
    if (!info.exists() && !QDir().mkpath(path)) {
        return QStringLiteral("データフォルダーを作れません。\n") + path;
    }
    // A new QFileInfo is taken because `info` describes the path as it was before mkpath.
    if (!QFileInfo(path).isWritable()) {
        return QStringLiteral("データフォルダーに書き込めません。\n") + path;
    }
    return std::nullopt;
}

void Session::start(MacroRunner& runner)
{
    // Timers stop before loading so no tick runs on half-loaded tables; the Scheduler is built
    // after loading and takes m_mail as it is now, so attachMail must come first.
    stopTimers();
    loadDataFiles();
    SchedulerHost& host = *this;
    m_scheduler = std::make_unique<Scheduler>(*m_schedule, m_clock, runner, host, *m_history, m_mail);
    startTimers();
    m_tiCheckFreeSpace->start();
}

void Session::loadDataFiles()
{
    LoadLearnedSignals(*m_macros, m_folder);
    LoadRemoteNames(*m_macros, m_folder);
    LoadSchedule(*m_schedule, m_folder, m_clock, m_sizes);
    LoadSystemNames(*m_schedule, m_folder);
    LoadGroups(*m_schedule, m_folder);
    LoadHistory(*m_schedule, m_folder);
    LoadMacros(*m_macros, m_folder);
    LoadSignalNames(*m_macros, m_folder);
    LoadRecordingOptionFiles(m_recordingSettings, m_folder);
    m_mailSettings = LoadMailSettings(m_folder);
    tellUnreadableFiles();
}

void Session::tellUnreadableFiles()
{
    const QStringList unreadable = m_folder.unreadableFiles();
    if (unreadable.isEmpty()) {
        return;
    }
    m_prompter.message(
        kWarningTitle,
        QStringLiteral("読み込めないファイルがあります。内容を守るため、このファイルには書き込みません。\n") +
            unreadable.join(u'\n') + QStringLiteral("\nデータフォルダー：") + m_folder.path(),
        Prompter::Icon::Warning);
}

void Session::tick()
{
    if (m_finished) {
        return;
    }
    const std::optional<MacroOutcome> unfinished = m_scheduler->tick();
    // Only a Fatal outcome sets the stop flag here; any other unfinished outcome leaves
    // m_stopRequested as it was.
    if (unfinished == MacroOutcome::Fatal) {
        qCCritical(lcSession) << "the port failed past repair; the program ends";
        m_stopRequested = true;
    }
    // A tick that came in among the events of a running pass did nothing; the pass itself
    // finishes the stop when it is over.
    if (m_stopRequested && !m_scheduler->busy()) {
        finish();
    }
}

void Session::requestStop()
{
    // A second request does nothing, so stopping() is emitted once.
    if (m_stopRequested) {
        return;
    }
    m_stopRequested = true;
    qCInfo(lcSession) << "stop requested";
    Q_EMIT stopping();
    // Before start() there is no scheduler, and then the program finishes at once, as it does when
    // no pass is running; otherwise tick() calls finish() once the scheduler is no longer busy.
    if (!m_scheduler || !m_scheduler->busy()) {
        finish();
    }
}

void Session::finish()
{
    // Both tick() and requestStop() can reach this; the flag keeps finished() to a single
    // emission.
    if (m_finished) {
        return;
    }
    m_finished = true;
    stopTimers();
    m_tiCheckFreeSpace->stop();
    Q_EMIT finished();
}

void Session::watchFreeSpace()
{
    // Without an attached recorder the free-space timer does nothing.
    if (m_recording != nullptr) {
        m_recording->watchFreeSpace();
    }
}

void Session::shutDown()
{
    // Before start() nothing was loaded: saving would write empty tables over the files.
    if (m_shutDown || !m_scheduler) {
        return;
    }
    m_shutDown = true;
    // Timers stop first so no tick changes the tables while they are being saved.
    stopTimers();
    m_tiCheckFreeSpace->stop();
    saveSchedule();
    saveHistory();
    finishRecording();
    qCInfo(lcSession) << "shut down";
}

void Session::finishRecording()
{
    if (m_recording == nullptr) {
        return;
    }
    m_recording->finishAtShutdown();
    if (!m_recording->outsideRecorderBusy()) {
        return;
    }
    qCWarning(lcRecording) << "the outside recorder never confirmed the end of its recording";
    m_prompter.message(QStringLiteral("警告"),
                       QStringList{QStringLiteral("録音の終了を確認できませんでした。"),
                                   QStringLiteral("録音機器の接続を確認してください。"),
                                   QStringLiteral("PCを再起動してください。")}
                           .join(u'\r'),
                       Prompter::Icon::Warning);
}

Session::TimerPause::~TimerPause()
{
    // A moved-from pause has a null session and does nothing; inner pauses only count down, and
    // only the last one to end may restart the timers.
    if (m_session == nullptr || --m_session->m_timerPauses > 0) {
        return;
    }
    // std::exchange clears the flag as it reads it, so the next first pause records afresh.
    if (std::exchange(m_session->m_resumeTimers, false)) {
        m_session->startTimers();
    }
}

Session::TimerPause Session::pauseTimers()
{
    // Only the outermost pause records the timer state and stops them: going from 0 to 1 pause
    // saves the state, from 1 to 2 changes nothing.
    if (m_timerPauses++ == 0) {
        m_resumeTimers = timersRunning();
        stopTimers();
    }
    return TimerPause(*this);
}

bool Session::timersRunning() const
{
    // Only the tick timer is checked; the clock timer is always started and stopped with it.
    return m_tiCheckPgm->isActive();
}

void Session::stopTimers()
{
    m_tiCheckPgm->stop();
    m_tiTokei->stop();
}

void Session::startTimers()
{
    // Nothing starts again once the program is on its way out.
    if (m_finished || m_shutDown) {
        return;
    }
    // Under a dialog they wait for the dialog to close.
    if (m_timerPauses > 0) {
        m_resumeTimers = true;
        return;
    }
    // start(ms) also sets the interval, so these values replace the ones set in the constructor.
    m_tiCheckPgm->start(kTickIntervalMs);
    m_tiTokei->start(kClockIntervalMs);
}

void Session::saveHistory()
{
    reportSave(SaveHistory(*m_schedule, m_folder), m_historySave);
}

void Session::saveSchedule()
{
    reportSave(SaveSchedule(*m_schedule, m_folder), m_scheduleSave);
}

// Each SaveWatch follows one kind of save: three failed schedule saves log three warnings but show
// one box, and a success clears `failing` so that the next failure is shown again.
void Session::reportSave(bool saved, SaveWatch& watch)
{
    if (saved) {
        watch.failing = false;
        return;
    }
    qCWarning(lcFiles).noquote() << "could not save the" << watch.logName << "in" << m_folder.path();
    if (watch.failing) {
        return;
    }
    watch.failing = true;
    m_prompter.message(kWarningTitle,
                       watch.shownName + QStringLiteral("を保存できませんでした。\nデータフォルダー：") +
                           m_folder.path() + QStringLiteral("\nディスクの空きと書き込みの権限を確かめてください。"),
                       Prompter::Icon::Warning);
}

void Session::reservationListChanged()
{
    Q_EMIT reservationsChanged();
}

void Session::systemListChanged()
{
    Q_EMIT systemsChanged();
}

} // namespace quillan
