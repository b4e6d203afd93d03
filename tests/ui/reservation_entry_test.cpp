/*
 * Tests the reservation dialog on its own, against a small two-system Schedule, a fake clock set
 * to Sunday morning and a scripted prompter. open() builds an EntryContext whose save, list,
 * select and phrase callbacks append to steps, so each test can check what a commit triggered and
 * in what order. All input goes to whichever widget has the focus: type and press send key clicks,
 * tabTo walks the tab chain, and commitByKey presses T in the channel field. Parameterised suites
 * cover the leap day across years and the start-date shift buttons.
 */
#include "ui/reservation_entry.h"

#include "core/schedule.h"
#include "support/fake_clock.h"
#include "support/scripted_prompter.h"
#include "ui/comment_field.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextCursor>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace quillan {
namespace {

using Kind = ReservationEntry::Kind;

// 2026-12-13 is a Sunday; 2026 and 2027 are common years, 2028 a leap year.
constexpr TimeCode kSundayMorning = TimeCode::fromParts(2026, 12, 13, 10, 0, 0);

class ReservationEntryTest : public testing::Test
{
protected:
    ReservationEntryTest()
    {
        schedule.system(0).systemName = QStringLiteral("ラジオ");
        schedule.system(1).systemName = QStringLiteral("テレビ");
        schedule.selectedSystem = 1;
    }

    ReservationEntry& open(Kind kind, int editedSlot = 0)
    {
        // Callback order: save, refresh the list, select a row, then supply the fixed phrase. The
        // phrase callback returns the optional set by the test, and nullopt stands for a cancelled
        // phrase dialog.
        EntryContext context{
            schedule,
            clock,
            prompter,
            [this] { steps.push_back("save"); },
            [this] { steps.push_back("list"); },
            [this](int row) { steps.push_back("select " + std::to_string(row)); },
            [this] {
                steps.push_back("phrase");
                return phrase;
            },
        };
        // editedSlot 0 is passed for the new kinds. The dialog works on the currently selected
        // system.
        dialog = std::make_unique<ReservationEntry>(kind, std::move(context), schedule.selectedSystem, editedSlot);
        dialog->show();
        // Waits until the window is exposed and makes it active, so that focus and key clicks
        // reach its fields.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        QApplication::setActiveWindow(dialog.get());
        return *dialog;
    }

    template <typename T = QWidget> T* find(const char* name) const
    {
        auto* widget = dialog->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    static QWidget* focus() { return QApplication::focusWidget(); }

    // Types into whatever has the focus, as the user would.
    static void type(const QString& keys)
    {
        // Sends one key click per character, so that per-keystroke handling, such as weekday
        // toggles and focus moves, runs between characters.
        for (QChar key : keys) {
            QTest::keyClicks(focus(), QString(key));
        }
    }
    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(focus(), key, modifiers);
    }
    // Moves the focus forward to the named field with Tab, failing when it is never reached.
    void tabTo(const char* name)
    {
        // Capped at 30 presses, which is more than the 23 tab stops, so an unreachable field fails
        // the ASSERT instead of looping forever.
        for (int i = 0; i < 30 && focus()->objectName() != QString::fromLatin1(name); ++i) {
            press(Qt::Key_Tab);
        }
        ASSERT_EQ(focus()->objectName(), QString::fromLatin1(name));
    }
    // Month, Tab, day: the fields do not move on by themselves.
    void typeDate(const char* month, const char* day)
    {
        type(QString::fromLatin1(month));
        press(Qt::Key_Tab);
        type(QString::fromLatin1(day));
    }
    void commitByKey()
    {
        tabTo("TeCh");
        press(Qt::Key_T);
    }

    const Reservation& first() const { return schedule.at(1, 1); }
    QString weekdays(const Reservation& r) const
    {
        QString flags;
        // Index 0 is Sunday, so the string reads Sunday to Saturday. For example, "1000000" is
        // Sunday only.
        for (std::int16_t flag : r.weekdays) {
            flags += QChar(u'0' + flag);
        }
        return flags;
    }
    QString ticked() const
    {
        QString flags;
        for (int i = 1; i <= 7; ++i) {
            // WeekCheck1 is Sunday and WeekCheck7 is Saturday, matching the weekday indices 0 to
            // 6.
            flags += find<QCheckBox>(("WeekCheck" + std::to_string(i)).c_str())->isChecked() ? u'1' : u'0';
        }
        return flags;
    }
    void addReservation(int slot, TimeCode start, TimeCode end, const char* days, int remaining)
    {
        Reservation& r = schedule.at(1, slot);
        r.startTime = start;
        r.endTime = end;
        for (std::size_t d = 0; d < 7; ++d) {
            // days is a seven-character string of '0' and '1' characters, Sunday first.
            r.weekdays[d] = days[d] == '1' ? 1 : 0;
        }
        r.remaining = static_cast<std::int16_t>(remaining);
        r.comment = QStringLiteral("予約%1").arg(slot);
    }

