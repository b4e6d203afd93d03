// The learning window, driven from the keyboard and the mouse on a started session, with the
// simulated unit on its port.
#include "tools/ir_learning.h"

#include "ui/started_session.h"

#include "core/qt_event_pump.h"
#include "core/sjis_codec.h"
#include "device/learned_signal_files.h"
#include "device/macro_files.h"
#include "device/macro_store.h"
#include "device/tessaro_simulator.h"
#include "device/unit_protocol.h"
#include "support/window_driving.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace quillan {
namespace {

// A signal as the tests build it: `length` fill bytes followed by kEndMark. For example,
// Signal('\x44') is 24 bytes of 0x44 and then the mark.
QByteArray Signal(char fill, int length = 24)
{
    return QByteArray(length, fill) + kEndMark;
}

// The fixture joins a started session rig, the simulated unit, an event pump and a UnitLink. The
// window is built only by open(), so each test can prepare tables and files first.
class IrLearningTest : public testing::Test
{
protected:
    // The port is opened with both lines raised and the link marked in use before every test.
    // Tests that need the unit unused switch it off again.
    IrLearningTest()
    {
        // As start-up opens the port: DTR and RTS raised.
        unit.open(TessaroSimulator::kPortNumber);
        unit.setDtr(true);
        unit.setRts(true);
        link.setUnitInUse(true);
    }

    MacroTables& tables() { return rig.session.macros(); }
    // Indexes learnedSignals directly with no range check; remotes are numbered from 0.
    LearnedRemote& remote(int r) { return tables().learnedSignals[static_cast<std::size_t>(r)]; }

    IrLearning& open()
    {
        // Each call builds a fresh window that replaces any earlier one, so it sees the tables as
        // they are at that moment.
        window = std::make_unique<IrLearning>(rig.session, link, rig.prompter);
        test::ShowActive(*window);
        return *window;
    }

    template <typename T> T* child(const QString& name) { return test::Child<T>(*window, name); }
    QPushButton* button(const char* name) { return child<QPushButton>(QString::fromLatin1(name)); }
    // Signal slots are radio buttons named OpIr(1) upwards, counted from 1 as they appear on
    // screen.
    QRadioButton* option(int number) { return child<QRadioButton>(QStringLiteral("OpIr(%1)").arg(number)); }
    QString message() { return child<QLabel>(QStringLiteral("LaMsg"))->text(); }
    QListWidget* remoteList() { return child<QListWidget>(QStringLiteral("ListRemocon")); }

    // A key as the user presses it, to whatever has the focus.
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Keys go to the focused widget, or to the window when nothing has focus, so shortcuts are
        // routed the way focus routes them.
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus != nullptr ? focus : window.get(), static_cast<Qt::Key>(key), modifiers);
    }

    // Runs `act` once, from inside the event loop, as soon as `ready` holds: also while the
    // window lets events run as it waits for the unit.
    void whenReady(std::function<bool()> ready, std::function<void()> act)
    {
        // The timer is a child of the window, so it dies with it. Polling every 5 ms from the
        // event loop lets `act` run even while the window processes events during its wait for the
        // unit.
        auto* poll = new QTimer(window.get());
        QObject::connect(poll, &QTimer::timeout, poll, [poll, ready, act] {
            if (ready()) {
                poll->stop();
                // Stopping before act() ensures act runs once, even if act itself lets events run.
                poll->deleteLater();
                act();
            }
        });
        poll->start(5);
    }

    // Waits until no sequence runs any more: "学習開始(L)" is back.
    void waitIdle() { QTRY_VERIFY_WITH_TIMEOUT(button("CoLearningStart")->isEnabled(), 20000); }

    // A click on the option's round mark, as a user picks a signal.
    void choose(int number)
    {
        QRadioButton* target = option(number);
        // x = 6 aims at the round mark at the left edge, so the click picks the option instead of
        // landing beside it.
        QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, QPoint(6, target->height() / 2));
        EXPECT_TRUE(target->isChecked()) << number;
    }

    // True when some pixel of the slot's caption has the colour.
    bool captionShows(int number, const QColor& colour)
    {
        // Scans every pixel of a grab of the option, so text anywhere in that colour counts.
        const QImage image = option(number)->grab().toImage();
        for (int x = 0; x < image.width(); ++x) {
            for (int y = 0; y < image.height(); ++y) {
                if (image.pixelColor(x, y) == colour) {
                    return true;
                }
            }
        }
        return false;
    }

    // The colour the slot is painted in, right of its caption.
    QColor background(int number)
    {
        const QImage image = option(number)->grab().toImage();
        // A point two pixels in from the right edge, at mid height, lies past the caption text and
        // so shows the slot's fill colour.
        return image.pixelColor(image.width() - 2, image.height() / 2);
    }

    // The rig supplies the session, clock, prompter and home folder. Members are built in
    // declaration order, so link, declared after unit and pump, can use both.
    test::StartedSession rig{TimeCode{20240108210000}};
    TessaroSimulator unit;
    QtEventPump pump;
    UnitLink link{unit, rig.clock, pump, rig.prompter, rig.session.history()};
    std::unique_ptr<IrLearning> window;
};

