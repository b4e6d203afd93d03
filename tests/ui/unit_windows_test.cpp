// The port dialog, the connection check and the resend window, with the simulated unit.
#include "ui/retry.h"
#include "ui/set_com_port.h"
#include "ui/startup_unit_windows.h"
#include "ui/syokika.h"

#include "core/clock.h"
#include "core/qt_event_pump.h"
#include "core/schedule.h"
#include "device/connection_probe.h"
#include "device/tessaro_simulator.h"
#include "device/unit_protocol.h"
#include "scheduler/history_log.h"
#include "support/scripted_prompter.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

namespace quillan {
namespace {

using CheckOutcome = UnitChoiceWindows::CheckOutcome;

// Calls `act` with the visible top-level window of that name as soon as `ready` holds for it.
void WhenShown(const QString& name, std::function<bool(QWidget*)> ready, std::function<void(QWidget*)> act)
{
    // WhenShown must be called before the blocking call it waits for, because the timer only fires
    // while an event loop runs. Here that loop is the one the code under test spins, so `act` runs
    // inside it and can close the window that made the call block.
    auto* poll = new QTimer;
    // The timer is also the context object, so the connection goes away with it. It has no parent
    // and nothing else owns it.
    QObject::connect(poll, &QTimer::timeout, poll, [poll, name, ready, act] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->objectName() == name && window->isVisible() && ready(window)) {
                // Stopping before `act` keeps a slow or event-pumping `act` from being entered
                // again by the next 10 ms tick. deleteLater is used because the timer is still
                // inside its own timeout signal.
                poll->stop();
                poll->deleteLater();
                act(window);
                return;
            }
        }
    });
    poll->start(10);
}

// Finds the named child at any depth. A missing child is recorded as a non-fatal failure carrying
// the name, and null is returned.
template <typename T> T* Child(QWidget* window, const char* name)
{
    T* child = window->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
}

// The dialog starts at "00" and holds three characters at most. The typing below shows digits
// shifting in from the right: '1' gives "01", 'A' and '-' change nothing, and '2' gives "12",
// which the decide button accepts as port 12.
TEST(SetComPortTest, FieldStartsAtTwoZerosAndTakesOnlyDigits)
{
    SetComPort dialog({{1, QStringLiteral("/dev/ttyS0")}, {2, QStringLiteral("/dev/ttyUSB0")}});
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("ＣＯＭポート選択"));
    EXPECT_EQ(Child<QLabel>(&dialog, "Label1")->text(), QStringLiteral("ＣＯＭポート番号＝"));
    EXPECT_EQ(Child<QPushButton>(&dialog, "CoComPort")->text(), QStringLiteral("決定"));
    EXPECT_EQ(Child<QPushButton>(&dialog, "CoEnd")->text(), QStringLiteral("起動中止"));
    auto* field = Child<QLineEdit>(&dialog, "Text_Port_No");
    EXPECT_EQ(field->text(), QStringLiteral("00"));
    EXPECT_EQ(field->maxLength(), 3);
    EXPECT_EQ(field->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);

    field->setFocus();
    QCoreApplication::processEvents(); // the caret goes to the end
    QTest::keyClick(field, Qt::Key_1);
    EXPECT_EQ(field->text(), QStringLiteral("01"));
    QTest::keyClick(field, Qt::Key_A);
    QTest::keyClick(field, Qt::Key_Minus);
    EXPECT_EQ(field->text(), QStringLiteral("01"));
    QTest::keyClick(field, Qt::Key_2);
    EXPECT_EQ(field->text(), QStringLiteral("12"));

    // Accepting reads the field back as a number, so "12" becomes portNumber() 12.
    QTest::mouseClick(Child<QPushButton>(&dialog, "CoComPort"), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.portNumber(), 12);
}

