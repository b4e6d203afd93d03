// The start-up choice of the infrared unit and the settings menu's two unit switches.
#include "session/unit_choice.h"
#include "session/unit_setting_changes.h"

#include "core/data_folder.h"
#include "core/schedule.h"
#include "device/connection_probe.h"
#include "device/tessaro_simulator.h"
#include "device/unit_protocol.h"
#include "device/unit_settings_files.h"
#include "scheduler/history_log.h"
#include "support/fake_clock.h"
#include "support/fake_event_pump.h"
#include "support/scripted_prompter.h"
#include "support/temp_data_folder.h"

#include <deque>
#include <set>

#include <gtest/gtest.h>

namespace quillan {
namespace {

using CheckOutcome = UnitChoiceWindows::CheckOutcome;

// The simulated unit behind a machine that has only some ports: opening any other number
// fails as the platform reports a missing or busy port.
class MachinePorts final : public SerialPort
{
public:
    // Only the port numbers in present open. Every other number fails with missingPortError, which
    // a test can set to one of the platform's port errors or to an unknown code.
    MachinePorts(TessaroSimulator& unit, std::set<int> present) : m_unit(unit), m_present(std::move(present)) {}

    int openedNumber = 0;
    int missingPortError = serial_error::kPortNotFound;

    bool open(int portNumber) override
    {
        // A failed open sets m_error and leaves the simulated unit untouched. The error is
        // reported until the next successful open clears it.
        if (!m_present.contains(portNumber)) {
            m_error = missingPortError;
            return false;
        }
        m_error = serial_error::kNone;
        openedNumber = portNumber;
        // The simulated unit answers on its one port, whichever number the machine gives it.
        return m_unit.open(1);
    }
    void close() override { m_unit.close(); }
    bool isOpen() const override { return m_unit.isOpen(); }
    bool setSettings(const QString& settings) override { return m_unit.setSettings(settings); }
    bool setDtr(bool on) override { return m_unit.setDtr(on); }
    bool setRts(bool on) override { return m_unit.setRts(on); }
    bool carrierDetect() override { return m_unit.carrierDetect(); }
    bool write(const QByteArray& bytes) override { return m_unit.write(bytes); }
    QByteArray readAll() override { return m_unit.readAll(); }
    int inBufferCount() override { return m_unit.inBufferCount(); }
    int outBufferCount() override { return m_unit.outBufferCount(); }
    void discardInput() override { m_unit.discardInput(); }
    void discardOutput() override { m_unit.discardOutput(); }
    // While m_error is set it hides the unit's own error, and the description is the fixed text
    // that the unknown-error message quotes, as in "ERROR CODE = 13:no such port".
    int lastError() const override { return m_error != serial_error::kNone ? m_error : m_unit.lastError(); }
    QString lastErrorDescription() const override
    {
        return m_error != serial_error::kNone ? QStringLiteral("no such port") : m_unit.lastErrorDescription();
    }

private:
    TessaroSimulator& m_unit;
    std::set<int> m_present;
    int m_error = serial_error::kNone;
};

// The port dialog answers from a list; the check window runs the probe as its timer would and,
// when the unit stays silent, presses the next scripted button.
class ScriptedWindows final : public UnitChoiceWindows
{
public:
    explicit ScriptedWindows(test::FakeEventPump& pump) : m_pump(pump) {}

    // Each dialog takes the next scripted answer, and std::nullopt stands for abandoning the
    // dialog. A dialog with nothing scripted fails the test and is abandoned.
    std::optional<int> choosePortNumber() override
    {
        ++portDialogs;
        if (typedPorts.empty()) {
            ADD_FAILURE() << "unexpected port dialog";
            return std::nullopt;
        }
        const std::optional<int> typed = typedPorts.front();
        typedPorts.pop_front();
        return typed;
    }

