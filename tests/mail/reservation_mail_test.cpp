/*
 * Tests ProcessReservationMail, which finds a marker line, reads the nine CR LF lines after it,
 * checks each field and stores the reservation in the schedule. On success it returns a completion
 * line with a summary; on refusal it returns "NG", a reason and the body as given. The fixture
 * schedule has systems 0 to 3, with reservation slots 1 to 4 filled by store. The save and render
 * actions are counted and recorded, and the fake clock at kNow supplies today's date and year.
 */
#include "mail/reservation_mail.h"

#include "core/schedule.h"
#include "support/fake_clock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillan {
namespace {

using test::FakeClock;

// 2024-01-10 is a Wednesday.
constexpr TimeCode kNow = TimeCode::fromParts(2024, 1, 10, 12, 0, 0);

// The example mail: system 2, from 31 January, Fridays, 21:00 to 22:30, "News", channel 12, five times.
const std::vector<QString> kExample{QStringLiteral("9999"),    QStringLiteral("2"),    QStringLiteral("0131"),
                                    QStringLiteral("0000010"), QStringLiteral("2100"), QStringLiteral("2230"),
                                    QStringLiteral("News"),    QStringLiteral("12"),   QStringLiteral("5")};

// Every line ended by CR LF.
QString Body(const std::vector<QString>& lines)
{
    // Every line, the last one included, is followed by CR LF.
    QString body;
    for (const QString& line : lines) {
        body += line + QStringLiteral("\r\n");
    }
    return body;
}

// The example with one line (0 = the marker … 8 = the count) replaced.
QString ExampleWith(std::size_t line, const QString& text)
{
    // Replaces the line at the given index, where 0 is the marker and 8 is the count.
    std::vector<QString> lines = kExample;
    lines[line] = text;
    return Body(lines);
}

class ReservationMailTest : public ::testing::Test
{
protected:
    // Names systems 0 to 3; the summaries show the registered system as "number:name".
    ReservationMailTest()
    {
        const char16_t* names[] = {u"地上", u"CS", u"BS", u"ラジオ"};
        for (int k = 0; k <= 3; ++k) {
            schedule.system(k).systemName = QString::fromUtf16(names[k]);
        }
        // saveSchedule is counted and renderList records the system number, so a test can check
        // that one registration saved once and rendered only its own system.
        actions.saveSchedule = [this] { ++saves; };
        actions.renderList = [this](int system) { rendered.push_back(system); };
    }

    QString process(const QString& body) { return ProcessReservationMail(body, schedule, clock, actions); }

    // Puts a reservation in the first free slot of the system.
    void store(int system, TimeCode start, TimeCode end, int weekday, int remaining, const QString& comment)
    {
        // Slots are searched from 1, the slot where the tests read the newest reservation.
        int slot = 1;
        while (!schedule.at(system, slot).isEmpty()) {
            ++slot;
        }
        Reservation& r = schedule.at(system, slot);
        r.startTime = start;
        r.endTime = end;
        // The fire times use the system's flying and overrun seconds, which are zero unless a test
        // sets them, so they usually equal start and end.
        r.fireStart = SubtractSeconds(start, schedule.system(system).flyingSeconds);
        r.fireEnd = AddSeconds(end, schedule.system(system).overrunSeconds);
        // Weekday 1 is Sunday, 2 Monday, 4 Wednesday and 6 Friday; it sets position weekday - 1 in
        // the seven-day array.
        r.weekdays[static_cast<std::size_t>(weekday - 1)] = 1;
        // Narrowed to the 16-bit count the Reservation stores.
        r.remaining = static_cast<std::int16_t>(remaining);
        r.comment = comment;
    }