// Each row is the port number padded to two digits, two blanks, then the device path. Clicking a
// row writes that number into the field.
TEST(SetComPortTest, ListShowsEachDeviceWithItsNumberAndAClickTakesIt)
{
    SetComPort dialog({{1, QStringLiteral("/dev/ttyS0")}, {2, QStringLiteral("/dev/ttyUSB0")}});
    dialog.show();
    auto* list = Child<QListWidget>(&dialog, "PortList");
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("01  /dev/ttyS0"));
    EXPECT_EQ(list->item(1)->text(), QStringLiteral("02  /dev/ttyUSB0"));
    // List rows are not widgets, so the click goes to the viewport at the centre of the row's
    // visual rectangle.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
    EXPECT_EQ(Child<QLineEdit>(&dialog, "Text_Port_No")->text(), QStringLiteral("02"));
    QTest::mouseClick(Child<QPushButton>(&dialog, "CoComPort"), Qt::LeftButton);
    EXPECT_EQ(dialog.portNumber(), 2);
}

TEST(SetComPortTest, EndAbandonsTheChoice)
{
    // choosePortNumber builds its list from this variable, here two colon-separated paths. That is
    // why the dialog lists exactly 2 rows.
    qputenv("QUILLAN_SERIAL_PORTS", "/dev/quillan-test-a:/dev/quillan-test-b");
    test::ScriptedPrompter prompter;
    StartupUnitWindows windows(prompter);
    int listed = 0;
    WhenShown(
        QStringLiteral("SetComPort"), [](QWidget*) { return true; },
        [&listed](QWidget* dialog) {
            listed = Child<QListWidget>(dialog, "PortList")->count();
            QTest::mouseClick(Child<QPushButton>(dialog, "CoEnd"), Qt::LeftButton);
        });
    // The end button gives no number at all, rather than port 0.
    EXPECT_EQ(windows.choosePortNumber(), std::nullopt);
    EXPECT_EQ(listed, 2);
    // Only non-fatal checks come before this line, so the variable is always removed and later
    // tests never see it.
    qunsetenv("QUILLAN_SERIAL_PORTS");
}

// The real windows and event loop, with the simulated unit on an open port.
class UnitWindowTest : public testing::Test
{
protected:
    // The simulated unit is opened on port 1 and the link is told a unit is in use, so the probe
    // and resend really exchange bytes with the simulator.
    UnitWindowTest()
    {
        unit.open(1);
        link.setUnitInUse(true);
    }

    Schedule schedule{0, 2};
    SystemClock clock;
    QtEventPump pump;
    test::ScriptedPrompter prompter;
    TessaroSimulator unit;
    HistoryLog history{schedule};
    // Members are built in declaration order, and the link takes the unit, clock, pump, prompter
    // and history declared above it. The probe and windows likewise need what precedes them, so
    // reordering these fields would hand out unbuilt objects.
    UnitLink link{unit, clock, pump, prompter, history};
    ConnectionProbe probe{link};
    StartupUnitWindows windows{prompter};
};

TEST_F(UnitWindowTest, CheckClosesItselfWhenTheUnitAnswersOk)
{
    Syokika dialog(probe, prompter);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("テッサロ接続確認"));
    // Until exec runs the probe, the dialog and all three of its buttons stay disabled with the
    // checking message.
    EXPECT_FALSE(dialog.isEnabled());
    EXPECT_EQ(Child<QLabel>(&dialog, "MesString")->text(), QStringLiteral("確認中"));
    for (const char* name : {"CoSetComPort", "CoNoSyokika", "CoCancel"}) {
        EXPECT_FALSE(Child<QPushButton>(&dialog, name)->isEnabled()) << name;
    }
    // Nothing clicks here. exec returns Accepted on its own once the unit answers OK, with no
    // beep, after exactly two bytes were written (01, then 40).
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_EQ(dialog.outcome(), CheckOutcome::Found);
    EXPECT_EQ(Child<QLabel>(&dialog, "RecString")->text(), QStringLiteral("OK"));
    EXPECT_EQ(Child<QLabel>(&dialog, "MesString")->text(), QStringLiteral("接続を確認"));
    EXPECT_EQ(prompter.beeps(), 0);
    EXPECT_EQ(unit.trace().filter(QStringLiteral("write ")),
              (QStringList{QStringLiteral("write 01"), QStringLiteral("write 40")}));
}