// Two files with the bank extension give a list of two, with AUDIO.RCD first and selected. The
// list holds twenty remotes, padded to a fixed width with names from the tables.
TEST_F(IrLearningTest, OpensOnRemoteZeroAndSignalOneWithTheBanksOfTheFolder)
{
    rig.home.write(QStringLiteral("tv.rcd"), WriteLearnedRecords(LearnedRemote()));
    rig.home.write(QStringLiteral("AUDIO.RCD"), WriteLearnedRecords(LearnedRemote()));
    // Remote names are fitted to their column before they are stored, which the padded list text
    // below relies on.
    tables().remoteNames[2] = FitRemoteName(QStringLiteral("居間のテレビ"));
    // signalNames is zero-based while slots count from 1, so index 39 is slot 40.
    tables().signalNames[39] = QStringLiteral("POWER&");
    // A stored signal in slot 2 of remote 0 makes that slot blue below.
    remote(0).setSignal(2, Signal('\x21'));
    open();

    EXPECT_EQ(window->windowTitle(), QStringLiteral("リモコン学習"));
    EXPECT_EQ(child<QLabel>(QStringLiteral("Label1"))->text(), QStringLiteral("学習リモコン(0-9,R)"));
    EXPECT_EQ(child<QLabel>(QStringLiteral("Label2"))->text(), QStringLiteral("バンク一覧(V)"));
    QListWidget* list = remoteList();
    ASSERT_EQ(list->count(), 20);
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral(" 0  学習リモコン０      "));
    EXPECT_EQ(list->item(2)->text(), QStringLiteral(" 2  居間のテレビ        "));
    EXPECT_EQ(list->item(19)->text(), QStringLiteral("19  学習リモコン19      "));
    auto* banks = child<QListWidget>(QStringLiteral("FileBank"));
    ASSERT_EQ(banks->count(), 2);
    EXPECT_EQ(banks->item(0)->text(), QStringLiteral("AUDIO.RCD"));
    EXPECT_EQ(banks->currentRow(), 0);

    EXPECT_TRUE(option(1)->isChecked());
    EXPECT_TRUE(option(1)->hasFocus());
    EXPECT_EQ(option(1)->text(), QStringLiteral("Ch 1"));
    EXPECT_EQ(option(40)->text(), QStringLiteral("POWER&&")); // shown as written, no shortcut
    EXPECT_FALSE(button("CoLearningStop")->isEnabled());
    EXPECT_TRUE(message().isEmpty());
    const std::vector<std::pair<const char*, QString>> captions{{"CoLearningStart", QStringLiteral("学習開始(L)")},
                                                                {"CoLearningStop", QStringLiteral("学習中止(E)")},
                                                                {"CoCallBack", QStringLiteral("確認(K)")},
                                                                {"CoEntry", QStringLiteral("複写登録(T)")},
                                                                {"CoBank", QStringLiteral("バンク読出(B)")},
                                                                {"CoSave", QStringLiteral("バンク書込(W)")},
                                                                {"CoDel", QStringLiteral("信号削除(D)")},
                                                                {"CoAllDel", QStringLiteral("全削除(A)")},
                                                                {"CoName", QStringLiteral("リモコン名(N)")},
                                                                {"CoSignalName", QStringLiteral("信号名(F)")},
                                                                {"CoEnd", QStringLiteral("戻る(Q)")},
                                                                {"CoUp", QStringLiteral("▲")},
                                                                {"CoDown", QStringLiteral("▼")}};
    for (const auto& [name, caption] : captions) {
        EXPECT_EQ(button(name)->text(), caption) << name;
    }
    // Learned slots white on blue, the others black on white.
    EXPECT_EQ(background(2), QColor(Qt::blue));
    EXPECT_TRUE(captionShows(2, Qt::white));
    EXPECT_EQ(background(1), QColor(Qt::white));
    EXPECT_TRUE(captionShows(1, Qt::black));
    // Ten minutes without input close it: ten periods of a minute.
    auto* timeOver = child<QTimer>(QStringLiteral("TiTimeOver"));
    EXPECT_TRUE(timeOver->isActive());
    // A one-minute period; the window closes after ten ticks, as the idle test below drives it.
    EXPECT_EQ(timeOver->interval(), 60000);
}

