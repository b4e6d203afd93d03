/*
 * Writes the reply texts for reservation mails: the acceptance summary built from the checked
 * MailReservation, the refusal with its reason and the original body, the date line, and one entry
 * per overlap. Each overlap entry is read back from the schedule slot that its finding names.
 * Times are kept as hhmmss integers and printed through ClockText, and weekday masks are drawn by
 * WeekdayLine from any per-day predicate.
 */
#include "reservation_mail_texts.h"

#include "reservation_mail_fields.h"

#include "core/schedule.h"
#include "core/text_fit.h"

#include <QStringList>

namespace quillan {
namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kUnselectedDay = QStringLiteral("－");

QString TwoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QChar(u'0'));
}

// hhmmss as hh:mm:ss.
QString ClockText(int timeOfDay)
{
    // 93000 prints as "09:30:00": the hours come from the ten-thousands, the minutes from the
    // hundreds and the seconds from the ones.
    return TwoDigits(timeOfDay / 10000) + u':' + TwoDigits(timeOfDay / 100 % 100) + u':' + TwoDigits(timeOfDay % 100);
}

// Sunday first: the weekday's character where the day is selected, "－" elsewhere.
template <typename Selected> QString WeekdayLine(Selected selected)
{
    QString line;
    for (int weekday = 1; weekday <= 7; ++weekday) {
        line += selected(weekday) ? WeekdayChar(weekday) : kUnselectedDay;
    }
    return line;
}

QString RepeatText(const QString& count)
{
    return QStringLiteral("Repeat=") + count;
}

QString EntryFor(const OverlapFinding& finding, const Schedule& schedule)
{
    // The entry shows the stored reservation as it is now, found by the system and slot in the
    // finding.
    const Reservation& r = schedule.at(finding.other.system, finding.other.slot);
    const DateCode date = r.startTime.date();
    QString entry = kCrLf + QString::number(finding.other.system) + u':' + finding.other.systemName + kCrLf;
    entry += QString::number(date.year()) + u'/' + TwoDigits(date.month()) + u'/' + TwoDigits(date.day()) + kCrLf;
    entry += WeekdayLine([&r](int weekday) { return r.runsOnWeekday(weekday); }) + kCrLf;
    entry += ClockText(r.startTime.timeOfDay()) + u'-' + ClockText(r.endTime.timeOfDay()) + kCrLf;
    // An overlap of the macro-window kind gets an extra F/O line.
    if (finding.kind == OverlapKind::MacroWindow) {
        entry += QStringLiteral("F/O") + kCrLf;
    }
    // An endless count prints as EL, and any other count as its remaining number.
    entry += RepeatText(r.remaining == kEndlessCount ? QStringLiteral("EL") : QString::number(r.remaining)) + kCrLf;
    if (!r.comment.isEmpty()) {
        entry += r.comment + kCrLf;
    }
    return entry;
}

} // namespace

QString AcceptanceText(const MailReservation& reservation, const Schedule& schedule)
{
    const QString& mask = reservation.weekdayMask;
    // The comment line is always present, as an empty last line when the reservation has no
    // comment; a count typed as "100" shows as EL.
    const QStringList lines{
        reservation.systemText + u':' + schedule.system(reservation.system).systemName,
        TwoDigits(reservation.date.month()) + u'/' + TwoDigits(reservation.date.day()),
        WeekdayLine([&mask](int weekday) { return mask.at(weekday - 1) == u'1'; }),
        ClockText(reservation.startTime) + u'-' + ClockText(reservation.endTime),
        QStringLiteral("Ch=") + reservation.channel,
        RepeatText(reservation.countText == QStringLiteral("100") ? QStringLiteral("EL") : reservation.countText),
        reservation.comment,
    };
    return QStringLiteral("予約完了") + kCrLf + kCrLf + lines.join(kCrLf);
}

QString ReplyDateLine(TimeCode now)
{
    const DateCode date = now.date();
    // The year is zero-filled to four digits, and a space separates the date from the clock time.
    return QStringLiteral("%1-%2-%3 ")
               .arg(date.year(), 4, 10, QChar(u'0'))
               .arg(TwoDigits(date.month()), TwoDigits(date.day())) +
           ClockText(now.timeOfDay());
}

QString RefusalText(const QString& reason, const QString& body)
{
    return QStringLiteral("NG") + kCrLf + reason + kCrLf + body;
}

QString OverlapReport(const std::vector<OverlapFinding>& findings, const Schedule& schedule)
{
    QString report;
    for (const OverlapFinding& finding : findings) {
        report += EntryFor(finding, schedule);
    }
    return report;
}

} // namespace quillan