TEST_F(UnitWindowTest, SilentUnitShowsTheThreeButtonsAndEachGivesItsOutcome)
{
    // With the unit answering "NG", each check fails, enables the dialog and waits for one of the
    // three buttons.
    unit.setProbeReply(QByteArray("NG"));
    const std::vector<std::pair<const char*, CheckOutcome>> buttons = {
        {"CoSetComPort", CheckOutcome::ChangePort},
        {"CoNoSyokika", CheckOutcome::WithoutCheck},
        {"CoCancel", CheckOutcome::Cancel},
    };
    for (const auto& [name, outcome] : buttons) {
        // Each round restarts the probe so it checks afresh. It also counts beeps from its own
        // start, expecting exactly one beep per failed check.
        probe.restart();
        const int beepsBefore = prompter.beeps();
        QString message;
        QString reply;
        WhenShown(
            QStringLiteral("Syokika"), [](QWidget* w) { return w->isEnabled(); },
            [&, name = name](QWidget* dialog) {
                message = Child<QLabel>(dialog, "MesString")->text();
                reply = Child<QLabel>(dialog, "RecString")->text();
                for (const char* each : {"CoSetComPort", "CoNoSyokika", "CoCancel"}) {
                    EXPECT_TRUE(Child<QPushButton>(dialog, each)->isEnabled()) << each;
                }
                QTest::mouseClick(Child<QPushButton>(dialog, name), Qt::LeftButton);
            });
        EXPECT_EQ(windows.checkConnection(probe), outcome) << name;
        EXPECT_EQ(message, QStringLiteral("指定のＣＯＭポートにテッサロが見つかりません"));
        EXPECT_EQ(reply, QStringLiteral("NG"));
        EXPECT_EQ(prompter.beeps(), beepsBefore + 1);
    }
}

TEST_F(UnitWindowTest, PortFailureEndsTheCheckForTheChoiceToHandle)
{
    // The first write fails with port error 8015. The check ends as PortFailed and leaves the
    // failure on the link for the caller to deal with, rather than showing it.
    unit.failWrites(1, 8015);
    EXPECT_EQ(windows.checkConnection(probe), CheckOutcome::PortFailed);
    ASSERT_TRUE(link.portFailure());
    EXPECT_EQ(link.portFailure()->number, 8015);
}

TEST_F(UnitWindowTest, RetryRearmsTheUnitAndCloses)
{
    RetryPresenter presenter;
    bool seenDisabled = false;
    QString caption;
    WhenShown(
        QStringLiteral("Retry"), [](QWidget*) { return true; },
        [&](QWidget* window) {
            // The first poll sees the window while the resend is still running, when it is
            // expected to be disabled.
            seenDisabled = !window->isEnabled();
            caption = Child<QLabel>(window, "LaMsg1")->text();
        });
    EXPECT_TRUE(presenter.presentResend(link));
    EXPECT_TRUE(seenDisabled);
    EXPECT_EQ(caption, QStringLiteral("再送"));
    // Wake, then "r" and "Q".
    EXPECT_EQ(unit.trace().filter(QStringLiteral("write ")),
              (QStringList{QStringLiteral("write 01"), QStringLiteral("write 72"), QStringLiteral("write 51")}));
    // Any protocol rule the simulator saw broken is printed, one per line, when this check fails.
    EXPECT_TRUE(unit.protocolFaults().isEmpty()) << unit.protocolFaults().join(u'\n').toStdString();
    EXPECT_TRUE(prompter.prompts().empty());
}

TEST_F(UnitWindowTest, RetryReportsAPortFailureAndPassesError24)
{
    RetryPresenter presenter;
    // Error 24 on a write is reported to the user once through the prompter, yet the resend still
    // counts as done.
    unit.failWrites(1, 24);
    EXPECT_TRUE(presenter.presentResend(link));
    ASSERT_EQ(prompter.prompts().size(), 1u);
    EXPECT_EQ(prompter.prompts()[0].text, QStringLiteral("ＲＳ－２３２Ｃが異常です！"));

    // Error 8015 is not shown by the presenter. Instead it makes presentResend return false and
    // stays on the link.
    unit.failWrites(1, 8015);
    EXPECT_FALSE(presenter.presentResend(link));
    ASSERT_TRUE(link.portFailure());
    EXPECT_EQ(link.portFailure()->number, 8015);
}

} // namespace
} // namespace quillan