    CheckOutcome checkConnection(ConnectionProbe& probe) override
    {
        ++checks;
        // tick returns the milliseconds to wait before the probe's next step, or nothing once it
        // has finished. Sleeping on the fake pump moves the fake clock, so the probe's timing runs
        // without real waiting.
        for (std::optional<int> next = probe.tick(); next; next = probe.tick()) {
            m_pump.sleep(*next);
        }
        // Every check records the unit's reply, which is empty when the unit stayed silent.
        replies.push_back(probe.reply());
        // Found and PortFailed end the check with no button; Pending and NotFound fall through to
        // the next scripted button.
        switch (probe.result()) {
        case ConnectionProbe::Result::Found:
            return CheckOutcome::Found;
        case ConnectionProbe::Result::PortFailed:
            return CheckOutcome::PortFailed;
        case ConnectionProbe::Result::Pending:
        case ConnectionProbe::Result::NotFound:
            break;
        }
        if (buttons.empty()) {
            ADD_FAILURE() << "no button scripted for a silent unit";
            return CheckOutcome::Cancel;
        }
        const CheckOutcome pressed = buttons.front();
        buttons.pop_front();
        return pressed;
    }

    std::deque<std::optional<int>> typedPorts;
    std::deque<CheckOutcome> buttons;
    int portDialogs = 0;
    int checks = 0;
    QStringList replies;

private:
    test::FakeEventPump& m_pump;
};

class UnitChoiceTest : public testing::Test
{
protected:
    bool choose() { return ChooseUnitAtStartup(link, folder, prompter, windows); }
    void writeComPort(const char* content) { home.write(QStringLiteral("ComPort.DAT"), QByteArray(content)); }
    QByteArray comPortFile() const { return home.read(QStringLiteral("ComPort.DAT")); }
    QStringList promptTitles() const
    {
        QStringList titles;
        for (const auto& prompt : prompter.prompts()) {
            titles << prompt.title;
        }
        return titles;
    }