// Digits select the remote of that number, keypad digits too. The S, V and R keys move focus to
// the slots, the banks and the remotes. Clicks on labels and on the frame pass to what they name.
TEST_F(IrLearningTest, DigitKeysSelectTheRemoteOfThatNumber)
{
    remote(7).setSignal(3, Signal('\x31'));
    open();
    press(Qt::Key_7);
    EXPECT_EQ(remoteList()->currentRow(), 7);
    EXPECT_TRUE(remoteList()->hasFocus());
    // Slot 3 is blue for remote 7 and white for remote 4, so the slot colours follow the selected
    // remote.
    EXPECT_EQ(background(3), QColor(Qt::blue)); // the slots are those of remote 7 now
    press(Qt::Key_4, Qt::KeypadModifier);
    EXPECT_EQ(remoteList()->currentRow(), 4);
    EXPECT_EQ(background(3), QColor(Qt::white));
    press(Qt::Key_S);
    EXPECT_TRUE(option(1)->hasFocus());
    press(Qt::Key_V);
    EXPECT_TRUE(child<QListWidget>(QStringLiteral("FileBank"))->hasFocus());
    press(Qt::Key_R);
    EXPECT_TRUE(remoteList()->hasFocus());

    // A click on a label or the frame goes to what it names.
    QTest::mouseClick(child<QLabel>(QStringLiteral("Label2")), Qt::LeftButton);
    EXPECT_TRUE(child<QListWidget>(QStringLiteral("FileBank"))->hasFocus());
    choose(12);
    QTest::mouseClick(child<QLabel>(QStringLiteral("Label1")), Qt::LeftButton);
    EXPECT_TRUE(remoteList()->hasFocus());
    // The click at (4,4) lands in Frame2 away from any option, so focus goes to the checked slot
    // 12.
    QTest::mouseClick(child<QWidget>(QStringLiteral("Frame2")), Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
    EXPECT_TRUE(option(12)->hasFocus());
}

// Ticks are fired by hand instead of waiting minutes. Nine leave the window open; the tenth closes
// it as Rejected.
TEST_F(IrLearningTest, TenIdleMinutesCloseTheWindowWithoutWritingAnything)
{
    open();
    // A rename made first shows that a time-out keeps edits in memory but writes none of the
    // files.
    rig.prompter.queueInput(QStringLiteral("Nine"));
    press(Qt::Key_F);
    auto* timeOver = child<QTimer>(QStringLiteral("TiTimeOver"));
    for (int minute = 1; minute < 10; ++minute) {
        // invokeMethod on the same thread emits the signal at once, so each tick counts before the
        // next line runs.
        QMetaObject::invokeMethod(timeOver, "timeout");
    }
    EXPECT_TRUE(window->isVisible());
    QMetaObject::invokeMethod(timeOver, "timeout");
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->result(), QDialog::Rejected);
    EXPECT_EQ(tables().signalNames[0], QStringLiteral("Nine")); // kept in memory
    EXPECT_FALSE(rig.home.exists(QStringLiteral("SigName.DAT")));
    EXPECT_FALSE(rig.home.exists(QStringLiteral("Ir0.DAT")));
}