    test::FakeClock clock{kSundayMorning};
    Schedule schedule{2, 4};
    test::ScriptedPrompter prompter;
    std::vector<std::string> steps;
    std::optional<QString> phrase;
    std::unique_ptr<ReservationEntry> dialog;
};

TEST_F(ReservationEntryTest, DetailedEntryWithMonthAndDayLeftAtZeroStoresToday)
{
    open(Kind::NewDetailed);
    EXPECT_EQ(focus()->objectName(), QStringLiteral("TeStartMonth"));
    tabTo("TeStartHour");
    type(QStringLiteral("21"));
    press(Qt::Key_Tab);
    type(QStringLiteral("30"));
    press(Qt::Key_Tab);
    type(QStringLiteral("15"));
    tabTo("TeEndHour");
    type(QStringLiteral("22"));
    tabTo("TeCount");
    type(QStringLiteral("3"));
    tabTo("TeComment");
    type(QStringLiteral("news"));
    commitByKey();

    EXPECT_TRUE(dialog->committed());
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(first().startTime, TimeCode::fromParts(2026, 12, 13, 21, 30, 15));
    EXPECT_EQ(first().endTime, TimeCode::fromParts(2026, 12, 13, 22, 0, 0));
    EXPECT_EQ(weekdays(first()), QStringLiteral("1000000")); // today's weekday, Sunday
    EXPECT_EQ(first().remaining, 3);
    EXPECT_EQ(first().comment, QStringLiteral("news"));
    // A commit saves first, then refreshes the list, then selects the new row 0.
    EXPECT_EQ(steps, (std::vector<std::string>{"save", "list", "select 0"}));
    EXPECT_TRUE(prompter.prompts().empty());
}

TEST_F(ReservationEntryTest, EntryByDayLeftAtZeroStoresTodayWithoutSeconds)
{
    open(Kind::NewByDay);
    EXPECT_EQ(dialog->objectName(), QStringLiteral("YoyakuNw"));
    EXPECT_EQ(dialog->findChild<QLineEdit*>(QStringLiteral("TeStartMonth")), nullptr);
    EXPECT_EQ(dialog->findChild<QLineEdit*>(QStringLiteral("TeStartSec")), nullptr);
    EXPECT_EQ(focus()->objectName(), QStringLiteral("TeStartDay"));
    press(Qt::Key_Tab);
    // Leaving the empty day field fills in today's day, 13. The following "23" then goes into the
    // start hour.
    EXPECT_EQ(find<QLineEdit>("TeStartDay")->text(), QStringLiteral("13")); // the default on leaving
    type(QStringLiteral("23"));
    tabTo("TeEndHour");
    type(QStringLiteral("23"));
    press(Qt::Key_Tab);
    type(QStringLiteral("45"));
    tabTo("TeCount");
    // E in the count field makes the count endless.
    press(Qt::Key_E);
    commitByKey();

    EXPECT_EQ(first().startTime, TimeCode::fromParts(2026, 12, 13, 23, 0, 0));
    EXPECT_EQ(first().endTime, TimeCode::fromParts(2026, 12, 13, 23, 45, 0));
    EXPECT_EQ(first().remaining, kEndlessCount);
}

TEST_F(ReservationEntryTest, NewReservationTakesTheTopSlotAndTheOthersMoveDown)
{
    addReservation(1, TimeCode::fromParts(2026, 12, 20, 8, 0, 0), TimeCode::fromParts(2026, 12, 20, 9, 0, 0), "1000000",
                   5);
    open(Kind::NewDetailed);
    typeDate("12", "24");
    tabTo("TeCount");
    type(QStringLiteral("1"));
    commitByKey();

    // Thursday 24 December, 00:00 to 00:00: a whole day.
    EXPECT_EQ(first().startTime, TimeCode::fromParts(2026, 12, 24, 0, 0, 0));
    EXPECT_EQ(first().endTime, TimeCode::fromParts(2026, 12, 25, 0, 0, 0));
    EXPECT_EQ(weekdays(first()), QStringLiteral("0000100"));
    // The entry already in slot 1 has moved to slot 2.
    EXPECT_EQ(schedule.at(1, 2).comment, QStringLiteral("予約1"));
}

TEST_F(ReservationEntryTest, SeveralTickedWeekdaysStayAndTheStartMovesToTheFirstOfThem)
{
    open(Kind::NewDetailed);
    typeDate("12", "14"); // Monday
    tabTo("WeekCheck1");
    EXPECT_EQ(ticked(), QStringLiteral("0100000")); // the start date's weekday, ticked on the way
    // Each digit 1 to 7 toggles that weekday and moves the focus to its box. 2 clears Monday,
    // while 4 (Wednesday) and 6 (Friday) set theirs, giving "0001010".
    type(QStringLiteral("246"));                    // Monday off, Wednesday and Friday on
    EXPECT_EQ(focus()->objectName(), QStringLiteral("WeekCheck6"));
    // 0, 8 and 9 name no weekday and leave both the boxes and the focus unchanged.
    type(QStringLiteral("089")); // nothing
    EXPECT_EQ(ticked(), QStringLiteral("0001010"));
    tabTo("TeStartHour");
    type(QStringLiteral("20"));
    tabTo("TeEndHour");
    type(QStringLiteral("19")); // earlier than the start: ends the next day
    tabTo("TeCount");
    type(QStringLiteral("2"));
    commitByKey();

    EXPECT_EQ(weekdays(first()), QStringLiteral("0001010"));
    // The start moves from Monday the 14th to the 16th, the first ticked weekday on or after it.
    // An end hour of 19, earlier than the 20:00 start, puts the end on the next day.
    EXPECT_EQ(first().startTime, TimeCode::fromParts(2026, 12, 16, 20, 0, 0));
    EXPECT_EQ(first().endTime, TimeCode::fromParts(2026, 12, 17, 19, 0, 0));
}

TEST_F(ReservationEntryTest, CountZeroIsRefusedAndEndlessReadsEl)
{
    open(Kind::NewDetailed);
    tabTo("TeCount");
    type(QStringLiteral("7"));
    press(Qt::Key_E);
    EXPECT_EQ(find<QLineEdit>("TeCount")->text(), QStringLiteral("EL"));
    type(QStringLiteral("4"));
    // A digit typed after EL replaces it, and the field reads 04.
    EXPECT_EQ(find<QLineEdit>("TeCount")->text(), QStringLiteral("04"));
    press(Qt::Key_Backspace);
    press(Qt::Key_Backspace);
    type(QStringLiteral("00"));
    commitByKey();

    // A count of 00 is refused with one prompt. The dialog stays open with the focus back on the
    // count, nothing is stored and no callback runs.
    ASSERT_EQ(prompter.prompts().size(), 1u);
    EXPECT_EQ(prompter.prompts()[0].title, QStringLiteral("注意！"));
    EXPECT_EQ(prompter.prompts()[0].text, QStringLiteral("設定に誤りがあります！"));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(focus()->objectName(), QStringLiteral("TeCount"));
    EXPECT_TRUE(first().isEmpty());
    EXPECT_TRUE(steps.empty());
}

TEST_F(ReservationEntryTest, ErrorsInStartHourAndEndMinuteLeaveTheFocusOnTheStartHour)
{
    open(Kind::NewDetailed);
    tabTo("TeStartHour");
    type(QStringLiteral("24"));
    tabTo("TeEndMin");
    type(QStringLiteral("60"));
    tabTo("TeCount");
    type(QStringLiteral("1"));
    commitByKey();

    ASSERT_EQ(prompter.prompts().size(), 1u);
    EXPECT_EQ(prompter.prompts()[0].text, QStringLiteral("設定に誤りがあります！"));
    // Of the two bad fields, the focus goes to the start hour, which comes first in the tab order,
    // and the title shows its hint.
    EXPECT_EQ(focus()->objectName(), QStringLiteral("TeStartHour"));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("００～２３を入力して下さい。"));
    EXPECT_EQ(find<QLineEdit>("TeEndMin")->text(), QStringLiteral("60")); // input kept
    EXPECT_TRUE(first().isEmpty());
}