    // Members are built in declaration order: folder reads home's path, the pump drives the clock,
    // and the link refers to the ports, clock, pump, prompter and history declared before it.
    test::TempDataFolder home;
    DataFolder folder{home.path()};
    test::FakeClock clock{TimeCode::fromParts(2024, 1, 8, 21, 0, 0)};
    test::FakeEventPump pump{clock};
    test::ScriptedPrompter prompter;
    Schedule schedule{1, 4};
    HistoryLog history{schedule};
    TessaroSimulator unit;
    // Ports 2, 3 and 4 exist on this machine; 0, 5 and 7, which the tests use, do not.
    MachinePorts ports{unit, {2, 3, 4}};
    UnitLink link{ports, clock, pump, prompter, history};
    ScriptedWindows windows{pump};
};

TEST_F(UnitChoiceTest, NoFileAndNoWritesMinusOneAndTheNextStartAsksNothing)
{
    // The one question is answered No. The test expects -1 to be saved and the unit to stay unused
    // and closed.
    prompter.queueAnswer(false);
    EXPECT_TRUE(choose());
    ASSERT_EQ(prompter.prompts().size(), 1u);
    EXPECT_TRUE(prompter.prompts()[0].question);
    EXPECT_EQ(prompter.prompts()[0].title, QStringLiteral("選択して下さい！"));
    EXPECT_EQ(prompter.prompts()[0].text, QStringLiteral("学習リモコンで外部機器を制御しますか？"));
    EXPECT_EQ(comPortFile(), QByteArray("-1\r\n"));
    EXPECT_FALSE(link.unitInUse());
    EXPECT_FALSE(unit.isOpen());

    // The next start: no question (the scripted prompter fails on one), the file rewritten as it was.
    test::ScriptedPrompter nextPrompter;
    // The link is set in use first, so the check below shows that the saved -1 alone turns it off
    // again.
    link.setUnitInUse(true);
    EXPECT_TRUE(ChooseUnitAtStartup(link, folder, nextPrompter, windows));
    EXPECT_TRUE(nextPrompter.prompts().empty());
    EXPECT_FALSE(link.unitInUse());
    EXPECT_EQ(comPortFile(), QByteArray("-1\r\n"));
    EXPECT_EQ(windows.portDialogs, 0);
}

TEST_F(UnitChoiceTest, YesAsksForThePortOpensItAndFindsTheUnit)
{
    prompter.queueAnswer(true);
    // Yes, then port 3 is typed; with no other reply set, the simulator answers the probe with
    // "OK".
    windows.typedPorts = {3};
    EXPECT_TRUE(choose());
    EXPECT_TRUE(link.unitInUse());
    EXPECT_EQ(ports.openedNumber, 3);
    EXPECT_EQ(comPortFile(), QByteArray("3\r\n"));
    EXPECT_EQ(windows.replies, QStringList{QStringLiteral("OK")});
    // Line settings, then DTR on and RTS on, before the probe's first action (RTS off).
    const QStringList trace = unit.trace();
    ASSERT_GE(trace.size(), 4);
    EXPECT_EQ(trace.mid(0, 4), (QStringList{QStringLiteral("settings 9600,n,8,1"), QStringLiteral("dtr on"),
                                            QStringLiteral("rts on"), QStringLiteral("rts off")}));
    EXPECT_EQ(prompter.prompts().size(), 1u);
}

TEST_F(UnitChoiceTest, SavedPortIsCheckedWithoutAsking)
{
    // A saved port skips both the question and the port dialog, so the test expects one check and
    // no prompt.
    writeComPort("4\r\n");
    EXPECT_TRUE(choose());
    EXPECT_TRUE(link.unitInUse());
    EXPECT_EQ(ports.openedNumber, 4);
    EXPECT_EQ(windows.portDialogs, 0);
    EXPECT_EQ(windows.checks, 1);
    EXPECT_TRUE(prompter.prompts().empty());
}

TEST_F(UnitChoiceTest, BusyOrMissingPortWarnsAndAsksForAnotherPort)
{
    // Each of the three errors counts as a busy or missing port: one warning, one port dialog, and
    // port 2 saved in place of 5.
    for (const int error :
         {serial_error::kPortNotFound, serial_error::kInvalidPortNumber, serial_error::kPortAlreadyOpen}) {
        // A fresh prompter, link and windows in each round keep the counts from adding up. The
        // shared unit is closed because the round before left it open.
        test::ScriptedPrompter eachPrompter;
        UnitLink eachLink{ports, clock, pump, eachPrompter, history};
        ScriptedWindows eachWindows{pump};
        unit.close();
        ports.missingPortError = error;
        writeComPort("5\r\n"); // no port 5 on this machine
        eachWindows.typedPorts = {2};
        EXPECT_TRUE(ChooseUnitAtStartup(eachLink, folder, eachPrompter, eachWindows)) << error;
        ASSERT_EQ(eachPrompter.prompts().size(), 1u) << error;
        EXPECT_EQ(eachPrompter.prompts()[0].title, QStringLiteral("エラー発生"));
        EXPECT_EQ(eachPrompter.prompts()[0].text,
                  QStringLiteral("指定のＣＯＭポートは、他のソフトが使用中か存在しません。"));
        EXPECT_EQ(eachPrompter.prompts()[0].icon, Prompter::Icon::Warning);
        EXPECT_EQ(eachWindows.portDialogs, 1);
        EXPECT_EQ(ports.openedNumber, 2);
        EXPECT_EQ(comPortFile(), QByteArray("2\r\n"));
    }
}

TEST_F(UnitChoiceTest, PortZeroCannotBeOpenedAndTheDialogComesBack)
{
    prompter.queueAnswer(true);
    // Port 0 is not among the machine's ports, so opening it fails, an error prompt follows, and
    // the dialog comes back for 3.
    windows.typedPorts = {0, 3};
    EXPECT_TRUE(choose());
    EXPECT_EQ(windows.portDialogs, 2);
    EXPECT_EQ(promptTitles(), (QStringList{QStringLiteral("選択して下さい！"), QStringLiteral("エラー発生")}));
    EXPECT_EQ(ports.openedNumber, 3);
}

TEST_F(UnitChoiceTest, UnknownOpenErrorEndsTheProgramAfterItsMessage)
{
    writeComPort("7\r\n");
    // 13 is none of the three port errors, so the program ends. The message joins the code and the
    // port's description, no dialog opens and the saved 7 stays.
    ports.missingPortError = 13;
    EXPECT_FALSE(choose());
    ASSERT_EQ(prompter.prompts().size(), 1u);
    EXPECT_EQ(prompter.prompts()[0].title, QStringLiteral("未知のエラー発生"));
    EXPECT_EQ(prompter.prompts()[0].text, QStringLiteral("ERROR CODE = 13:no such port"));
    EXPECT_EQ(prompter.prompts()[0].icon, Prompter::Icon::Critical);
    EXPECT_EQ(windows.portDialogs, 0);
    EXPECT_EQ(comPortFile(), QByteArray("7\r\n"));
}

TEST_F(UnitChoiceTest, AbandoningThePortDialogEndsTheProgram)
{
    prompter.queueAnswer(true);
    windows.typedPorts = {std::nullopt};
    EXPECT_FALSE(choose());
    EXPECT_FALSE(unit.isOpen());
    EXPECT_FALSE(home.exists(QStringLiteral("ComPort.DAT")));
}

TEST_F(UnitChoiceTest, SilentUnitLeavesTheChoiceToTheCheckWindowsButtons)
{
    // An empty probe reply makes the unit silent, so every check falls through to the scripted
    // button.
    unit.setProbeReply(QByteArray());
    struct Case
    {
        CheckOutcome pressed;
        bool goesOn;
    };
    // The two rounds share the fixture's link and prompter. Both rounds expect the port to stay
    // open and the unit to stay in use; only the return value differs, true for WithoutCheck and
    // false for Cancel.
    for (const Case c : {Case{CheckOutcome::WithoutCheck, true}, Case{CheckOutcome::Cancel, false}}) {
        ScriptedWindows eachWindows{pump};
        unit.close();
        writeComPort("3\r\n");
        eachWindows.buttons = {c.pressed};
        EXPECT_EQ(ChooseUnitAtStartup(link, folder, prompter, eachWindows), c.goesOn);
        EXPECT_EQ(eachWindows.replies, QStringList{QString()});
        EXPECT_EQ(eachWindows.portDialogs, 0);
        // Going on without the check keeps the port open and the unit in use for this run.
        EXPECT_EQ(unit.isOpen(), true);
        EXPECT_TRUE(link.unitInUse());
        EXPECT_EQ(comPortFile(), QByteArray("3\r\n"));
    }
    EXPECT_TRUE(prompter.prompts().empty());
}

TEST_F(UnitChoiceTest, ChangingThePortClearsItAndAsksAgain)
{
    // With "NG" as the reply, the probe does not report Found, so the button decides.
    unit.setProbeReply(QByteArray("NG"));
    writeComPort("3\r\n");
    // ChangePort on the first check opens the port dialog, which gives 4. The second check still
    // gets "NG" and is passed with WithoutCheck: two checks and one dialog.
    windows.buttons = {CheckOutcome::ChangePort, CheckOutcome::WithoutCheck};
    windows.typedPorts = {4};
    EXPECT_TRUE(choose());
    EXPECT_EQ(windows.checks, 2);
    EXPECT_EQ(windows.portDialogs, 1);
    EXPECT_EQ(ports.openedNumber, 4);
    EXPECT_EQ(windows.replies, (QStringList{QStringLiteral("NG"), QStringLiteral("NG")}));
    EXPECT_EQ(comPortFile(), QByteArray("4\r\n"));
}

TEST_F(UnitChoiceTest, PortFailingDuringTheCheck)
{
    // A busy port asks for another one; any other error ends the program.
    struct Case
    {
        int error;
        bool goesOn;
        Prompter::Icon icon;
        const char16_t* text; // the whole warning, or how the error message begins
    };
    // kPortAlreadyOpen gives the busy-port warning and a new port 2. 8015, an unknown code, ends
    // the program with a critical message and keeps the saved 3.
    for (const Case c : {Case{serial_error::kPortAlreadyOpen, true, Prompter::Icon::Warning,
                              u"指定のＣＯＭポートは、他のソフトが使用中か存在しません。"},
                         Case{8015, false, Prompter::Icon::Critical, u"ERROR CODE = 8015:"}}) {
        test::ScriptedPrompter eachPrompter;
        ScriptedWindows eachWindows{pump};
        UnitLink eachLink{ports, clock, pump, eachPrompter, history};
        unit.close();
        writeComPort("3\r\n");
        unit.failWrites(1, c.error); // the wake byte goes out, the probe byte fails
        eachWindows.typedPorts = {2};
        EXPECT_EQ(ChooseUnitAtStartup(eachLink, folder, eachPrompter, eachWindows), c.goesOn) << c.error;
        ASSERT_EQ(eachPrompter.prompts().size(), 1u) << c.error;
        EXPECT_EQ(eachPrompter.prompts()[0].title, QStringLiteral("エラー発生"));
        EXPECT_EQ(eachPrompter.prompts()[0].icon, c.icon);
        EXPECT_TRUE(eachPrompter.prompts()[0].text.startsWith(QString::fromUtf16(c.text)))
            << eachPrompter.prompts()[0].text.toStdString();
        // The port dialog opens only when the program goes on.
        EXPECT_EQ(eachWindows.portDialogs, c.goesOn ? 1 : 0);
        EXPECT_EQ(comPortFile(), c.goesOn ? QByteArray("2\r\n") : QByteArray("3\r\n"));
    }
}

TEST_F(UnitChoiceTest, ResendSettingShowsTheCurrentOneAndSavesTheAnswer)
{
    struct Case
    {
        std::int16_t current;
        bool yes;
        const char16_t* firstLine;
        const char* saved;
    };
    // The first line names the current setting, and the answer alone decides the saved value. A
    // Yes that matches the current 1 still writes the file.
    for (const Case c : {Case{1, false, u"現在の設定は「再送する」です。", "0\r\n"},
                         Case{0, true, u"現在の設定は「再送しない」です。", "1\r\n"},
                         Case{1, true, u"現在の設定は「再送する」です。", "1\r\n"}}) {
        test::ScriptedPrompter eachPrompter;
        link.setResendEnabled(c.current);
        eachPrompter.queueAnswer(c.yes);
        ChangeResendSetting(link, folder, eachPrompter);
        ASSERT_EQ(eachPrompter.prompts().size(), 1u);
        EXPECT_TRUE(eachPrompter.prompts()[0].question);
        EXPECT_EQ(eachPrompter.prompts()[0].title, QStringLiteral("再送の設定"));
        EXPECT_EQ(eachPrompter.prompts()[0].text,
                  QString::fromUtf16(c.firstLine) +
                      QStringLiteral("\r赤外線信号の送信で、エラーを検出した場合に再送しますか？"));
        EXPECT_EQ(link.resendEnabled(), c.yes ? 1 : 0);
        EXPECT_EQ(home.read(QStringLiteral("RetryEn.DAT")), QByteArray(c.saved));
    }
}

TEST_F(UnitChoiceTest, UsingTheUnitAgainNeedsARestart)
{
    // Yes while -1 is saved writes 0 and asks for a restart, but this run keeps the unit out of
    // use.
    writeComPort("-1\r\n");
    link.setUnitInUse(false);
    prompter.queueAnswer(true);
    ChangeUnitUse(link, folder, prompter);
    EXPECT_EQ(comPortFile(), QByteArray("0\r\n"));
    EXPECT_FALSE(link.unitInUse()); // this run still sends nothing
    EXPECT_EQ(promptTitles(), (QStringList{QStringLiteral("選択して下さい！"), QStringLiteral("再起動して下さい")}));
    EXPECT_EQ(prompter.prompts()[1].text,
              QStringLiteral("学習リモコンを使用できるようにするためには、本ソフトの再起動が必要です！"));
    EXPECT_EQ(prompter.prompts()[1].icon, Prompter::Icon::Warning);
}

TEST_F(UnitChoiceTest, UsingTheUnitKeepsAChosenPort)
{
    // When a port other than -1 is saved, a Yes keeps it, and the unit stays in use.
    writeComPort("3\r\n");
    link.setUnitInUse(true);
    prompter.queueAnswer(true);
    ChangeUnitUse(link, folder, prompter);
    EXPECT_EQ(comPortFile(), QByteArray("3\r\n"));
    EXPECT_TRUE(link.unitInUse());
}

TEST_F(UnitChoiceTest, NotUsingTheUnitStopsItAtOnce)
{
    writeComPort("3\r\n");
    link.setUnitInUse(true);
    // No writes -1 and takes the unit out of use at once, with no second prompt.
    prompter.queueAnswer(false);
    ChangeUnitUse(link, folder, prompter);
    EXPECT_EQ(comPortFile(), QByteArray("-1\r\n"));
    EXPECT_FALSE(link.unitInUse());
    EXPECT_EQ(prompter.prompts().size(), 1u);
}

} // namespace
} // namespace quillan