    // Four systems (0 to 3), each with slots 1 to 4; the loops at the end of the refusal test also
    // compare slot 0.
    Schedule schedule{3, 4};
    FakeClock clock{kNow};
    SettleActions actions;
    int saves = 0;
    std::vector<int> rendered;
};

// 2024-01-31 is a Wednesday and the mask selects only Friday, so the first run is 2024-02-02. The
// summary pads the channel to three digits and marks unselected days with a full-width dash.
TEST_F(ReservationMailTest, ExampleMailIsRegisteredOnItsFirstFriday)
{
    const QString result = process(Body(kExample));

    EXPECT_EQ(result, QStringLiteral("予約完了\r\n\r\n2:BS\r\n01/31\r\n－－－－－金－\r\n21:00:00-22:30:00\r\n"
                                     "Ch=012\r\nRepeat=5\r\nNews"));
    const Reservation& r = schedule.at(2, 1);
    EXPECT_EQ(r.startTime, TimeCode::fromParts(2024, 2, 2, 21, 0, 0));
    EXPECT_EQ(r.endTime, TimeCode::fromParts(2024, 2, 2, 22, 30, 0));
    EXPECT_EQ(r.fireStart, r.startTime);
    EXPECT_EQ(r.remaining, 5);
    EXPECT_EQ(r.channel, 12);
    EXPECT_EQ(r.comment, QStringLiteral("News"));
    EXPECT_EQ(r.weekdays, (std::array<std::int16_t, 7>{0, 0, 0, 0, 0, 1, 0}));
    EXPECT_EQ(r.running, 0);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(rendered, std::vector<int>{2});
    // Registering also selects the system it was stored in.
    EXPECT_EQ(schedule.selectedSystem, 2);
}

TEST_F(ReservationMailTest, NewReservationGoesOnTopOfTheExistingOnes)
{
    // The existing reservation moves from slot 1 to slot 2, and the new one takes slot 1.
    store(2, TimeCode::fromParts(2024, 1, 15, 6, 0, 0), TimeCode::fromParts(2024, 1, 15, 7, 0, 0), 2, 3,
          QStringLiteral("朝"));

    ASSERT_TRUE(process(Body(kExample)).startsWith(QStringLiteral("予約完了")));

    EXPECT_EQ(schedule.at(2, 1).comment, QStringLiteral("News"));
    EXPECT_EQ(schedule.at(2, 2).comment, QStringLiteral("朝"));
}

struct Refusal
{
    std::string name;
    QString body;
    QString reason;
};

TEST_F(ReservationMailTest, RefusedMailsAnswerTheReasonAndChangeNothing)
{
    // A field that ends the body without CR LF counts as missing. Full-width digits, out-of-range
    // numbers and overlong digit or symbol runs are refused. A weekday mask selecting no day, "00"
    // or "22222221", is refused, while a lone "0" means the start date's weekday.
    const std::vector<Refusal> cases = {
        {"no marker", QStringLiteral("2\r\n0131\r\n"), QStringLiteral("ヘッダが無い")},
        {"empty body", QString(), QStringLiteral("ヘッダが無い")},
        {"marker without CR LF", QStringLiteral("9999"), QStringLiteral("ヘッダが無い")},
        {"empty system line", ExampleWith(1, QStringLiteral("  ")), QStringLiteral("システムの指定が無い")},
        {"empty start line", ExampleWith(4, QString()), QStringLiteral("開始時間の指定が無い")},
        {"empty end line", ExampleWith(5, QString()), QStringLiteral("終了時間の指定が無い")},
        {"empty count line", ExampleWith(8, QString()), QStringLiteral("動作回数の指定が無い")},
        {"system runs to the end", QStringLiteral("9999\r\n2"), QStringLiteral("システムの指定が無い")},
        {"date runs to the end", QStringLiteral("9999\r\n2\r\n0131"), QStringLiteral("開始日の指定が無い")},
        {"weekdays run to the end", QStringLiteral("9999\r\n2\r\n0131\r\n0000010"), QStringLiteral("曜日の指定が無い")},
        {"start runs to the end", QStringLiteral("9999\r\n2\r\n0131\r\n0\r\n2100"),
         QStringLiteral("開始時間の指定が無い")},
        {"end runs to the end", QStringLiteral("9999\r\n2\r\n0131\r\n0\r\n2100\r\n2230"),
         QStringLiteral("終了時間の指定が無い")},
        {"comment runs to the end", QStringLiteral("9999\r\n2\r\n0131\r\n0\r\n2100\r\n2230\r\nNews"),
         QStringLiteral("コメントの指定が無い")},
        {"channel runs to the end", QStringLiteral("9999\r\n2\r\n0131\r\n0\r\n2100\r\n2230\r\nNews\r\n12"),
         QStringLiteral("チャンネルの指定が無い")},
        {"body ends after the marker", QStringLiteral("9999\r\n"), QStringLiteral("開始時間指定の文字数が不正")},
        {"body ends after the channel", QStringLiteral("9999\r\n2\r\n0131\r\n0\r\n2100\r\n2230\r\nNews\r\n12\r\n"),
         QStringLiteral("動作回数の指定に半角数字以外の文字が含まれているか指定回数が不正")},
        {"system not digits", ExampleWith(1, QStringLiteral("２")),
         QStringLiteral("システムの指定が半角数字ではないか、範囲外")},
        {"system above the last", ExampleWith(1, QStringLiteral("4")),
         QStringLiteral("システムの指定が半角数字ではないか、範囲外")},
        {"system far above", ExampleWith(1, QStringLiteral("99999999999999999999")),
         QStringLiteral("システムの指定が半角数字ではないか、範囲外")},
        {"system of many symbols", ExampleWith(1, QStringLiteral("!!!!!!!!!!!!!!!!")),
         QStringLiteral("システムの指定が半角数字ではないか、範囲外")},
        {"month 0", ExampleWith(2, QStringLiteral("13")),
         QStringLiteral("開始日の指定に半角数字以外の文字が含まれているか、存在しない日付")},
        {"month 13", ExampleWith(2, QStringLiteral("1301")),
         QStringLiteral("開始日の指定に半角数字以外の文字が含まれているか、存在しない日付")},
        {"30 February", ExampleWith(2, QStringLiteral("0230")),
         QStringLiteral("開始日の指定に半角数字以外の文字が含まれているか、存在しない日付")},
        {"31 April", ExampleWith(2, QStringLiteral("0431")),
         QStringLiteral("開始日の指定に半角数字以外の文字が含まれているか、存在しない日付")},
        {"date not digits", ExampleWith(2, QStringLiteral("01a1")),
         QStringLiteral("開始日の指定に半角数字以外の文字が含まれているか、存在しない日付")},
        {"weekdays not digits", ExampleWith(3, QStringLiteral("00000x0")),
         QStringLiteral("曜日の指定に半角数字以外の文字が含まれている")},
        {"weekdays select none", ExampleWith(3, QStringLiteral("00")),
         QStringLiteral("曜日の指定に半角数字以外の文字が含まれている")},
        {"weekdays select none in seven", ExampleWith(3, QStringLiteral("22222221")),
         QStringLiteral("曜日の指定に半角数字以外の文字が含まれている")},
        {"start not digits", ExampleWith(4, QStringLiteral("21:00")),
         QStringLiteral("開始時間の指定に半角数字以外の文字が含まれている")},
        {"start one digit", ExampleWith(4, QStringLiteral("9")), QStringLiteral("開始時間指定の文字数が不正")},
        {"start seven digits", ExampleWith(4, QStringLiteral("2100000")), QStringLiteral("開始時間指定の文字数が不正")},
        {"start minute 60", ExampleWith(4, QStringLiteral("2460")), QStringLiteral("開始時間指定の数値が不正")},
        {"start hour 24", ExampleWith(4, QStringLiteral("2400")), QStringLiteral("開始時間指定の数値が不正")},
        {"start second 60", ExampleWith(4, QStringLiteral("93060")), QStringLiteral("開始時間指定の数値が不正")},
        {"end not digits", ExampleWith(5, QStringLiteral("22.30")),
         QStringLiteral("終了時間の指定に半角数字以外の文字が含まれている")},
        {"end two digits", ExampleWith(5, QStringLiteral("22")), QStringLiteral("終了時間指定の文字数が不正")},
        {"end minute 99", ExampleWith(5, QStringLiteral("2299")), QStringLiteral("終了時間指定の数値が不正")},
        {"full-width channel", ExampleWith(7, QStringLiteral("８")),
         QStringLiteral("チャンネル指定に半角数字以外の文字が含まれているか３桁超")},
        {"four-digit channel", ExampleWith(7, QStringLiteral("1234")),
         QStringLiteral("チャンネル指定に半角数字以外の文字が含まれているか３桁超")},
        {"count 0", ExampleWith(8, QStringLiteral("0")),
         QStringLiteral("動作回数の指定に半角数字以外の文字が含まれているか指定回数が不正")},
        {"count 101", ExampleWith(8, QStringLiteral("101")),
         QStringLiteral("動作回数の指定に半角数字以外の文字が含まれているか指定回数が不正")},
        {"count of many symbols", ExampleWith(8, QStringLiteral("////////////////")),
         QStringLiteral("動作回数の指定に半角数字以外の文字が含まれているか指定回数が不正")},
        {"count not digits", ExampleWith(8, QStringLiteral("-5")),
         QStringLiteral("動作回数の指定に半角数字以外の文字が含まれているか指定回数が不正")},
    };
    // A copy of the schedule is kept so that every slot can be checked as unchanged afterwards.
    const Schedule before = schedule;
    for (const Refusal& c : cases) {
        // A refusal is "NG", the reason and the body as given, joined by CR LF.
        EXPECT_EQ(process(c.body), QStringLiteral("NG\r\n") + c.reason + QStringLiteral("\r\n") + c.body) << c.name;
    }
    EXPECT_EQ(saves, 0);
    EXPECT_TRUE(rendered.empty());
    for (int k = 0; k <= 3; ++k) {
        for (int j = 0; j <= 4; ++j) {
            EXPECT_EQ(schedule.at(k, j), before.at(k, j)) << k << "/" << j;
        }
    }
}

TEST_F(ReservationMailTest, FullSystemRefusesTheMail)
{
    // Fills slots 1 to 4 with mornings on Monday to Thursday, so nothing overlaps the Friday
    // evening; the only reason to refuse is that no slot is free.
    for (int day = 15; day <= 18; ++day) {
        store(2, TimeCode::fromParts(2024, 1, day, 6, 0, 0), TimeCode::fromParts(2024, 1, day, 7, 0, 0),
              WeekdayOf(DateCode::fromParts(2024, 1, day)), 1, QString());
    }
    const QString body = Body(kExample);
    EXPECT_EQ(process(body), QStringLiteral("NG\r\n指定のシステムは予約が満杯\r\n") + body);
    EXPECT_EQ(saves, 0);
}

struct Acceptance
{
    std::string name;
    QString body;
    QString summary; // the lines after "予約完了" and the empty line
};

TEST_F(ReservationMailTest, AcceptedFieldsAreReadAsTheMailMeantThem)
{
    // Twenty consecutive hiragana; the comment limit counts each of them as two bytes, so 18 bytes
    // keep the first 9.
    QString twenty;
    for (int i = 0; i < 20; ++i) {
        twenty += QChar(u'あ' + i);
    }
    // The example's summary without its comment line.
    const QString example =
        QStringLiteral("2:BS\r\n01/31\r\n－－－－－金－\r\n21:00:00-22:30:00\r\nCh=012\r\nRepeat=5\r\n");
    // An eight-digit date keeps its last four digits, the marker may end a longer line, spaces are
    // trimmed, 9990 skips the overlap check, times of three to six digits are padded to hh:mm:ss,
    // an empty or 0 date means today (01/10), an empty channel reads 000, and a count of 100 is
    // shown as EL.
    const std::vector<Acceptance> cases = {
        {"eight-digit date keeps its last four", ExampleWith(2, QStringLiteral("20240131")),
         example + QStringLiteral("News")},
        {"marker at the end of a longer line",
         QStringLiteral("Hello\r\nx9999\r\n2\r\n0131\r\n0000010\r\n2100\r\n"
                        "2230\r\nNews\r\n12\r\n5"),
         example + QStringLiteral("News")},
        {"spaces around fields",
         QStringLiteral("9999\r\n 2 \r\n 0131\r\n0000010 \r\n2100\r\n2230\r\n News \r\n12\r\n5 "),
         example + QStringLiteral("News")},
        {"no overlap check marker", ExampleWith(0, QStringLiteral("9990")), example + QStringLiteral("News")},
        {"three-digit start time", ExampleWith(4, QStringLiteral("930")),
         QStringLiteral("2:BS\r\n01/31\r\n－－－－－金－\r\n09:30:00-22:30:00\r\nCh=012\r\nRepeat=5\r\nNews")},
        {"five- and six-digit times", ExampleWith(5, QStringLiteral("223015")),
         QStringLiteral("2:BS\r\n01/31\r\n－－－－－金－\r\n21:00:00-22:30:15\r\nCh=012\r\nRepeat=5\r\nNews")},
        {"count 100 is endless", ExampleWith(8, QStringLiteral("100")),
         QStringLiteral("2:BS\r\n01/31\r\n－－－－－金－\r\n21:00:00-22:30:00\r\nCh=012\r\nRepeat=EL\r\nNews")},
        {"count 0100 is shown as given", ExampleWith(8, QStringLiteral("0100")),
         QStringLiteral("2:BS\r\n01/31\r\n－－－－－金－\r\n21:00:00-22:30:00\r\nCh=012\r\nRepeat=0100\r\nNews")},
        {"weekday 0 is the start date's", ExampleWith(3, QStringLiteral("0")),
         QStringLiteral("2:BS\r\n01/31\r\n－－－水－－－\r\n21:00:00-22:30:00\r\nCh=012\r\nRepeat=5\r\nNews")},
        {"empty weekdays are the start date's", ExampleWith(3, QString()),
         QStringLiteral("2:BS\r\n01/31\r\n－－－水－－－\r\n21:00:00-22:30:00\r\nCh=012\r\nRepeat=5\r\nNews")},
        {"short weekday mask", ExampleWith(3, QStringLiteral("01")),
         QStringLiteral("2:BS\r\n01/31\r\n－月－－－－－\r\n21:00:00-22:30:00\r\nCh=012\r\nRepeat=5\r\nNews")},
        {"empty date is today", ExampleWith(2, QString()),
         QStringLiteral("2:BS\r\n01/10\r\n－－－－－金－\r\n21:00:00-22:30:00\r\nCh=012\r\nRepeat=5\r\nNews")},
        {"date 0 is today", ExampleWith(2, QStringLiteral("0")),
         QStringLiteral("2:BS\r\n01/10\r\n－－－－－金－\r\n21:00:00-22:30:00\r\nCh=012\r\nRepeat=5\r\nNews")},
        {"29 February of a leap year", ExampleWith(2, QStringLiteral("0229")),
         QStringLiteral("2:BS\r\n02/29\r\n－－－－－金－\r\n21:00:00-22:30:00\r\nCh=012\r\nRepeat=5\r\nNews")},
        {"empty channel", ExampleWith(7, QString()),
         QStringLiteral("2:BS\r\n01/31\r\n－－－－－金－\r\n21:00:00-22:30:00\r\nCh=000\r\nRepeat=5\r\nNews")},
        {"one-digit channel", ExampleWith(7, QStringLiteral("5")),
         QStringLiteral("2:BS\r\n01/31\r\n－－－－－金－\r\n21:00:00-22:30:00\r\nCh=005\r\nRepeat=5\r\nNews")},
        {"empty comment", ExampleWith(6, QString()), example},
        {"long comment is cut to 18 bytes", ExampleWith(6, twenty), example + twenty.left(9)},
        {"system 0", ExampleWith(1, QStringLiteral("0")),
         QStringLiteral("0:地上\r\n01/31\r\n－－－－－金－\r\n21:00:00-22:30:00\r\nCh=012\r\nRepeat=5\r\nNews")},
        {"system with a leading zero", ExampleWith(1, QStringLiteral("02")),
         QStringLiteral("0") + example + QStringLiteral("News")},
    };
    for (const Acceptance& c : cases) {
        // A fresh schedule for each case, so an earlier registration cannot fill slots or cause an
        // overlap.
        schedule = Schedule(3, 4);
        schedule.system(0).systemName = QStringLiteral("地上");
        schedule.system(2).systemName = QStringLiteral("BS");
        EXPECT_EQ(process(c.body), QStringLiteral("予約完了\r\n\r\n") + c.summary) << c.name;
    }
}

// A start of 930 is 09:30 and an end of 0100 is 01:00; an end that is not after the start falls on
// the next day, 2024-02-03. A count of "0100" is stored as endless.
TEST_F(ReservationMailTest, StoredFieldsFollowTheMail)
{
    QString twenty;
    for (int i = 0; i < 20; ++i) {
        twenty += QChar(u'あ' + i);
    }
    std::vector<QString> lines = kExample;
    lines[2] = QStringLiteral("20240131");
    lines[4] = QStringLiteral("930");
    lines[5] = QStringLiteral("0100");
    lines[6] = twenty;
    lines[8] = QStringLiteral("0100");
    ASSERT_TRUE(process(Body(lines)).startsWith(QStringLiteral("予約完了")));

    const Reservation& r = schedule.at(2, 1);
    EXPECT_EQ(r.startTime, TimeCode::fromParts(2024, 2, 2, 9, 30, 0));
    // An end not after the start is on the next day.
    EXPECT_EQ(r.endTime, TimeCode::fromParts(2024, 2, 3, 1, 0, 0));
    EXPECT_EQ(r.remaining, kEndlessCount);
    EXPECT_EQ(r.comment, twenty.left(9));
}

TEST_F(ReservationMailTest, LeapDayIsRefusedWhenItsYearHasNone)
{
    // In 2025, 02/29 does not exist; it is after 01/10, so it stays in 2025 and is refused.
    clock.set(TimeCode::fromParts(2025, 1, 10, 12, 0, 0));
    const QString body = ExampleWith(2, QStringLiteral("0229"));
    EXPECT_TRUE(process(body).startsWith(QStringLiteral("NG\r\n開始日の指定")));
}

TEST_F(ReservationMailTest, DateEarlierInTheYearFallsInTheNextYear)
{
    // 01/05 is before today (01/10), so it means 2025-01-05, and the mask moves the start to
    // Friday.
    ASSERT_TRUE(process(ExampleWith(2, QStringLiteral("0105"))).startsWith(QStringLiteral("予約完了")));
    // 2025-01-05 is a Sunday; the first Friday from it is 2025-01-10.
    EXPECT_EQ(schedule.at(2, 1).startTime, TimeCode::fromParts(2025, 1, 10, 21, 0, 0));
}

TEST_F(ReservationMailTest, OverlapIsRefusedWithAReportOfWhatItOverlaps)
{
    // Drama, 21:30 to 22:00 on the first Friday, lies inside the new 21:00 to 22:30.
    store(2, TimeCode::fromParts(2024, 2, 2, 21, 30, 0), TimeCode::fromParts(2024, 2, 2, 22, 0, 0), 6, 3,
          QStringLiteral("Drama"));
    // This one starts at 22:30 on a later Friday, exactly where the new one ends; with the 30
    // overrun seconds set next, the new one's fire end becomes 22:30:30 and it overlaps.
    store(2, TimeCode::fromParts(2024, 2, 9, 22, 30, 0), TimeCode::fromParts(2024, 2, 9, 23, 0, 0), 6, 100, QString());
    schedule.system(2).overrunSeconds = 30;
    // A reservation of another system without shared groups is never compared.
    store(1, TimeCode::fromParts(2024, 2, 2, 21, 0, 0), TimeCode::fromParts(2024, 2, 2, 22, 0, 0), 6, 3,
          QStringLiteral("Other"));
    const Schedule before = schedule;
    const QString body = Body(kExample);

    // The report follows the body. Each overlapping reservation adds an empty line, then its
    // system, full date, weekdays and times, an optional line, its repeat count (EL for the count
    // of 100) and its comment.
    EXPECT_EQ(process(body), QStringLiteral("NG\r\n予約重複\r\n") + body +
                                 QStringLiteral("\r\n"
                                                "\r\n2:BS\r\n2024/02/02\r\n－－－－－金－\r\n21:30:00-22:00:00\r\n"
                                                "Repeat=3\r\nDrama\r\n"
                                                "\r\n2:BS\r\n2024/02/09\r\n－－－－－金－\r\n22:30:00-23:00:00\r\n"
                                                "F/O\r\nRepeat=EL\r\n"));
    EXPECT_EQ(saves, 0);
    for (int j = 1; j <= 4; ++j) {
        EXPECT_EQ(schedule.at(2, j), before.at(2, j));
    }
}

TEST_F(ReservationMailTest, GroupMembersAreCompared)
{
    // A shared bit in the group masks makes systems 1 and 2 compare their reservations.
    schedule.system(1).groupMask = 1;
    schedule.system(2).groupMask = 1;
    store(1, TimeCode::fromParts(2024, 2, 2, 21, 0, 0), TimeCode::fromParts(2024, 2, 2, 22, 0, 0), 6, 3,
          QStringLiteral("Other"));
    EXPECT_TRUE(process(Body(kExample)).contains(QStringLiteral("\r\n1:CS\r\n2024/02/02\r\n")));
}

TEST_F(ReservationMailTest, OverlapCheckStartsAtTheFirstSelectedDay)
{
    // On the start date itself (a Wednesday) at the same hours: not a day the new one runs.
    store(2, TimeCode::fromParts(2024, 1, 31, 21, 0, 0), TimeCode::fromParts(2024, 1, 31, 22, 30, 0), 4, 1, QString());
    EXPECT_TRUE(process(Body(kExample)).startsWith(QStringLiteral("予約完了")));
}

TEST_F(ReservationMailTest, NoCheckMarkerRegistersDespiteAnOverlap)
{
    store(2, TimeCode::fromParts(2024, 2, 2, 21, 30, 0), TimeCode::fromParts(2024, 2, 2, 22, 0, 0), 6, 3,
          QStringLiteral("Drama"));
    // The 9990 marker registers despite the overlap, and the existing reservation moves to slot 2.
    EXPECT_TRUE(process(ExampleWith(0, QStringLiteral("9990"))).startsWith(QStringLiteral("予約完了")));
    EXPECT_EQ(schedule.at(2, 1).comment, QStringLiteral("News"));
    EXPECT_EQ(schedule.at(2, 2).comment, QStringLiteral("Drama"));
}

} // namespace
} // namespace quillan