struct LeapCase
{
    TimeCode today;
    bool accepted;
    DateCode stored;
};

class LeapDayTest : public ReservationEntryTest, public testing::WithParamInterface<LeapCase>
{
};

TEST_P(LeapDayTest, TwentyNinthOfFebruaryOnlyInALeapYear)
{
    // The 29 February date is taken in the year after today. Today in 2026 leads to 2027, which is
    // refused. Today in 2027 leads to 2028, which is accepted. 2100 is refused as a century that
    // is not divisible by 400, and 2400 is accepted.
    clock.set(GetParam().today);
    open(Kind::NewDetailed);
    typeDate("02", "29");
    tabTo("TeCount");
    type(QStringLiteral("1"));
    commitByKey();

    EXPECT_EQ(dialog->committed(), GetParam().accepted);
    if (GetParam().accepted) {
        EXPECT_EQ(first().startTime.date(), GetParam().stored);
    } else {
        EXPECT_EQ(focus()->objectName(), QStringLiteral("TeStartDay"));
    }
}

INSTANTIATE_TEST_SUITE_P(Years, LeapDayTest,
                         testing::Values(LeapCase{kSundayMorning, false, {}},
                                         LeapCase{TimeCode::fromParts(2027, 3, 1, 9, 0, 0), true, {20280229}},
                                         LeapCase{TimeCode::fromParts(2099, 3, 1, 9, 0, 0), false, {}},
                                         LeapCase{TimeCode::fromParts(2399, 3, 1, 9, 0, 0), true, {24000229}}));

