// The sleep timer dialog, driven from the keyboard on a started session.
#include "ui/sleep_tm.h"

#include "started_session.h"

#include "core/schedule.h"
#include "scheduler/next_occurrence.h"
#include "support/window_driving.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace quillan {
namespace {

using Overlaps = std::vector<std::pair<int, int>>;

// The fixture gives system 1 a name, selects it, and puts a reservation into slot 1 that repeats
// on every weekday; `before` is the copy that refused or cancelled runs must leave unchanged.
class SleepTMTest : public testing::Test
{
protected:
    SleepTMTest()
    {
        rig.schedule().system(1).systemName = QStringLiteral("寝室テレビ");
        rig.schedule().selectedSystem = 1;
        Reservation& news = rig.schedule().at(1, 1);
        news.startTime = TimeCode{20240107070000};
        news.endTime = TimeCode{20240107073000};
        // All seven weekday flags set, so the reservation repeats every day.
        news.weekdays.fill(1);
        news.remaining = 5;
        news.channel = 4;
        news.comment = QStringLiteral("ニュース");
        // Fire times are computed after all the fields are set, so `before`, copied next, already
        // holds the derived values and whole-reservation equality covers them too.
        ComputeFireTimes(rig.schedule(), 1, 1);
        before = news;
    }

    // Shows the dialog for system 1 and gives it the keyboard.
    SleepTM& open()
    {
        // The callback records each (system, slot) the dialog reports, so tests compare what was
        // reported with the expected list, or check that the list is empty.
        dialog = std::make_unique<SleepTM>(rig.session, rig.prompter, 1,
                                           [this](int system, int slot) { overlaps.emplace_back(system, slot); });
        test::ShowActive(*dialog);
        return *dialog;
    }

    template <typename T> T* child(const QString& name) { return test::Child<T>(*dialog, name); }

    // A key as the user presses it, to whatever has the focus.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, key, modifiers);
    }

    // Clicking the unit label is how the test reaches the minutes field; the assert stops the test
    // if the focus went elsewhere, since the digits would then go to another widget.
    void typeMinutes(const std::vector<Qt::Key>& digits, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::mouseClick(child<QLabel>(QStringLiteral("Label1")), Qt::LeftButton); // "分"
        ASSERT_TRUE(child<QLineEdit>(QStringLiteral("TeTime"))->hasFocus());
        for (const Qt::Key digit : digits) {
            press(digit, modifiers);
        }
    }

    // The clock stands at 21:34:50 until a test sets it, so start and end times can be checked
    // exactly.
    test::StartedSession rig{TimeCode{20240106213450}};
    std::unique_ptr<SleepTM> dialog;
    Overlaps overlaps;
    Reservation before;
};

TEST_F(SleepTMTest, OpensOnTheFreeDurationWithTheSystemName)
{
    SleepTM& sleep = open();
    EXPECT_EQ(sleep.windowTitle(), QStringLiteral("スリープタイマーの設定"));
    EXPECT_EQ(child<QLabel>(QStringLiteral("LaSysName"))->text(), QStringLiteral("寝室テレビ"));
    EXPECT_EQ(child<QGroupBox>(QStringLiteral("Frame1"))->title(), QStringLiteral("時間(L)"));
    auto* teTime = child<QLineEdit>(QStringLiteral("TeTime"));
    // The free duration field starts at "000" and takes up to four characters.
    EXPECT_EQ(teTime->text(), QStringLiteral("000"));
    EXPECT_EQ(teTime->maxLength(), 4);
    // OpTime(13) is the free setting option, and it is checked on opening.
    EXPECT_TRUE(child<QRadioButton>(QStringLiteral("OpTime(13)"))->isChecked());
    EXPECT_EQ(child<QPushButton>(QStringLiteral("CoEnd"))->text(), QStringLiteral("決定(T)"));
    EXPECT_EQ(child<QPushButton>(QStringLiteral("CoCancel"))->text(), QStringLiteral("キャンセル(C)"));

    const QStringList captions = {QStringLiteral("自由設定"), QStringLiteral("０：１５"), QStringLiteral("０：３０"),
                                  QStringLiteral("１：００"), QStringLiteral("１：３０"), QStringLiteral("２：００"),
                                  QStringLiteral("２：３０"), QStringLiteral("３：００"), QStringLiteral("３：３０"),
                                  QStringLiteral("４：００"), QStringLiteral("４：３０"), QStringLiteral("５：００"),
                                  QStringLiteral("５：３０"), QStringLiteral("６：００")};
    int previousTop = -1;
    for (int row = 0; row < captions.size(); ++row) {
        // Row 0 is the free option with id 13, and rows 1 to 13 are ids 0 to 12; for example, row
        // 3, "１：００", is OpTime(2).
        const int id = row == 0 ? 13 : row - 1;
        auto* option = child<QRadioButton>(QStringLiteral("OpTime(%1)").arg(id));
        ASSERT_NE(option, nullptr);
        EXPECT_EQ(option->text(), captions[row]) << id;
        // Each option must sit lower than the one before it, so the ids follow the row order on
        // screen.
        EXPECT_GT(option->y(), previousTop) << id; // listed top to bottom
        previousTop = option->y();
    }
}

