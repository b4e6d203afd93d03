/*
 * Parses and validates the reservation block of a mail body. SplitLines finds the marker, takes
 * the overlap setting from whichever marker comes first, and cuts the next eight CR LF lines into
 * fields, trimming spaces and filling in the defaults of optional lines. ReadReservationMail then
 * converts each field in line order and returns the first refusal text it meets; last, it refuses
 * a system whose last slot is taken. The reason texts and the defaults are tables indexed in Line
 * order, so the enum, kMissingReasons and kDefaults must stay in step.
 */
#include "reservation_mail_fields.h"

#include "core/schedule.h"
#include "core/start_date_rules.h"
#include "core/text_fit.h"

#include <array>
#include <optional>

namespace quillan {
namespace {

constexpr int kLineCount = 8;
constexpr int kCommentBytes = 18;
constexpr int kWeekdayCount = 7;

const QString kCrLf = QStringLiteral("\r\n");

enum Line
{
    SystemLine,
    DateLine,
    WeekdayLine,
    StartLine,
    EndLine,
    CommentLine,
    ChannelLine,
    CountLine,
};

// Why a line is missing: it is empty, or its text runs to the end of the body.
const std::array<QString, kLineCount> kMissingReasons = {
    QStringLiteral("システムの指定が無い"),   QStringLiteral("開始日の指定が無い"),
    QStringLiteral("曜日の指定が無い"),       QStringLiteral("開始時間の指定が無い"),
    QStringLiteral("終了時間の指定が無い"),   QStringLiteral("コメントの指定が無い"),
    QStringLiteral("チャンネルの指定が無い"), QStringLiteral("動作回数の指定が無い"),
};

// What an empty line means; nothing for the lines that must be given.
const std::array<std::optional<QString>, kLineCount> kDefaults = {
    std::nullopt, QString(), QStringLiteral("0"),   std::nullopt,
    std::nullopt, QString(), QStringLiteral("000"), std::nullopt,
};

struct TimeReasons
{
    QString notDigits;
    QString badLength;
    QString badValue;
};

const TimeReasons kStartReasons{QStringLiteral("開始時間の指定に半角数字以外の文字が含まれている"),
                                QStringLiteral("開始時間指定の文字数が不正"),
                                QStringLiteral("開始時間指定の数値が不正")};
const TimeReasons kEndReasons{QStringLiteral("終了時間の指定に半角数字以外の文字が含まれている"),
                              QStringLiteral("終了時間指定の文字数が不正"), QStringLiteral("終了時間指定の数値が不正")};

struct Marked
{
    bool checkOverlap = true;
    std::array<QString, kLineCount> fields;
};

// Only the ASCII space is removed; tabs and full-width spaces stay in the field.
QString TrimSpaces(const QString& text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first] == u' ') {
        ++first;
    }
    while (last > first && text[last - 1] == u' ') {
        --last;
    }
    return text.mid(first, last - first);
}

// Only the half-width digits; an empty text passes.
bool AllDigits(const QString& text)
{
    for (const QChar c : text) {
        if (c < u'0' || c > u'9') {
            return false;
        }
    }
    return true;
}

// The value of a text of digits, held at `ceiling` + 1 once it grows past the ceiling;
// nothing when the text holds anything but digits.
std::optional<int> DigitValue(const QString& text, int ceiling)
{
    if (!AllDigits(text)) {
        return std::nullopt;
    }
    int value = 0;
    for (const QChar c : text) {
        // Stopping at the ceiling keeps long digit strings from overflowing: with a ceiling of
        // 100, "12345" stops at 123 and gives 101.
        value = value * 10 + (c.unicode() - u'0');
        if (value > ceiling) {
            return ceiling + 1;
        }
    }
    return value;
}

// The marker is the first "9999" or "9990" directly followed by CR LF.
std::variant<Marked, QString> SplitLines(const QString& body)
{
    const qsizetype withCheck = body.indexOf(QStringLiteral("9999") + kCrLf);
    const qsizetype withoutCheck = body.indexOf(QStringLiteral("9990") + kCrLf);
    if (withCheck < 0 && withoutCheck < 0) {
        return QStringLiteral("ヘッダが無い");
    }
    Marked marked;
    // With both markers present the earlier one wins: "9999" means check for overlaps, "9990"
    // means skip the check.
    marked.checkOverlap = withoutCheck < 0 || (withCheck >= 0 && withCheck < withoutCheck);
    // Six skips the four marker digits and the CR LF after them.
    qsizetype pos = (marked.checkOverlap ? withCheck : withoutCheck) + 6;
    for (int line = 0; line < kLineCount; ++line) {
        QString& field = marked.fields[static_cast<std::size_t>(line)];
        const std::optional<QString>& fallback = kDefaults[static_cast<std::size_t>(line)];
        if (pos >= body.size()) {
            // The body ended before the line: the field is empty and the checks decide.
            field = fallback.value_or(QString());
            continue;
        }
        const qsizetype end = body.indexOf(kCrLf, pos);
        // Only the count line, the last one, may end at the end of the body without a CR LF.
        if (end < 0 && line != CountLine) {
            return kMissingReasons[static_cast<std::size_t>(line)];
        }
        const qsizetype lineEnd = end < 0 ? body.size() : end;
        field = TrimSpaces(body.mid(pos, lineEnd - pos));
        // This steps past the CR LF; when the count line ran to the end, the position lies beyond
        // the body, but no line follows.
        pos = lineEnd + 2;
        if (field.isEmpty()) {
            if (!fallback) {
                return kMissingReasons[static_cast<std::size_t>(line)];
            }
            field = *fallback;
        }
    }
    return marked;
}