TEST_F(ReservationEntryTest, TodayPlaceholderAsksAndNoKeepsTheDialogOpen)
{
    open(Kind::NewDetailed);
    tabTo("TeCount");
    type(QStringLiteral("1"));
    tabTo("TeComment");
    type(QStringLiteral("a%today$ %tomorrow$"));
    // The prompter is told to answer no to the question about the date placeholder. The dialog
    // then stays open with nothing stored, until a second T commits with a yes.
    prompter.queueAnswer(false);
    commitByKey();

    ASSERT_EQ(prompter.prompts().size(), 1u);
    EXPECT_TRUE(prompter.prompts()[0].question);
    EXPECT_EQ(prompter.prompts()[0].text,
              QStringLiteral("この予約には日付関数が含まれています。\r開始日のシフトを行いましたか？"));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(first().isEmpty());
    EXPECT_TRUE(steps.empty());

    prompter.queueAnswer(true);
    press(Qt::Key_T);
    EXPECT_TRUE(dialog->committed());
}

TEST_F(ReservationEntryTest, TomorrowPlaceholderIsAnnouncedAndCommitted)
{
    open(Kind::NewDetailed);
    typeDate("12", "15");
    tabTo("TeCount");
    type(QStringLiteral("1"));
    tabTo("TeComment");
    type(QStringLiteral("%tomorrow$"));
    commitByKey();

    ASSERT_EQ(prompter.prompts().size(), 1u);
    // With only the tomorrow placeholder and a shifted start, the prompt is a notice rather than a
    // question, and the commit goes ahead.
    EXPECT_FALSE(prompter.prompts()[0].question);
    EXPECT_TRUE(
        prompter.prompts()[0].text.startsWith(QStringLiteral("この予約には日付関数が含まれています。\r開始日は")));
    EXPECT_TRUE(dialog->committed());
}

struct ShiftCase
{
    std::string name;
    Kind kind;
    // The day-only dialog has no month field, so the typed and expected month texts are empty for
    // it.
    const char* typedMonth; // empty for the day-only dialog
    const char* typedDay;
    bool forward;
    const char* month; // expected afterwards; empty for the day-only dialog
    const char* day;
    const char* boxes;
    bool refused;
};

class ShiftTest : public ReservationEntryTest, public testing::WithParamInterface<ShiftCase>
{
};

