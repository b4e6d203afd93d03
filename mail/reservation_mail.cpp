/*
 * Handles one reservation mail against the live schedule. The clock's time goes into the schedule,
 * ReadReservationMail checks the body, and a refusal goes straight back as text. When the marker
 * asks for it, a candidate built from the mail's first occurrence is compared with the other
 * reservations. Otherwise, or when nothing overlaps, the stored form goes into slot 1 of its
 * system after MakeRoomAtTop and is then settled.
 */
#include "reservation_mail.h"

#include "reservation_mail_fields.h"
#include "reservation_mail_texts.h"

#include "core/clock.h"
#include "core/log.h"
#include "core/schedule.h"
#include "scheduler/overlap_check.h"

namespace quillan {
namespace {

void SetWeekdays(Reservation& r, const QString& mask)
{
    for (std::size_t i = 0; i < r.weekdays.size(); ++i) {
        // One mask character is read per weekday entry; ReadReservationMail pads the mask to at
        // least seven characters.
        r.weekdays[i] = mask.at(static_cast<qsizetype>(i)) == u'1' ? 1 : 0;
    }
}

// The occurrence the mail asks for on the given day, the end on the next day when it does
// not come after the start.
void PlaceOn(Reservation& r, DateCode day, const MailReservation& m)
{
    r.startTime = TimeCode::compose(day, m.startTime);
    // An end that is not after the start falls on the next day: 230000 to 010000 ends at one in
    // the morning of the following day, and equal times span a whole day.
    r.endTime = TimeCode::compose(m.startTime < m.endTime ? day : AddDays(day, 1), m.endTime);
}

Reservation Stored(const MailReservation& m)
{
    Reservation r;
    SetWeekdays(r, m.weekdayMask);
    r.remaining = static_cast<std::int16_t>(m.count);
    r.channel = static_cast<std::int16_t>(m.channel.toInt());
    r.comment = m.comment;
    r.startTime = TimeCode::compose(m.date, m.startTime);
    r.endTime = TimeCode::compose(m.date, m.endTime);
    return r;
}

// The new reservation's first occurrence as the overlap walk compares it: the first selected
// weekday from the start date on, with the system's flying and overrun seconds around it.
Reservation Candidate(const MailReservation& m, const Schedule& schedule)
{
    Reservation r = Stored(m);
    DateCode day = m.date;
    // The walk takes at most seven steps: a Wednesday start with only Friday selected moves two
    // days on.
    for (int i = 0; i < 7 && !r.runsOnWeekday(WeekdayOf(day)); ++i) {
        day = AddDays(day, 1);
    }
    PlaceOn(r, day, m);
    const SystemEntry& system = schedule.system(m.system);
    // The fire window widens the occurrence by the system's flying seconds before it and its
    // overrun seconds after it.
    r.fireStart = SubtractSeconds(r.startTime, system.flyingSeconds);
    r.fireEnd = AddSeconds(r.endTime, system.overrunSeconds);
    return r;
}

} // namespace

QString ProcessReservationMail(const QString& body, Schedule& schedule, const Clock& clock,
                               const SettleActions& actions)
{
    schedule.now = clock.now();
    const std::variant<MailReservation, QString> read = ReadReservationMail(body, schedule, schedule.now);
    if (const QString* reason = std::get_if<QString>(&read)) {
        qCInfo(lcMail) << "reservation mail refused:" << *reason;
        return RefusalText(*reason, body);
    }
    const MailReservation& m = std::get<MailReservation>(read);
    if (m.checkOverlap) {
        const std::vector<OverlapFinding> findings = CheckOverlapOfNew(schedule, m.system, Candidate(m, schedule));
        if (!findings.empty()) {
            qCInfo(lcMail, "reservation mail refused: it overlaps %zu reservations", findings.size());
            return RefusalText(QStringLiteral("予約重複"), body) + QStringLiteral("\r\n") +
                   OverlapReport(findings, schedule);
        }
    }

    MakeRoomAtTop(schedule, m.system);
    schedule.at(m.system, 1) = Stored(m);
    schedule.selectedSystem = m.system;
    SettleActions settle = actions;
    // Overlaps were already checked above, or skipped for a "9990" mail, so the copy passed on
    // carries no check.
    settle.checkOverlap = nullptr;
    SettleReservation(schedule, m.system, 1, settle);
    qCInfo(lcMail, "reservation mail registered for system %d", m.system);
    return AcceptanceText(m, schedule);
}

} // namespace quillan