// The target slot is the one selected when the signal arrives, not when learning started: the user
// switches to slot 7 while the unit listens.
TEST_F(IrLearningTest, LearnedSignalGoesToTheSlotSelectedWhenItArrives)
{
    open();
    const QByteArray pressed = Signal('\x55', 40);
    bool sawPrompt = false;
    // The stop button is enabled only while a sequence runs, which is the moment the unit listens.
    whenReady([this] { return button("CoLearningStop")->isEnabled(); },
              [&] {
                  sawPrompt = message() == QStringLiteral("リモコン信号を出して下さい");
                  // While the unit listens the user picks another slot, then presses the key.
                  choose(7);
                  EXPECT_TRUE(unit.pressRemoteKey(pressed));
              });
    press(Qt::Key_L);
    // Right after L the test button is disabled while the sequence runs.
    EXPECT_FALSE(button("CoCallBack")->isEnabled());
    waitIdle();

    EXPECT_TRUE(sawPrompt);
    EXPECT_EQ(message(), QStringLiteral("学習完了"));
    EXPECT_EQ(remote(0).signal(7), pressed);
    EXPECT_TRUE(remote(0).signal(1).isEmpty());
    // Red marks a slot learned in this window, unlike the blue of signals that were already
    // stored.
    EXPECT_EQ(background(7), QColor(Qt::red));
    EXPECT_FALSE(button("CoLearningStop")->isEnabled());
    // Exactly two beeps are expected from one successful learning.
    EXPECT_EQ(rig.prompter.beeps(), 2);
    EXPECT_TRUE(unit.protocolFaults().isEmpty()) << unit.protocolFaults().join(u'\n').toStdString();
    // Nothing is written before the window is left.
    EXPECT_FALSE(rig.home.exists(QStringLiteral("Ir0.DAT")));
    // The message goes after two seconds.
    QTRY_VERIFY_WITH_TIMEOUT(message().isEmpty(), 10000);
}

// Pressing E while the unit listens aborts. The old signal in slot 1 stays, and the controls are
// enabled again.
TEST_F(IrLearningTest, StoppingBeforeASignalLeavesTheSlot)
{
    remote(0).setSignal(1, Signal('\x44'));
    open();
    whenReady([this] { return button("CoLearningStop")->isEnabled(); }, [this] { press(Qt::Key_E); });
    press(Qt::Key_L);
    waitIdle();
    EXPECT_EQ(message(), QStringLiteral("学習中止"));
    EXPECT_EQ(remote(0).signal(1), Signal('\x44'));
    EXPECT_FALSE(button("CoLearningStop")->isEnabled());
    EXPECT_TRUE(button("CoEnd")->isEnabled());
    EXPECT_TRUE(remoteList()->isEnabled());
    EXPECT_TRUE(option(1)->isEnabled());
}

// A signal of kMaxLearnedRecordSize bytes is refused, so slot 1 stays empty and white.
TEST_F(IrLearningTest, SignalTooLongForItsRecordIsNotStored)
{
    open();
    whenReady([this] { return button("CoLearningStop")->isEnabled(); },
              [this] { unit.pressRemoteKey(QByteArray(kMaxLearnedRecordSize, '\x11')); });
    press(Qt::Key_L);
    waitIdle();
    EXPECT_EQ(message(), QStringLiteral("信号が長すぎて学習できません"));
    EXPECT_TRUE(remote(0).signal(1).isEmpty());
    EXPECT_EQ(background(1), QColor(Qt::white));
}

TEST_F(IrLearningTest, UnitThatIsNotReadyEndsTheLearningWithoutStoring)
{
    // With setWakeDelay(-1), the test expects the not-ready message and exactly one write, the
    // single byte 0x01. So the sequence ends after its first write.
    unit.setWakeDelay(-1);
    open();
    press(Qt::Key_L);
    waitIdle();
    EXPECT_EQ(message(), QStringLiteral("テッサロが異常です"));
    EXPECT_TRUE(remote(0).signal(1).isEmpty());
    EXPECT_EQ(unit.writes(), (std::vector<QByteArray>{QByteArray(1, '\x01')}));
}

