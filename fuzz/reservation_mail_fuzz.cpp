// Feeds arbitrary text to the reservation mail as its body. Besides the sanitizers' checks it
// holds the processing to its promises: every answer is an acceptance or a refusal that quotes
// the body, a refusal leaves the tables as they were, and an acceptance leaves them compacted
// with at most one more reservation. The first byte picks the clock's day, so leap days and dates
// before and after today are reached.
#include "core/clock.h"
#include "core/schedule.h"
#include "mail/reservation_mail.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

using namespace quillan;

void Require(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

class FixedClock final : public Clock
{
public:
    explicit FixedClock(TimeCode now) : m_now(now) {}
    TimeCode now() const override { return m_now; }
    std::int64_t monotonicMs() const override { return 0; }

private:
    TimeCode m_now;
};

// Two systems share a group; system 1 is full, so a mail for it is always refused.
Schedule MakeSchedule(TimeCode now)
{
    Schedule schedule(3, 3);
    schedule.now = now;
    schedule.system(1).groupMask = 1;
    schedule.system(2).groupMask = 1;
    schedule.system(2).overrunSeconds = 60;
    for (int slot = 1; slot <= 3; ++slot) {
        Reservation& r = schedule.at(1, slot);
        const DateCode day = AddDays(now.date(), slot);
        r.startTime = TimeCode::compose(day, 210000);
        r.endTime = TimeCode::compose(day, 220000);
        r.fireStart = r.startTime;
        r.fireEnd = r.endTime;
        r.weekdays[static_cast<std::size_t>(WeekdayOf(day) - 1)] = 1;
        r.remaining = slot == 3 ? kEndlessCount : 2;
    }
    return schedule;
}

int Reservations(const Schedule& schedule)
{
    int count = 0;
    for (int system = 0; system <= schedule.systemMax(); ++system) {
        for (int slot = 1; slot <= schedule.reservationMax(); ++slot) {
            count += schedule.at(system, slot).isEmpty() ? 0 : 1;
        }
    }
    return count;
}

bool SameTables(const Schedule& a, const Schedule& b)
{
    for (int system = 0; system <= a.systemMax(); ++system) {
        for (int slot = 0; slot <= a.reservationMax(); ++slot) {
            if (!(a.at(system, slot) == b.at(system, slot))) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    // A day of 2023 or 2024 (a leap year), at 12:00.
    const TimeCode now = TimeCode::compose(AddDays(DateCode::fromParts(2023, 12, 1), data[0] * 3), 120000);
    const QString body = QString::fromUtf8(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    Schedule schedule = MakeSchedule(now);
    const Schedule before = schedule;
    int saves = 0;
    SettleActions actions;
    actions.saveSchedule = [&saves] { ++saves; };

    const QString result = ProcessReservationMail(body, schedule, FixedClock(now), actions);

    if (result.startsWith(QStringLiteral("NG\r\n"))) {
        Require(result.contains(body));
        Require(saves == 0);
        Require(SameTables(schedule, before));
        return 0;
    }
    Require(result.startsWith(QStringLiteral("予約完了\r\n\r\n")));
    Require(saves == 1);
    // One more, unless its only occurrence was already over and the catch-up emptied it.
    Require(Reservations(schedule) - Reservations(before) == 1 || Reservations(schedule) == Reservations(before));
    for (int system = 0; system <= schedule.systemMax(); ++system) {
        bool seenEmpty = false;
        for (int slot = 1; slot <= schedule.reservationMax(); ++slot) {
            const Reservation& r = schedule.at(system, slot);
            seenEmpty = seenEmpty || r.isEmpty();
            Require(r.isEmpty() || !seenEmpty);
            Require(r.isEmpty() || (r.startTime < r.endTime && r.runsOnWeekday(WeekdayOf(r.startTime.date()))));
            Require(r.remaining >= 0 && r.remaining <= kEndlessCount);
        }
    }
    return 0;
}
