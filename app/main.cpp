// quillan: the timer. Wires the real clock, data folder, unit link and windows together.
#include "device_wiring.h"
#include "unix_signal_watcher.h"

#include "core/clock.h"
#include "core/data_folder.h"
#include "core/fixed_phrases.h"
#include "core/log.h"
#include "core/qt_event_pump.h"
#include "device/macro_executor.h"
#include "device/serial_port.h"
#include "device/unit_protocol.h"
#include "device/unit_settings_files.h"
#include "mail/comment_mail.h"
#include "mail/curl_vmime_mail_library.h"
#include "mail/mail_poll_pacing.h"
#include "mail/mail_sender.h"
#include "mail/mailbox_poll.h"
#include "mail/wait_seconds.h"
#include "recording/free_space_provider.h"
#include "recording/qt_audio_recorder.h"
#include "recording/qt_process_launcher.h"
#include "recording/recorder_link.h"
#include "recording/recording_controller.h"
#include "recording/recording_folders.h"
#include "scheduler/overlap_warning.h"
#include "session/session.h"
#include "session/unit_choice.h"
#include "session/unit_setting_changes.h"
#include "tools/ir_learning.h"
#include "tools/macro_edit.h"
#include "ui/dialog_mail.h"
#include "ui/edit_menu.h"
#include "ui/fixed_shape_editor.h"
#include "ui/fixed_shape_insert.h"
#include "ui/fry_over.h"
#include "ui/group.h"
#include "ui/hdr_set.h"
#include "ui/list_operation_seams.h"
#include "ui/mail_test.h"
#include "ui/mainform.h"
#include "ui/message_box_prompter.h"
#include "ui/opening.h"
#include "ui/recording_volume.h"
#include "ui/reservation_entry_openers.h"
#include "ui/retry.h"
#include "ui/rireki.h"
#include "ui/rs232c_runner.h"
#include "ui/set_main.h"
#include "ui/set_max.h"
#include "ui/sleep_tm.h"
#include "ui/startup_unit_windows.h"
#include "ui/sysname.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>

#include <functional>