TEST_F(IrLearningTest, PortFailureWhileLearningIsShownAndTheProgramGoesOn)
{
    // failWrites(1, 8015) makes writing fail with code 8015. One error prompt is expected, with
    // its text starting with that code. The session is not stopped, the window stays open, and the
    // link reports no port failure afterwards.
    unit.failWrites(1, 8015);
    open();
    press(Qt::Key_L);
    waitIdle();
    ASSERT_EQ(rig.prompter.prompts().size(), 1u);
    EXPECT_EQ(rig.prompter.prompts()[0].title, QStringLiteral("エラー発生"));
    EXPECT_TRUE(rig.prompter.prompts()[0].text.startsWith(QStringLiteral("ERROR CODE = 8015:")));
    EXPECT_FALSE(rig.session.stopRequested());
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(link.portFailure());
}

TEST_F(IrLearningTest, WithoutTheUnitInUseNothingIsTried)
{
    // With the unit not in use, both L and K only show the message, and nothing is ever written to
    // the port.
    link.setUnitInUse(false);
    remote(0).setSignal(1, Signal('\x44'));
    open();
    press(Qt::Key_L);
    EXPECT_EQ(message(), QStringLiteral("テッサロを使用しない設定です"));
    press(Qt::Key_K);
    EXPECT_EQ(message(), QStringLiteral("テッサロを使用しない設定です"));
    EXPECT_TRUE(button("CoLearningStart")->isEnabled());
    EXPECT_TRUE(unit.writes().empty());
}

// K on an empty slot is refused at once. The 200 ms wait gives any stray port traffic time to
// appear before the test checks there was none.
TEST_F(IrLearningTest, TestOfAnEmptySlotIsRefusedAndSendsNothing)
{
    open();
    press(Qt::Key_K);
    EXPECT_EQ(message(), QStringLiteral("信号が登録されていません"));
    EXPECT_TRUE(button("CoLearningStart")->isEnabled());
    QTest::qWait(200);
    EXPECT_TRUE(unit.writes().empty());
    EXPECT_TRUE(unit.transmitted().empty());
    // Nothing was taken for a test: there is nothing to copy.
    press(Qt::Key_T);
    // T copies only a signal taken by a test send, so with no test taken it refuses.
    EXPECT_EQ(message(), QStringLiteral("無効なデータなので複写できません"));
}

// A 100-byte signal in slot 40 is sent once by K. The transmitted bytes must equal it, and the
// test transmission must be closed once. T then copies it to slot 33 of remote 3.
TEST_F(IrLearningTest, TestedSignalIsSentAndCanBeCopiedToAnotherRemote)
{
    const QByteArray power = Signal('\x3A', 100);
    remote(0).setSignal(40, power);
    open();
    choose(40);
    press(Qt::Key_K);
    waitIdle();
    EXPECT_EQ(message(), QStringLiteral("送信終了"));
    ASSERT_EQ(unit.transmitted().size(), 1u);
    EXPECT_EQ(unit.transmitted()[0].bytes, power);
    EXPECT_EQ(unit.closedTestTransmissions(), 1);
    EXPECT_TRUE(unit.protocolFaults().isEmpty()) << unit.protocolFaults().join(u'\n').toStdString();

    // Digit 3 selects remote 3, and the target slot is chosen there before copying.
    press(Qt::Key_3);
    choose(33);
    press(Qt::Key_T);
    EXPECT_EQ(message(), QStringLiteral("信号を複写しました"));
    EXPECT_EQ(remote(3).signal(33), power);
    EXPECT_EQ(background(33), QColor(Qt::red));
}