// At 21:34:50 the user types 999 minutes, then takes "０：３０" with the keyboard: the preset wins.
TEST_F(SleepTMTest, PresetChosenByKeysEntersTheRunningReservationOnTop)
{
    open();
    // 999 is typed into the free field first, and it is out of range, so the commit below succeeds
    // only if the chosen preset is used instead of the field.
    typeMinutes({Qt::Key_9, Qt::Key_9, Qt::Key_9});
    // The spy is attached after typing, so it counts only what the commit emits.
    QSignalSpy redrawn(&rig.session, &Session::reservationsChanged);
    press(Qt::Key_L);
    ASSERT_TRUE(child<QRadioButton>(QStringLiteral("OpTime(13)"))->hasFocus());
    // Down moves the check from OpTime(13) to OpTime(0) and then to OpTime(1), the "０：３０" preset.
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    ASSERT_TRUE(child<QRadioButton>(QStringLiteral("OpTime(1)"))->isChecked());
    press(Qt::Key_T);

    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(rig.prompter.prompts().empty());
    const Reservation& sleep = rig.schedule().at(1, 1);
    // The start drops the seconds of 21:34:50, giving 21:34:00, and the end is 30 minutes later,
    // 22:04:00.
    EXPECT_EQ(sleep.startTime, TimeCode{20240106213400});
    EXPECT_EQ(sleep.endTime, TimeCode{20240106220400});
    EXPECT_EQ(sleep.running, 1);
    EXPECT_EQ(sleep.remaining, 1);
    EXPECT_EQ(sleep.comment, QStringLiteral("スリープ・タイマー"));
    // The news reservation that was in slot 1 now sits unchanged in slot 2: the sleep timer was
    // put on top and the rest moved down one slot.
    EXPECT_EQ(rig.schedule().at(1, 2), before);
    // The dialog reports slot 1, where the sleep timer now is, once.
    EXPECT_EQ(overlaps, (Overlaps{{1, 1}}));
    EXPECT_EQ(redrawn.count(), 1);
    // Saved: the system's file now holds the sleep timer.
    EXPECT_TRUE(rig.home.exists(QStringLiteral("PGM1.DAT")));
    EXPECT_TRUE(rig.home.read(QStringLiteral("PGM1.DAT")).contains("20240106213400"));
}

// 540 minutes typed on the keypad at 20:30:10 end at 05:30 on the next date.
TEST_F(SleepTMTest, LongestFreeDurationEndsOnTheNextDate)
{
    // At 20:30:10 the start becomes 20:30:00; 540 minutes is nine hours, so the end is 05:30:00,
    // past midnight.
    rig.clock.set(TimeCode{20240106203010});
    open();
    // With KeypadModifier the digits come as keypad keys, which the field must accept like the
    // main row keys.
    typeMinutes({Qt::Key_5, Qt::Key_4, Qt::Key_0}, Qt::KeypadModifier);
    EXPECT_EQ(child<QLineEdit>(QStringLiteral("TeTime"))->text(), QStringLiteral("540"));
    press(Qt::Key_T);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(rig.schedule().at(1, 1).startTime, TimeCode{20240106203000});
    EXPECT_EQ(rig.schedule().at(1, 1).endTime, TimeCode{20240107053000});
}