TEST_P(ShiftTest, MovesTheDateAndRotatesTheWeekdaysOrRefuses)
{
    const ShiftCase& c = GetParam();
    open(c.kind);
    if (c.kind == Kind::NewByDay) {
        type(QString::fromLatin1(c.typedDay));
    } else {
        typeDate(c.typedMonth, c.typedDay);
    }
    // On the way the start date's weekday is ticked.
    tabTo(c.forward ? "CoSiftInc" : "CoShiftDec");
    const QString before = ticked();
    press(Qt::Key_Space);

    if (c.kind != Kind::NewByDay) {
        EXPECT_EQ(find<QLineEdit>("TeStartMonth")->text(), QString::fromLatin1(c.month));
    }
    EXPECT_EQ(find<QLineEdit>("TeStartDay")->text(), QString::fromLatin1(c.day));
    EXPECT_EQ(ticked(), c.refused ? before : QString::fromLatin1(c.boxes));
    ASSERT_EQ(prompter.prompts().size(), c.refused ? 1u : 0u);
    if (c.refused) {
        EXPECT_EQ(prompter.prompts()[0].title, QStringLiteral("注意！"));
        EXPECT_EQ(prompter.prompts()[0].text, QStringLiteral("これ以上シフトできません。\r開始日を見直してください。"));
    }
}

// With today the 13th, shifting back to before today and forward from the 12th are both refused.
// Otherwise each shift moves the date by one day and ticks only the new weekday. For example,
// Saturday the 26th forward gives Sunday the 27th, "1000000". The 31st of December forward wraps
// to the 1st, and 1 March back gives 28 February in a common year.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShiftTest,
    testing::Values(
        ShiftCase{"BackFromMondayTicksSunday", Kind::NewDetailed, "12", "21", false, "12", "20", "1000000", false},
        ShiftCase{"ForwardFromMondayTicksTuesday", Kind::NewDetailed, "12", "21", true, "12", "22", "0010000", false},
        ShiftCase{"SaturdayForwardWrapsToSunday", Kind::NewDetailed, "12", "26", true, "12", "27", "1000000", false},
        ShiftCase{"BackFromTodayIsRefused", Kind::NewDetailed, "12", "13", false, "12", "13", "", true},
        ShiftCase{"ForwardFromTheDayBeforeTodayIsRefused", Kind::NewDetailed, "12", "12", true, "12", "12", "", true},
        ShiftCase{"BackOverMarchFirstOfACommonYear", Kind::NewDetailed, "03", "01", false, "02", "28", "1000000",
                  false},
        ShiftCase{"ForwardOverNewYear", Kind::NewDetailed, "12", "31", true, "01", "01", "0000010", false},
        ShiftCase{"BackOverNewYear", Kind::NewDetailed, "01", "01", false, "12", "31", "0000100", false},
        ShiftCase{"DayBackFromTodayIsRefused", Kind::NewByDay, "", "13", false, "", "13", "", true},
        ShiftCase{"DayBackOverTheFirstOfJanuary", Kind::NewByDay, "", "01", false, "", "31", "0000100", false},
        ShiftCase{"DayForwardToTodayIsRefused", Kind::NewByDay, "", "12", true, "", "12", "", true},
        ShiftCase{"DayForwardWrapsAfterTheMonthsLastDay", Kind::NewByDay, "", "31", true, "", "01", "0000010", false}),
    [](const testing::TestParamInfo<ShiftCase>& info) { return info.param.name; });