// Deleting one slot asks first: No keeps the signal and Yes clears it. A third D on the now-empty
// slot answers without a question, so only two prompts exist before delete-all. Only delete-all
// writes Ir0.DAT.
TEST_F(IrLearningTest, DeletingOneSignalAsksAndDeletingAllWritesTheStore)
{
    remote(0).setSignal(1, Signal('\x44'));
    remote(0).setSignal(2, Signal('\x45'));
    open();
    rig.prompter.queueAnswer(false);
    press(Qt::Key_D);
    EXPECT_EQ(remote(0).signal(1), Signal('\x44'));
    rig.prompter.queueAnswer(true);
    press(Qt::Key_D);
    EXPECT_TRUE(remote(0).signal(1).isEmpty());
    EXPECT_EQ(message(), QStringLiteral("学習内容を削除しました"));
    EXPECT_EQ(background(1), QColor(Qt::white));
    press(Qt::Key_D);
    EXPECT_EQ(message(), QStringLiteral("学習されていません"));
    EXPECT_EQ(rig.prompter.prompts().size(), 2u);
    EXPECT_FALSE(rig.home.exists(QStringLiteral("Ir0.DAT")));

    rig.prompter.queueAnswer(true);
    press(Qt::Key_A);
    ASSERT_EQ(rig.prompter.prompts().size(), 3u);
    EXPECT_EQ(rig.prompter.prompts()[2].text, QStringLiteral("学習リモコン０ の内容を全て削除しますか？"));
    EXPECT_EQ(rig.prompter.prompts()[2].title, QStringLiteral("注意！"));
    // After delete-all, remote 0 equals a default LearnedRemote and Ir0.DAT holds exactly its
    // records.
    EXPECT_EQ(remote(0), LearnedRemote());
    EXPECT_EQ(rig.home.read(QStringLiteral("Ir0.DAT")), WriteLearnedRecords(LearnedRemote()));
}

TEST_F(IrLearningTest, RenamingSignalFiveKeepsWhatFitsItsColumn)
{
    struct Case
    {
        int signal;
        QString typed;
        QString kept;
    };
    // Slot 5 keeps 8 half-width columns. A double-width character counts two and is never split,
    // so four of them fill the 8 columns. Slot 12 keeps 13 columns and slot 25 keeps 11.
    const std::vector<Case> cases{
        {5, QStringLiteral("ABCDEFGHIJKL"), QStringLiteral("ABCDEFGH")}, // 12 columns, 8 kept
        {5, QStringLiteral("テレビ電源"), QStringLiteral("テレビ電")},   // no half character
        {12, QStringLiteral("ABCDEFGHIJKLMNOP"), QStringLiteral("ABCDEFGHIJKLM")},
        {25, QStringLiteral("ABCDEFGHIJKLMNOP"), QStringLiteral("ABCDEFGHIJK")},
        {6, QStringLiteral("\"A\""), QStringLiteral("＂A＂")}, // the file can hold it so
    };
    open();
    for (const Case& c : cases) {
        choose(c.signal);
        rig.prompter.queueInput(c.typed);
        press(Qt::Key_F);
        // signalNames is zero-based, hence c.signal - 1.
        EXPECT_EQ(tables().signalNames[static_cast<std::size_t>(c.signal - 1)], c.kept) << c.signal;
        EXPECT_EQ(option(c.signal)->text(), c.kept) << c.signal;
        EXPECT_EQ(message(), QStringLiteral("名称を変更しました"));
    }
    EXPECT_EQ(rig.prompter.prompts()[0].title, QStringLiteral("信号の名称変更"));
    EXPECT_EQ(rig.prompter.prompts()[0].text, QStringLiteral("新しい名称を入力して下さい"));
    // The first input box starts from the slot's old name.
    EXPECT_EQ(rig.prompter.prompts()[0].initial, QStringLiteral("Ch 5"));
    // Cancelling changes nothing.
    rig.prompter.queueInput(std::nullopt);
    press(Qt::Key_F);
    // Index 5 is slot 6, whose name was last set to the full-width quote form.
    EXPECT_EQ(tables().signalNames[5], QStringLiteral("＂A＂"));
}

