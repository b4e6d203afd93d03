#include "scheduler.h"

#include "history_log.h"
#include "next_occurrence.h"
#include "scheduler_host.h"

#include "core/clock.h"
#include "core/log.h"

#include <cstdlib>
#include <vector>

namespace quillan {
namespace {

constexpr int kSendEverySeconds = 60; // the counter runs 0..60, so a send every 61 seconds
constexpr int kPollLookAheadMinutes = 2;
// Ticks come several times a second, so the two clocks never drift this far apart on their own.
constexpr std::int64_t kClockStepSeconds = 2;

struct SlotRef
{
    int system = 0;
    int slot = 0; // 0: none found

    bool found() const { return slot != 0; }
};

// The idle reservation with the earliest fireStart; ties go to the first in scan order.
SlotRef EarliestStartCandidate(Schedule& schedule)
{
    // The scratch slot holds the sentinel, so the first candidate always compares smaller.
    schedule.at(0, 0).fireStart = kSentinelTime;
    TimeCode bestFireStart = schedule.at(0, 0).fireStart;
    const std::vector<bool> busy = BusySystems(schedule);
    SlotRef best;
    for (int system = 0; system <= schedule.systemMax(); ++system) {
        if (busy[static_cast<std::size_t>(system)]) {
            continue;
        }
        for (int slot = 1; slot <= schedule.reservationMax(); ++slot) {
            const Reservation& r = schedule.at(system, slot);
            if (r.remaining >= 1 && r.fireStart < bestFireStart) {
                best = {system, slot};
                bestFireStart = r.fireStart;
            }
        }
    }
    return best;
}

// A running reservation that was emptied, or whose data changed so that its occurrence now lies
// in the future, must end at once, whatever else is due. The wall clock stepping back before its
// start is no reason: it runs on to its end.
bool MustEndAtOnce(const Reservation& r, TimeCode now)
{
    const bool moved = r.startedFireStart.value != 0 && r.fireStart != r.startedFireStart;
    return r.remaining <= 0 || (now < r.fireStart && moved);
}

const char* KindName(MacroKind kind)
{
    return kind == MacroKind::Start ? "start" : "end";
}

const char* OutcomeName(MacroOutcome outcome)
{
    switch (outcome) {
    case MacroOutcome::Done:
        return "done";
    case MacroOutcome::Interrupted:
        return "interrupted";
    case MacroOutcome::Fatal:
        return "fatal";
    }
    return "?";
}

// Marks a slot's run as ongoing so a later change of its data can be told from the clock
// moving. A reservation loaded as running is taken as started with the fireStart it has now.
void PinStartedFireStart(Reservation& r)
{
    if (r.startedFireStart.value == 0) {
        r.startedFireStart = r.fireStart;
    }
}

// The running reservation to end in this pass: the earliest whose fireEnd has come, unless
// one must end at once.
SlotRef ReservationToEnd(Schedule& schedule, TimeCode now)
{
    // As in the start scan, the scratch slot's sentinel is the first "best".
    schedule.at(0, 0).fireEnd = kSentinelTime;
    TimeCode bestFireEnd = schedule.at(0, 0).fireEnd;
    SlotRef best;
    for (int system = 0; system <= schedule.systemMax(); ++system) {
        for (int slot = 1; slot <= schedule.reservationMax(); ++slot) {
            Reservation& r = schedule.at(system, slot);
            if (r.running != 1) {
                continue;
            }
            PinStartedFireStart(r);
            if (r.fireEnd < bestFireEnd && now >= r.fireEnd) {
                best = {system, slot};
                bestFireEnd = r.fireEnd;
            }
            if (MustEndAtOnce(r, now)) {
                return {system, slot};
            }
        }
    }
    return best;
}

// 1..99 counts down, endless stays, anything else is not a count and empties the slot.
std::int16_t RemainingAfterEnd(std::int16_t remaining)
{
    if (remaining >= 1 && remaining < kEndlessCount) {
        return static_cast<std::int16_t>(remaining - 1);
    }
    return remaining == kEndlessCount ? kEndlessCount : 0;
}

} // namespace

bool MailCheckAllowed(const Schedule& schedule, TimeCode now, int minutes)
{
    const TimeCode limit = AddMinutes(now, minutes);
    const std::vector<bool> busy = BusySystems(schedule);
    for (int system = 0; system <= schedule.systemMax(); ++system) {
        const bool idle = !busy[static_cast<std::size_t>(system)];
        for (int slot = 1; slot <= schedule.reservationMax(); ++slot) {
            const Reservation& r = schedule.at(system, slot);
            if (idle && r.remaining > 0 && r.fireStart < limit) {
                return false;
            }
            if (r.running == 1 && (r.fireEnd < limit || MustEndAtOnce(r, now))) {
                return false;
            }
        }
    }
    return true;
}

Scheduler::Scheduler(Schedule& schedule, const Clock& clock, MacroRunner& runner, SchedulerHost& host,
                     HistoryLog& history, ScheduledMail* mail)
    : m_schedule(schedule), m_clock(clock), m_runner(runner), m_host(host), m_history(history), m_mail(mail)
{}

std::optional<MacroOutcome> Scheduler::tick()
{
    // Macros, mail sends and polls let events through while they wait; a tick among those
    // events must not start a pass of its own. The second is not consumed, so its pass runs
    // once the work is over.
    if (m_busy) {
        return std::nullopt;
    }
    const TimeCode reading = m_clock.now();
    if (reading == m_lastTick) {
        return std::nullopt;
    }
    noticeClockStep(reading, m_clock.monotonicMs());
    m_busy = true;
    const std::optional<MacroOutcome> unfinished = SchedulerStep();
    if (!unfinished) {
        paceMail();
    }
    m_busy = false;
    return unfinished;
}

void Scheduler::noticeClockStep(TimeCode wall, std::int64_t monotonicMs)
{
    if (m_lastTick.value != 0) {
        const std::int64_t wallSeconds = SecondsBetween(m_lastTick, wall);
        const std::int64_t step = wallSeconds - (monotonicMs - m_lastTickMonotonicMs + 500) / 1000;
        if (std::abs(step) >= kClockStepSeconds) {
            qCInfo(lcScheduler, "the wall clock stepped by %lld s; running reservations run on to their end",
                   static_cast<long long>(step));
        }
    }
    m_lastTick = wall;
    m_lastTickMonotonicMs = monotonicMs;
}

std::optional<MacroOutcome> Scheduler::SchedulerStep()
{
    m_host.stopTimers();
    // One reading serves the whole pass, however long a macro takes.
    const TimeCode now = m_clock.now();
    m_schedule.now = now;
    if (const std::optional<MacroOutcome> unfinished = startStep(now)) {
        return unfinished;
    }
    if (const std::optional<MacroOutcome> unfinished = endStep(now)) {
        return unfinished;
    }
    if (CatchUpReservations(m_schedule)) {
        m_host.reservationListChanged();
    }
    m_host.startTimers();
    return std::nullopt;
}

std::optional<MacroOutcome> Scheduler::startStep(TimeCode now)
{
    const SlotRef best = EarliestStartCandidate(m_schedule);
    if (!best.found()) {
        return std::nullopt;
    }
    // Only the earliest candidate is tested: when it is not yet due, or its window has passed,
    // nothing starts in this pass.
    const Reservation& candidate = m_schedule.at(best.system, best.slot);
    if (now < candidate.fireStart || now >= candidate.fireEnd) {
        return std::nullopt;
    }
    const MacroOutcome outcome = runMacro(best.system, best.slot, MacroKind::Start, now);
    if (outcome != MacroOutcome::Done) {
        return outcome;
    }
    Reservation& started = m_schedule.at(best.system, best.slot);
    started.running = 1;
    started.startedFireStart = started.fireStart;
    m_history.append(QStringLiteral("開始"));
    bookkeeping();
    return std::nullopt;
}

std::optional<MacroOutcome> Scheduler::endStep(TimeCode now)
{
    const SlotRef best = ReservationToEnd(m_schedule, now);
    if (!best.found()) {
        return std::nullopt;
    }
    const MacroOutcome outcome = runMacro(best.system, best.slot, MacroKind::End, now);
    if (outcome != MacroOutcome::Done) {
        return outcome;
    }
    Reservation& r = m_schedule.at(best.system, best.slot);
    r.remaining = RemainingAfterEnd(r.remaining);
    r.running = 0;
    r.startedFireStart = TimeCode{};
    m_history.append(QStringLiteral("終了"));
    bookkeeping();
    return std::nullopt;
}

MacroOutcome Scheduler::runMacro(int system, int slot, MacroKind kind, TimeCode now)
{
    m_schedule.currentReservation = slot;
    m_schedule.currentSystem = system;
    m_host.stopTimers();
    m_schedule.currentMacroKind = kind;
    const MacroOutcome outcome = m_runner.run({system, slot, kind});
    // The rest of the pass, its history lines included, speaks of the second the macro was
    // decided in, whatever the macro did to the shared time.
    m_schedule.now = now;
    if (outcome != MacroOutcome::Done) {
        qCWarning(lcScheduler, "%s macro of system %d slot %d did not finish (%s); the pass stops there",
                  KindName(kind), system, slot, OutcomeName(outcome));
    }
    return outcome;
}

void Scheduler::bookkeeping()
{
    CompactReservations(m_schedule);
    m_host.reservationListChanged();
    // The schedule goes first: were the program killed between the two writes, a history that
    // says more than the schedule is harmless, a schedule that lags would fire a macro twice.
    m_host.saveSchedule();
    m_host.saveHistory();
}

void Scheduler::paceMail()
{
    if (m_mail == nullptr) {
        return;
    }
    if (m_sendCounter >= kSendEverySeconds) {
        m_sendCounter = 0;
        m_mail->sendPendingMail();
    } else {
        ++m_sendCounter;
    }

    if (!m_mail->pollEnabled()) {
        return;
    }
    if (m_pollCounter <= m_mail->pollIntervalSeconds()) {
        ++m_pollCounter;
        return;
    }
    // Not allowed now: the counter stays, so the test repeats every second until it is.
    if (!MailCheckAllowed(m_schedule, m_clock.now(), kPollLookAheadMinutes) || !m_mail->pollAllowedNow()) {
        return;
    }
    if (m_mail->sendPendingMail()) {
        m_mail->pollMailbox();
    }
    m_pollCounter = 0;
}

} // namespace quillan