// hmm, hhmm, hmmss or hhmmss as hhmmss.
std::variant<int, QString> ReadTime(const QString& text, const TimeReasons& reasons)
{
    if (!AllDigits(text)) {
        return reasons.notDigits;
    }
    if (text.size() < 3 || text.size() > 6) {
        return reasons.badLength;
    }
    QString six = text;
    // "930" becomes "0930" and then "093000", returned as 93000; "12345" becomes "012345", read as
    // 01:23:45.
    if (text.size() == 3 || text.size() == 5) {
        six.prepend(u'0');
    }
    if (six.size() == 4) {
        six.append(QStringLiteral("00"));
    }
    const int hours = six.left(2).toInt();
    const int minutes = six.mid(2, 2).toInt();
    const int seconds = six.right(2).toInt();
    if (hours > 23 || minutes > 59 || seconds > 59) {
        return reasons.badValue;
    }
    return six.toInt();
}

QString WeekdayMaskOf(DateCode date)
{
    QString mask(kWeekdayCount, u'0');
    // WeekdayOf counts from 1, so its value minus one is the mask index, with Sunday first.
    mask[WeekdayOf(date) - 1] = u'1';
    return mask;
}

} // namespace

std::variant<MailReservation, QString> ReadReservationMail(const QString& body, const Schedule& schedule, TimeCode now)
{
    std::variant<Marked, QString> split = SplitLines(body);
    if (const QString* reason = std::get_if<QString>(&split)) {
        return *reason;
    }
    const Marked& marked = std::get<Marked>(split);
    const auto field = [&marked](Line line) { return marked.fields[static_cast<std::size_t>(line)]; };

    MailReservation r;
    r.checkOverlap = marked.checkOverlap;
    r.systemText = field(SystemLine);
    // A value past systemMax comes back as systemMax + 1 and is refused with the same text as
    // non-digits.
    const std::optional<int> system = DigitValue(r.systemText, schedule.systemMax());
    if (!system || *system > schedule.systemMax()) {
        return QStringLiteral("システムの指定が半角数字ではないか、範囲外");
    }
    r.system = *system;

    // Only the last four characters count, zero-filled on the left: "123" reads as January 23, and
    // an empty line becomes "0000", which means today's month and day.
    QString monthDay = field(DateLine).rightJustified(4, u'0').right(4);
    if (monthDay == QStringLiteral("0000")) {
        monthDay = QStringLiteral("%1%2")
                       .arg(now.date().month(), 2, 10, QChar(u'0'))
                       .arg(now.date().day(), 2, 10, QChar(u'0'));
    }
    const int month = monthDay.left(2).toInt();
    const int day = monthDay.right(2).toInt();
    const int year = NextYearForDate(now, month, day);
    // Non-digits read as 0 through toInt and fail the ranges anyway; the day is checked against
    // its month in the year NextYearForDate picked, so February 29 passes only when that year has
    // one.
    if (!AllDigits(monthDay) || month < 1 || month > 12 || day < 1 || day > LastDayOfMonth(month, year)) {
        return QStringLiteral("開始日の指定に半角数字以外の文字が含まれているか、存在しない日付");
    }
    r.date = DateCode::fromParts(year, month, day);

    r.weekdayMask = field(WeekdayLine);
    // "0" is also the empty line's default, so a mail that gives no weekdays gets the start date's
    // own weekday.
    if (r.weekdayMask == QStringLiteral("0") || r.weekdayMask == QStringLiteral("0000000")) {
        r.weekdayMask = WeekdayMaskOf(r.date);
    }
    // Digits that select no weekday would leave nothing to store and no first day to compare.
    if (!AllDigits(r.weekdayMask) || !r.weekdayMask.left(kWeekdayCount).contains(u'1')) {
        return QStringLiteral("曜日の指定に半角数字以外の文字が含まれている");
    }
    // "0000011" stays as it is; "1" becomes "1000000", Sunday only; characters past the seventh
    // are kept.
    r.weekdayMask = r.weekdayMask.leftJustified(kWeekdayCount, u'0');

    const std::variant<int, QString> start = ReadTime(field(StartLine), kStartReasons);
    if (const QString* reason = std::get_if<QString>(&start)) {
        return *reason;
    }
    r.startTime = std::get<int>(start);
    const std::variant<int, QString> end = ReadTime(field(EndLine), kEndReasons);
    if (const QString* reason = std::get_if<QString>(&end)) {
        return *reason;
    }
    r.endTime = std::get<int>(end);

    r.comment = FitBytes(field(CommentLine), kCommentBytes);

    r.channel = field(ChannelLine);
    // Up to three digits are allowed, and the empty default is already "000"; "5" becomes "005".
    if (r.channel.size() >= 4 || !AllDigits(r.channel)) {
        return QStringLiteral("チャンネル指定に半角数字以外の文字が含まれているか３桁超");
    }
    r.channel = r.channel.rightJustified(3, u'0');

    r.countText = field(CountLine);
    const std::optional<int> count = DigitValue(r.countText, kEndlessCount);
    // The count line has no default, so it must give a number from 1 up to kEndlessCount; a long
    // number comes back as kEndlessCount + 1 and is refused.
    if (!count || *count < 1 || *count > kEndlessCount) {
        return QStringLiteral("動作回数の指定に半角数字以外の文字が含まれているか指定回数が不正");
    }
    r.count = *count;

    // The system's last slot must be free, because storing an accepted reservation makes room at
    // the top of its system.
    if (!schedule.at(r.system, schedule.reservationMax()).isEmpty()) {
        return QStringLiteral("指定のシステムは予約が満杯");
    }
    return r;
}

} // namespace quillan