// For remote 2, typed quotes become full-width and the name is padded to the list column, four
// spaces here. RC_NAME.DAT then holds it quoted, encoded by EncodeSjis, with CR LF.
TEST_F(IrLearningTest, RenamedRemoteIsSavedAndShownAtItsWidth)
{
    open();
    press(Qt::Key_2);
    rig.prompter.queueInput(QStringLiteral("寝室の\"ビデオ\""));
    press(Qt::Key_N);
    ASSERT_EQ(rig.prompter.prompts().size(), 1u);
    EXPECT_EQ(rig.prompter.prompts()[0].title, QStringLiteral("学習リモコンの名称変更"));
    EXPECT_EQ(rig.prompter.prompts()[0].initial, QStringLiteral("学習リモコン２"));
    const QString name = QStringLiteral("寝室の＂ビデオ＂    ");
    EXPECT_EQ(tables().remoteNames[2], name);
    EXPECT_EQ(remoteList()->item(2)->text(), QStringLiteral(" 2  ") + name);
    EXPECT_EQ(remoteList()->currentRow(), 2);
    EXPECT_TRUE(remoteList()->hasFocus());
    EXPECT_EQ(message(), QStringLiteral("名称を変更しました"));
    EXPECT_TRUE(rig.home.read(QStringLiteral("RC_NAME.DAT")).contains(EncodeSjis(u"\"寝室の＂ビデオ＂\"\r\n")));
}

// Moving remote 0 down trades it with remote 1: its name and signals move to row 1, and the device
// numbers 300 and 301 in the macro steps trade places.
TEST_F(IrLearningTest, MovingRemoteZeroDownCarriesItsMacroStepsAlong)
{
    tables().remoteNames[0] = FitRemoteName(QStringLiteral("テレビ"));
    remote(0).setSignal(40, Signal('\x41'));
    tables().macro(1, MacroKind::Start).steps[0] = {300, 40, 2000, QStringLiteral("power")};
    tables().macro(1, MacroKind::End).steps[0] = {301, 33, 2000, QStringLiteral("off")};
    open();
    QTest::mouseClick(button("CoDown"), Qt::LeftButton);
    EXPECT_EQ(remoteList()->currentRow(), 1);
    EXPECT_EQ(remoteList()->item(1)->text(), QStringLiteral(" 1  ") + FitRemoteName(QStringLiteral("テレビ")));
    EXPECT_EQ(remote(1).signal(40), Signal('\x41'));
    EXPECT_EQ(background(40), QColor(Qt::blue));
    EXPECT_EQ(tables().macro(1, MacroKind::Start).steps[0].device, 301);
    EXPECT_EQ(tables().macro(1, MacroKind::End).steps[0].device, 300);
    // Up again from the top stays.
    QTest::mouseClick(button("CoUp"), Qt::LeftButton);
    // The first Up moves the remote back and swaps the macro devices again. The second finds it
    // already at the top and changes nothing, so the start step ends at 300.
    QTest::mouseClick(button("CoUp"), Qt::LeftButton);
    EXPECT_EQ(remoteList()->currentRow(), 0);
    EXPECT_EQ(tables().macro(1, MacroKind::Start).steps[0].device, 300);
}