// Builds every long-lived object on the stack in the order each needs the others, so reverse
// destruction keeps each one alive while anything holding a reference to it exists. Every lambda
// below captures these locals by reference, which stays valid because the event loop only runs
// inside main.
int main(int argc, char** argv)
{
    using namespace quillan;

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("quillan"));
    // The program ends when the session says so, not when the last box of a hidden window closes.
    QApplication::setQuitOnLastWindowClosed(false);

    DataFolder folder(DataFolder::DefaultPath());
    SystemClock clock;
    QtEventPump pump;
    MessageBoxPrompter prompter;
    Session session(folder, clock, prompter);
    // Any problem text from opening the session is shown and ends the program with code 1, before
    // a log file or unit port exists.
    if (const std::optional<QString> problem = session.open()) {
        QMessageBox::warning(nullptr, QStringLiteral("注意！"), *problem);
        return 1;
    }
    // The log lives in the data folder, so it is installed only once the session has opened
    // without a problem.
    LogFile::install(QDir(folder.path()).filePath(QStringLiteral("quillan.log")));

    // Declared before the link, which keeps a reference to the port, so the port is destroyed
    // after the link.
    const std::unique_ptr<SerialPort> port = MakeUnitPort();
    UnitLink link(*port, clock, pump, prompter, session.history());
    // The stored resend choice is read from the data folder before any window can change it.
    link.setResendEnabled(LoadResendSetting(folder));

    // The converter and the outside recorder are started from the program's own folder.
    const QString programFolder = QCoreApplication::applicationDirPath();
    QtProcessLauncher launcher;
    StorageFreeSpace freeSpace;
    QtAudioRecorder audioRecorder(TempFolder(folder.path()));
    RecorderLink recorderLink(launcher, clock, pump, session.history(), session.recordingSettings(), programFolder);
    // One controller owns the recording work; the recorder, the outside recorder link, the
    // launcher and the free-space check reach it bundled as its devices.
    RecordingController recording(session.recordingSettings(), session.schedule(), session.history(), clock, prompter,
                                  folder, RecordingDevices{audioRecorder, recorderLink, launcher, freeSpace},
                                  programFolder);
    session.attachRecording(recording);
    // Mail servers with certificates of a private authority (a test server, a home server) are
    // trusted when QUILLAN_MAIL_CA_FILE names that authority's certificate file.
    MailConnectionOptions mailOptions;
    // An unset variable gives an empty file name.
    mailOptions.caFile = qEnvironmentVariable("QUILLAN_MAIL_CA_FILE");
    CurlVmimeMailLibrary mailLibrary(pump, mailOptions);
    MailSender mailSender(session.mailSettings(), mailLibrary, clock, pump, session.schedule(), folder.path());
    NotificationMailer mailer(session.schedule(), mailSender);
    // When mail is settled, the schedule is saved and the reservation list is refreshed; the int
    // passed to the second action is ignored, and the third action is left empty.
    MailboxPoll mailboxPoll(mailSender, mailLibrary, session.schedule(), clock, folder.path(),
                            SettleActions{[&session] { session.saveSchedule(); },
                                          [&session](int) { session.reservationListChanged(); },
                                          {}});
    MailPollPacing mailPacing(mailSender, mailboxPoll, session.recordingSettings(), clock);
    session.attachMail(mailPacing);
    // The executor sends macros through the link and reports to history, recording and mail; the
    // runner drives it and polls the session's stop flag to know when to give up.
    MacroExecutor executor(session.schedule(), session.macros(), link, prompter, session.history(), recording, mailer);
    Rs232cRunner runner(executor, prompter, [&session] { return session.stopRequested(); });
    Mainform mainform(session, prompter);
    runner.setMainWindow(&mainform);
    // Built once and shared by the sleep timer opener and the list operations, so both warn in the
    // same way.
    const std::function<void(int, int)> checkOverlap = OverlapWarningStep(session.schedule(), prompter);
    FixedPhrases phrases;
    EntryOpenerSeams entrySeams;
    entrySeams.selectListRow = [&mainform](int row) { mainform.selectReservationRow(row); };
    // The phrases are captured by reference, so the set loaded after start-up is the one offered,
    // although the seam is set now.
    entrySeams.chooseFixedPhrase = [&phrases] { return ChooseFixedPhrase(phrases, QApplication::activeModalWidget()); };
    // New and Detailed share one opener; only the copied detailed flag differs.
    for (const bool detailed : {false, true}) {
        mainform.setDialogOpener(detailed ? Mainform::Button::Detailed : Mainform::Button::New,
                                 [&session, &prompter, &entrySeams, &mainform, detailed] {
                                     OpenNewReservation(session, prompter, detailed, entrySeams, &mainform);
                                 });
    }
    mainform.setDialogOpener(Mainform::Button::Sleep, [&session, &prompter, &checkOverlap] {
        // The selected system is read when the button is pressed, not when the opener is
        // registered.
        OpenSleepTimer(session, prompter, session.schedule().selectedSystem, checkOverlap);
    });
    mainform.setDialogOpener(Mainform::Button::History, [&session, &prompter] { OpenHistory(session, prompter); });
    // Filled before the Settings opener is registered; that opener captures the table by
    // reference.
    SettingsMenuActions settings;
    settings[SettingsButton::SystemNames] = [&session, &prompter] { OpenSystemNames(session, prompter); };
    settings[SettingsButton::Groups] = [&session, &prompter] { OpenGroups(session, prompter); };
    settings[SettingsButton::FlyingOverrun] = [&session, &prompter] { OpenFlyingOverrun(session, prompter); };
    settings[SettingsButton::Maxima] = [&session, &prompter] { OpenMaxima(session, prompter); };
    settings[SettingsButton::FixedPhrases] = [&session, &phrases, &folder, &prompter] {
        ExecAttached<Form_FixedShape>(session, phrases, folder, prompter);
    };
    settings[SettingsButton::MacroEditor] = [&session, &prompter, &link] {
        // Whether the unit is in use is read at each click, so a change made through the unit-use
        // setting is seen.
        OpenMacroEditor(session, prompter, link.unitInUse());
    };
    settings[SettingsButton::RemoteLearning] = [&session, &link, &prompter] {
        OpenIrLearning(session, link, prompter);
    };
    settings[SettingsButton::UnitUse] = [&link, &folder, &prompter] { ChangeUnitUse(link, folder, prompter); };
    settings[SettingsButton::Resend] = [&link, &folder, &prompter] { ChangeResendSetting(link, folder, prompter); };
    settings[SettingsButton::RecordingVolume] = [] { StartRecordingVolumeControl(); };
    settings[SettingsButton::RecorderSettings] = [&session, &recording, &prompter] {
        OpenRecorderSettings(session, recording, prompter);
    };
    // The mail test waits between attempts with the same clock and event pump the mail functions
    // use.
    MailTest mailTest(
        mailLibrary, prompter, clock, [&clock, &pump](int seconds) { WaitSeconds(seconds, clock, pump); },
        folder.path());
    settings[SettingsButton::Mail] = [&session, &mailTest, &prompter] {
        OpenMailSettings(session, mailTest, prompter);
    };
    mainform.setDialogOpener(Mainform::Button::Settings,
                             [&session, &settings] { OpenSettingsMenu(session, settings); });
    ListOperationSeams listSeams;
    listSeams.editReservation = [&session, &prompter, &entrySeams, &mainform](int system, int slot) {
        OpenReservationEditor(session, prompter, system, slot, entrySeams, &mainform);
    };
    listSeams.checkOverlap = checkOverlap;
    mainform.setEditMenuOpener([&session, &prompter, &listSeams, &mainform](int slot) {
        // The number returned is one more than the row it selects: 3 selects list row 2; no number
        // selects nothing.
        if (const std::optional<int> shown = OpenEditMenu(session, prompter, slot, listSeams)) {
            mainform.selectReservationRow(*shown - 1);
        }
    });

    UnixSignalWatcher signalWatcher;
    // SIGTERM and SIGINT take the same stop path as a stop asked for from the program.
    QObject::connect(&signalWatcher, &UnixSignalWatcher::stopRequested, &session, &Session::requestStop);
    // On stopping, prompts are silenced first, so none holds up the shutdown, and the running
    // macro is interrupted.
    QObject::connect(&session, &Session::stopping, &app, [&prompter, &runner] {
        prompter.silence();
        runner.interrupt();
    });
    QObject::connect(&session, &Session::finished, &app, [&mainform] {
        mainform.close();
        // Leaves every event loop, a dialog's or a message box's included.
        QCoreApplication::exit(0);
    });

    Opening opening;
    // The opening window runs modally before any unit is looked for.
    opening.exec();

    // The simulated unit is found already; a real one is chosen, opened and checked. Ending the
    // program here saves nothing: nothing has been loaded yet.
    StartupUnitWindows unitWindows(prompter, &session);
    // With the simulated unit, no choice is offered; a real unit that is not chosen ends the
    // program with code 0.
    if (IsSimulatedUnit()) {
        link.setUnitInUse(true);
    } else if (!ChooseUnitAtStartup(link, folder, prompter, unitWindows)) {
        return 0;
    }
    // Given to the link only after a unit is in place, with the main window as its owner.
    RetryPresenter retry(&mainform);
    link.setResendPresenter(&retry);

    // The session starts with the runner before the fixed phrases are loaded.
    session.start(runner);
    phrases = LoadFixedPhrases(folder);
    // A stop signal that came while a start-up message was open has already shut down.
    if (session.stopRequested()) {
        return 0;
    }
    mainform.startUp();
    // From here the session's finished signal is what ends the loop.
    return app.exec();
}