TEST_F(SleepTMTest, FreeDurationOutsideOneTo540IsRefusedAndNothingChanges)
{
    // These are three inputs outside 1 to 540: one above the top, the untouched "000", and a field
    // cleared with three backspaces.
    const std::vector<std::pair<const char*, std::vector<Qt::Key>>> cases = {
        {"541", {Qt::Key_5, Qt::Key_4, Qt::Key_1}},
        {"000", {}},
        {"empty", {Qt::Key_Backspace, Qt::Key_Backspace, Qt::Key_Backspace}},
    };
    for (const auto& [name, digits] : cases) {
        const std::size_t promptsBefore = rig.prompter.prompts().size();
        open();
        typeMinutes(digits);
        press(Qt::Key_T);
        EXPECT_TRUE(dialog->isVisible()) << name;
        ASSERT_EQ(rig.prompter.prompts().size(), promptsBefore + 1) << name;
        const test::ScriptedPrompter::Prompt& shown = rig.prompter.prompts().back();
        EXPECT_EQ(shown.title, QStringLiteral("注意！"));
        EXPECT_EQ(shown.text, QStringLiteral("1～540分にしてください！"));
        EXPECT_EQ(shown.icon, Prompter::Icon::Warning);
        // Slot 1 still equals `before` and slot 2 is empty, so nothing was inserted or moved down.
        EXPECT_EQ(rig.schedule().at(1, 1), before) << name;
        EXPECT_TRUE(rig.schedule().at(1, 2).isEmpty()) << name;
        EXPECT_TRUE(overlaps.empty()) << name;
        EXPECT_FALSE(rig.home.exists(QStringLiteral("PGM1.DAT"))) << name;
        // C rejects the dialog that stayed open; the next case's open replaces it.
        press(Qt::Key_C);
        EXPECT_EQ(dialog->result(), QDialog::Rejected) << name;
    }
}