// A name with an underscore is rejected with a critical prompt. A valid name writes the bank as
// ABC12345.RCD and adds it to the bank list.
TEST_F(IrLearningTest, BankIsWrittenUnderACheckedNameAndReadBackIntoAnotherRemote)
{
    remote(0).setSignal(1, Signal('\x31'));
    remote(0).setSignal(2, Signal('\x32'));
    open();
    rig.prompter.queueInput(QStringLiteral("MY_BANK"));
    press(Qt::Key_W);
    ASSERT_EQ(rig.prompter.prompts().size(), 2u);
    EXPECT_EQ(rig.prompter.prompts()[0].title, QStringLiteral("保存ファイル名を入力して下さい！"));
    EXPECT_EQ(rig.prompter.prompts()[0].text,
              QStringLiteral("学習リモコン０\nの学習内容を指定したファイル名（半角換算８文字以内）で保存します。"));
    EXPECT_EQ(rig.prompter.prompts()[1].title, QStringLiteral("入力エラー"));
    EXPECT_EQ(rig.prompter.prompts()[1].icon, Prompter::Icon::Critical);
    EXPECT_EQ(rig.prompter.prompts()[1].text, QStringLiteral("_　はファイル名に使えない文字です！"));

    rig.prompter.queueInput(QStringLiteral("ABC12345"));
    press(Qt::Key_W);
    // The typed name is stored with the .RCD extension added.
    EXPECT_EQ(rig.home.read(QStringLiteral("ABC12345.RCD")), WriteLearnedRecords(remote(0)));
    auto* banks = child<QListWidget>(QStringLiteral("FileBank"));
    ASSERT_EQ(banks->count(), 1);
    EXPECT_EQ(banks->currentItem()->text(), QStringLiteral("ABC12345.RCD"));

    // Writing it again asks; No keeps the file as it was.
    remote(0).setSignal(3, Signal('\x33'));
    // The lower-case name finds the existing upper-case file, so the overwrite question comes. No
    // leaves the older, shorter file written before slot 3 was set.
    rig.prompter.queueInput(QStringLiteral("abc12345"));
    rig.prompter.queueAnswer(false);
    press(Qt::Key_W);
    EXPECT_EQ(rig.prompter.prompts().back().text,
              QStringLiteral("同名ファイルが存在します！\n上書きしても良いですか？"));
    EXPECT_TRUE(rig.home.read(QStringLiteral("ABC12345.RCD")).size() < WriteLearnedRecords(remote(0)).size());

    // Remote 5 keeps its slot 5 (empty in the bank) and takes slots 1 and 2.
    press(Qt::Key_5);
    // These slots are set after selecting remote 5 and before reading the bank. The bank
    // overwrites slots 1 and 2, but its empty slot 5 leaves the existing signal in place.
    remote(5).setSignal(5, Signal('\x35'));
    remote(5).setSignal(1, Signal('\x70'));
    rig.prompter.queueAnswer(true);
    press(Qt::Key_B);
    EXPECT_EQ(rig.prompter.prompts().back().text,
              QStringLiteral("学習リモコン５　に選択したバンクの内容を上書き転送して良いですか？"));
    EXPECT_EQ(message(), QStringLiteral("上書き転送しました"));
    EXPECT_EQ(remote(5).signal(1), Signal('\x31'));
    EXPECT_EQ(remote(5).signal(2), Signal('\x32'));
    EXPECT_EQ(remote(5).signal(5), Signal('\x35'));
    // Slots read from the bank turn red, the kept slot stays blue, and Ir5.DAT is written at once.
    EXPECT_EQ(background(1), QColor(Qt::red));
    EXPECT_EQ(background(5), QColor(Qt::blue));
    EXPECT_EQ(rig.home.read(QStringLiteral("Ir5.DAT")), WriteLearnedRecords(remote(5)));
}

// Three bytes are not a whole bank, so reading it leaves remote 0 unchanged and writes no file.
TEST_F(IrLearningTest, ReadingAFileThatIsNoWholeBankChangesNothing)
{
    rig.home.write(QStringLiteral("BROKEN.RCD"), QByteArrayLiteral("\x05\x00\x01"));
    remote(0).setSignal(1, Signal('\x31'));
    open();
    rig.prompter.queueAnswer(true);
    press(Qt::Key_B);
    EXPECT_EQ(message(), QStringLiteral("読み込めませんでした"));
    EXPECT_EQ(remote(0).signal(1), Signal('\x31'));
    EXPECT_FALSE(rig.home.exists(QStringLiteral("Ir0.DAT")));
}

// Q closes the window as Accepted and writes the stores: the remote's Ir file, the signal names,
// the remote names and the macro file, each matching what the tables hold.
TEST_F(IrLearningTest, LeavingWritesTheFourStores)
{
    remote(4).setSignal(9, Signal('\x39'));
    tables().macro(0, MacroKind::Start).steps[0] = {304, 9, 1000, QStringLiteral("nine")};
    open();
    choose(9);
    rig.prompter.queueInput(QStringLiteral("Nine"));
    press(Qt::Key_F);
    press(Qt::Key_Q);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->result(), QDialog::Accepted);
    EXPECT_EQ(rig.home.read(QStringLiteral("Ir4.DAT")), WriteLearnedRecords(remote(4)));
    EXPECT_TRUE(rig.home.read(QStringLiteral("SigName.DAT")).contains("\"Nine\"\r\n"));
    EXPECT_TRUE(rig.home.exists(QStringLiteral("RC_NAME.DAT")));
    EXPECT_EQ(rig.home.read(QStringLiteral("Macro0S.DAT")), WriteMacroFile(tables().macro(0, MacroKind::Start)));
}

} // namespace
} // namespace quillan