TEST_F(ReservationEntryTest, EditorShowsTheReservationAndWritesBackIntoItsSlot)
{
    addReservation(1, TimeCode::fromParts(2026, 12, 14, 6, 0, 0), TimeCode::fromParts(2026, 12, 14, 6, 30, 0),
                   "0100000", 5);
    addReservation(2, TimeCode::fromParts(2026, 12, 15, 21, 5, 9), TimeCode::fromParts(2026, 12, 15, 22, 0, 30),
                   "0010000", kEndlessCount);
    schedule.at(1, 2).channel = 7;
    schedule.at(1, 2).comment = QStringLiteral("一行目\r\n二行目");
    open(Kind::EditExisting, 2);

    // The editor shows seconds with two digits, an endless count as EL, the channel with three
    // digits, and the stored CRLF comment with plain line breaks.
    EXPECT_EQ(find<QLineEdit>("TeStartMonth")->text(), QStringLiteral("12"));
    EXPECT_EQ(find<QLineEdit>("TeStartDay")->text(), QStringLiteral("15"));
    EXPECT_EQ(find<QLineEdit>("TeStartSec")->text(), QStringLiteral("09"));
    EXPECT_EQ(find<QLineEdit>("TeEndSec")->text(), QStringLiteral("30"));
    EXPECT_EQ(find<QLineEdit>("TeCount")->text(), QStringLiteral("EL"));
    EXPECT_EQ(find<QLineEdit>("TeCh")->text(), QStringLiteral("007"));
    EXPECT_EQ(find<QPlainTextEdit>("TeComment")->toPlainText(), QStringLiteral("一行目\n二行目"));
    EXPECT_EQ(ticked(), QStringLiteral("0010000"));
    EXPECT_EQ(find<QLabel>("LaSysName")->text(), QStringLiteral("テレビ"));

    tabTo("TeStartHour");
    type(QStringLiteral("06")); // now overlapping reservation 1 on Mondays
    tabTo("WeekCheck1");
    // 2 adds Monday to the Tuesday already ticked, so the 06:05 start now overlaps slot 1's Monday
    // 06:00 to 06:30.
    type(QStringLiteral("2"));
    tabTo("TeCh");
    type(QStringLiteral("712"));
    press(Qt::Key_T);

    // The overlap produces a warning prompt but still commits into the edited slot 2, which is row
    // 1. Slot 1 is untouched.
    const Reservation& edited = schedule.at(1, 2);
    EXPECT_EQ(edited.startTime, TimeCode::fromParts(2026, 12, 15, 6, 5, 9));
    EXPECT_EQ(edited.channel, 712);
    EXPECT_EQ(edited.remaining, kEndlessCount);
    EXPECT_EQ(edited.comment, QStringLiteral("一行目\r\n二行目"));
    EXPECT_EQ(weekdays(edited), QStringLiteral("0110000"));
    EXPECT_EQ(schedule.at(1, 1).comment, QStringLiteral("予約1"));
    EXPECT_EQ(steps, (std::vector<std::string>{"save", "list", "select 1"}));
    ASSERT_EQ(prompter.prompts().size(), 1u);
    EXPECT_EQ(prompter.prompts()[0].title, QStringLiteral("オーバーラップの警告"));
}

TEST_F(ReservationEntryTest, HintLineFollowsTheFocus)
{
    open(Kind::NewByDay);
    // The hint text for the focused field is shown as the window title, and it follows the focus
    // both forwards and with Shift+Tab.
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("日付を入力して下さい。入力省略は今日の日付 "));
    press(Qt::Key_Tab);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("００～２３を入力して下さい。"));
    press(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("日付を入力して下さい。入力省略は今日の日付 "));
    tabTo("TeCount");
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("００～９９を入力して下さい。『Ｅ』はエンドレス"));
    tabTo("CoSiftInc");
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("開始日と曜日を翌日（深夜）に移動します。"));
}