TEST_F(SleepTMTest, FrameAndUnitLabelClicksAndTheLKeyMoveTheFocus)
{
    open();
    QTest::mouseClick(child<QLabel>(QStringLiteral("Label1")), Qt::LeftButton);
    EXPECT_TRUE(child<QLineEdit>(QStringLiteral("TeTime"))->hasFocus());
    // OpTime(4) is checked in code and the focus is put back in the field, so the frame click
    // below must give the focus to the checked option and not to the first one.
    child<QRadioButton>(QStringLiteral("OpTime(4)"))->click();
    child<QLineEdit>(QStringLiteral("TeTime"))->setFocus();
    QTest::mouseClick(child<QGroupBox>(QStringLiteral("Frame1")), Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_TRUE(child<QRadioButton>(QStringLiteral("OpTime(4)"))->hasFocus());
    child<QLineEdit>(QStringLiteral("TeTime"))->setFocus();
    // L from inside the field also jumps to the checked option, and the next check shows the
    // letter was not typed into the field.
    press(Qt::Key_L);
    EXPECT_TRUE(child<QRadioButton>(QStringLiteral("OpTime(4)"))->hasFocus());
    EXPECT_EQ(child<QLineEdit>(QStringLiteral("TeTime"))->text(), QStringLiteral("000")); // no letter typed
}

TEST_F(SleepTMTest, TabGoesFromTheFreeOptionToItsFieldAndThenToTheButtons)
{
    open();
    ASSERT_TRUE(child<QRadioButton>(QStringLiteral("OpTime(13)"))->hasFocus());
    press(Qt::Key_Tab);
    EXPECT_TRUE(child<QLineEdit>(QStringLiteral("TeTime"))->hasFocus());
    press(Qt::Key_Tab);
    EXPECT_TRUE(child<QPushButton>(QStringLiteral("CoEnd"))->hasFocus());
}

TEST_F(SleepTMTest, OptionClicksAndFieldChangesRestartTheInactivityTimer)
{
    open();
    auto* timer = dialog->findChild<QTimer*>(QStringLiteral("TiTimeOver"));
    ASSERT_NE(timer, nullptr);
    // The inactivity timer runs for 65 000 ms, that is 65 s.
    EXPECT_EQ(timer->interval(), 65000);
    // The timer is stopped first, so isActive afterwards can only mean that the click started it
    // again.
    timer->stop();
    QTest::mouseClick(child<QRadioButton>(QStringLiteral("OpTime(7)")), Qt::LeftButton);
    EXPECT_TRUE(timer->isActive());
    timer->stop();
    child<QLineEdit>(QStringLiteral("TeTime"))->setText(QStringLiteral("12")); // not from a key
    EXPECT_TRUE(timer->isActive());
}

TEST_F(SleepTMTest, CancelAndInactivityCloseWithoutEnteringAnything)
{
    // Three ways of closing are tried; the third calls the timer's timeout signal directly, so the
    // dialog closes as if 65 s had passed with no wait.
    const std::vector<std::pair<const char*, std::function<void()>>> closers = {
        {"C", [this] { press(Qt::Key_C); }},
        {"CoCancel", [this] { QTest::mouseClick(child<QPushButton>(QStringLiteral("CoCancel")), Qt::LeftButton); }},
        {"inactivity",
         [this] { QMetaObject::invokeMethod(dialog->findChild<QTimer*>(QStringLiteral("TiTimeOver")), "timeout"); }},
    };
    for (const auto& [name, close] : closers) {
        open();
        // An option is checked before closing, so a close that committed would change slot 1 and
        // report an overlap.
        child<QRadioButton>(QStringLiteral("OpTime(2)"))->click();
        close();
        EXPECT_FALSE(dialog->isVisible()) << name;
        EXPECT_EQ(dialog->result(), QDialog::Rejected) << name;
        EXPECT_EQ(rig.schedule().at(1, 1), before) << name;
        EXPECT_TRUE(overlaps.empty()) << name;
        EXPECT_FALSE(rig.home.exists(QStringLiteral("PGM1.DAT"))) << name;
    }
}

// The main window's way in: modal, with the scheduler paused until it closes.
TEST_F(SleepTMTest, EntryPointPausesTheSchedulerWhileOpen)
{
    // Starts as true so that the check below fails if the queued lambda never ran.
    bool runningWhileOpen = true;
    // OpenSleepTimer blocks in the dialog's own event loop, so the zero-delay timer fires inside
    // that loop; it finds the shown dialog, records whether the session timers run, and commits
    // the 0:15 preset.
    QTimer::singleShot(0, [&] {
        QWidget* shown = nullptr;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            // Keeps the last visible top-level window named SleepTM, or null if there is none.
            shown = window->objectName() == QStringLiteral("SleepTM") && window->isVisible() ? window : shown;
        }
        ASSERT_NE(shown, nullptr);
        runningWhileOpen = rig.session.timersRunning();
        shown->findChild<QRadioButton*>(QStringLiteral("OpTime(0)"))->click();
        QTest::mouseClick(shown->findChild<QPushButton*>(QStringLiteral("CoEnd")), Qt::LeftButton);
    });
    OpenSleepTimer(rig.session, rig.prompter, 1, [this](int system, int slot) { overlaps.emplace_back(system, slot); });
    EXPECT_FALSE(runningWhileOpen);
    // Once OpenSleepTimer returns, the session timers run again.
    EXPECT_TRUE(rig.session.timersRunning());
    // 21:34:50 loses its seconds and gains the 15 minutes of OpTime(0), ending at 21:49:00.
    EXPECT_EQ(rig.schedule().at(1, 1).endTime, TimeCode{20240106214900});
    EXPECT_EQ(overlaps, (Overlaps{{1, 1}}));
}

} // namespace
} // namespace quillan