TEST_F(ReservationEntryTest, FrameAndLabelClicksMoveTheFocus)
{
    open(Kind::NewDetailed);
    auto* weekFrame = find<QWidget>("FrameWeek");
    // Clicking the weekday frame moves the focus to a ticked weekday box. With no box ticked, the
    // focus stays where it was.
    QTest::mouseClick(weekFrame, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(focus()->objectName(), QStringLiteral("TeStartMonth")); // nothing ticked: stays

    tabTo("WeekCheck1"); // on the way today's Sunday was ticked
    type(QStringLiteral("1"));
    // 1 clears Sunday, and keypad 3 ticks Tuesday, so Tuesday's box is the one the later frame
    // click focuses.
    QTest::keyClick(focus(), Qt::Key_3, Qt::KeypadModifier); // Tuesday, from the keypad
    EXPECT_EQ(ticked(), QStringLiteral("0010000"));
    tabTo("TeCh");
    QTest::mouseClick(weekFrame, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(focus()->objectName(), QStringLiteral("WeekCheck3"));

    QTest::mouseClick(find<QWidget>("FrameEndTime"), Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(focus()->objectName(), QStringLiteral("TeEndHour"));
}

TEST_F(ReservationEntryTest, TabReachesEveryFieldInOrderAndTheCommentTakesLineBreaks)
{
    open(Kind::NewDetailed);
    QStringList order;
    for (int i = 0; i < 23; ++i) {
        order.append(focus()->objectName());
        press(Qt::Key_Tab);
    }
    EXPECT_EQ(order.join(u' '), QStringLiteral("TeStartMonth TeStartDay TeStartHour TeStartMin TeStartSec TeEndHour "
                                               "TeEndMin TeEndSec WeekCheck1 WeekCheck2 WeekCheck3 WeekCheck4 "
                                               "WeekCheck5 WeekCheck6 WeekCheck7 TeCh TeCount TeComment "
                                               "CoInsFixedShape CoShiftDec CoSiftInc CoEnd CoCancel"));
    tabTo("TeComment");
    // Inside the comment, T and C are plain text and do not commit or cancel. Return inserts a
    // line break, the double quote becomes a full-width one, and trailing spaces are dropped when
    // Tab leaves the field.
    type(QStringLiteral("Tab \"T\" C"));
    press(Qt::Key_Return);
    type(QStringLiteral("x  "));
    press(Qt::Key_Tab);
    EXPECT_EQ(focus()->objectName(), QStringLiteral("CoInsFixedShape"));
    EXPECT_EQ(find<QPlainTextEdit>("TeComment")->toPlainText(), QStringLiteral("Tab ＂T＂ C\nx"));
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(ReservationEntryTest, CancelByKeyChangesNothing)
{
    addReservation(1, TimeCode::fromParts(2026, 12, 14, 6, 0, 0), TimeCode::fromParts(2026, 12, 14, 6, 30, 0),
                   "0100000", 5);
    const Reservation before = schedule.at(1, 1);
    open(Kind::EditExisting, 1);
    tabTo("TeStartHour");
    type(QStringLiteral("09"));
    press(Qt::Key_C);

    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(dialog->committed());
    EXPECT_EQ(schedule.at(1, 1), before);
    EXPECT_TRUE(steps.empty());
}

TEST_F(ReservationEntryTest, InactivityClosesAfter65SecondsWithoutSaving)
{
    open(Kind::NewDetailed);
    type(QStringLiteral("12"));
    auto* timer = dialog->findChild<QTimer*>(QStringLiteral("TiTimeOver"));
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->interval(), 65000);
    EXPECT_TRUE(timer->isActive());
    QSignalSpy rejected(dialog.get(), &QDialog::rejected);
    // Invoking timeout directly avoids a 65-second wait. The dialog is then rejected without
    // storing anything or calling back.
    QMetaObject::invokeMethod(timer, "timeout");

    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(rejected.count(), 1);
    EXPECT_TRUE(first().isEmpty());
    EXPECT_TRUE(steps.empty());
}

TEST_F(ReservationEntryTest, FixedPhraseIsAppendedAndCutAtTheCommentsLength)
{
    open(Kind::NewDetailed);
    tabTo("TeComment");
    type(QStringLiteral("Prog"));
    // The phrase is appended at the end of the comment, with its double quotes turned full-width.
    phrase = QStringLiteral(":rec\"ok\"");
    tabTo("CoInsFixedShape");
    press(Qt::Key_Space);
    auto* comment = find<QPlainTextEdit>("TeComment");
    EXPECT_EQ(comment->toPlainText(), QStringLiteral("Prog:rec＂ok＂"));

    comment->setPlainText(QString(CommentField::kMaxLength - 3, u'あ'));
    // Only three characters remain before kMaxLength, so "12345" is cut to "123".
    phrase = QStringLiteral("12345");
    press(Qt::Key_Space);
    EXPECT_EQ(comment->toPlainText(), QString(CommentField::kMaxLength - 3, u'あ') + QStringLiteral("123"));

    phrase.reset(); // the phrase dialog was cancelled
    press(Qt::Key_Space);
    EXPECT_EQ(comment->toPlainText().size(), CommentField::kMaxLength);
    // The phrase callback is asked on every press, including the cancelled one.
    EXPECT_EQ(std::count(steps.begin(), steps.end(), "phrase"), 3);
}

TEST_F(ReservationEntryTest, TypingIntoAFullCommentKeepsTheTextThatStood)
{
    open(Kind::NewDetailed);
    tabTo("TeComment");
    auto* comment = find<QPlainTextEdit>("TeComment");
    comment->setPlainText(QStringLiteral("頭") + QString(CommentField::kMaxLength - 1, u'x'));
    QTextCursor cursor = comment->textCursor();
    cursor.setPosition(1);
    comment->setTextCursor(cursor);
    type(QStringLiteral("yz"));
    // With the comment already at kMaxLength, typed characters are dropped wherever the cursor
    // stands, and the existing text is kept.
    EXPECT_EQ(comment->toPlainText(), QStringLiteral("頭") + QString(CommentField::kMaxLength - 1, u'x'));
}

} // namespace
} // namespace quillan
