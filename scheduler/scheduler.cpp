#include "scheduler.h"

#include "core/clock.h"
#include "list_lines.h"
#include "macro_runner.h"
#include "next_occurrence.h"
#include "scheduler_host.h"

#include <vector>

namespace quillan {
namespace {

constexpr int kSendEverySeconds = 60; // the counter runs 0..60, so a send every 61 seconds
constexpr int kPollLookAheadMinutes = 2;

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

// A running reservation that was emptied, or whose occurrence now lies in the future, must
// end at once, whatever else is due.
bool MustEndAtOnce(const Reservation& r, TimeCode now)
{
    return now < r.fireStart || r.remaining <= 0;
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
            const Reservation& r = schedule.at(system, slot);
            if (r.running != 1) {
                continue;
            }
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
                     ScheduledMail* mail)
    : m_schedule(schedule), m_clock(clock), m_runner(runner), m_host(host), m_mail(mail)
{}

void Scheduler::tick()
{
    const TimeCode reading = m_clock.now();
    if (reading == m_lastTick) {
        return;
    }
    m_lastTick = reading;
    // A mail poll lets events through while it waits; its ticks must not start a pass.
    if (m_pollCounter == -1) {
        return;
    }
    SchedulerStep();
    paceMail();
}

void Scheduler::SchedulerStep()
{
    m_host.stopTimers();
    // One reading serves the whole pass, however long a macro takes.
    const TimeCode now = m_clock.now();
    m_schedule.now = now;
    startStep(now);
    endStep(now);
    if (CatchUpReservations(m_schedule)) {
        m_host.reservationListChanged();
    }
    m_host.startTimers();
}

void Scheduler::startStep(TimeCode now)
{
    const SlotRef best = EarliestStartCandidate(m_schedule);
    if (!best.found()) {
        return;
    }
    // Only the earliest candidate is tested: when it is not yet due, or its window has passed,
    // nothing starts in this pass.
    const Reservation& candidate = m_schedule.at(best.system, best.slot);
    if (now < candidate.fireStart || now >= candidate.fireEnd) {
        return;
    }
    runMacro(best.system, best.slot, MacroKind::Start, now);
    m_schedule.at(best.system, best.slot).running = 1;
    AppendHistory(m_schedule, QStringLiteral("開始"), m_host.mainWindowShown());
    bookkeeping();
}

void Scheduler::endStep(TimeCode now)
{
    const SlotRef best = ReservationToEnd(m_schedule, now);
    if (!best.found()) {
        return;
    }
    runMacro(best.system, best.slot, MacroKind::End, now);
    Reservation& r = m_schedule.at(best.system, best.slot);
    r.remaining = RemainingAfterEnd(r.remaining);
    r.running = 0;
    AppendHistory(m_schedule, QStringLiteral("終了"), m_host.mainWindowShown());
    bookkeeping();
}

void Scheduler::runMacro(int system, int slot, MacroKind kind, TimeCode now)
{
    m_schedule.currentReservation = slot;
    m_schedule.currentSystem = system;
    m_host.stopTimers();
    m_schedule.currentMacroKind = kind;
    m_runner.runMacro();
    // The rest of the pass, its history lines included, speaks of the second the macro was
    // decided in, whatever the macro did to the shared time.
    m_schedule.now = now;
}

void Scheduler::bookkeeping()
{
    m_host.saveHistory();
    CompactReservations(m_schedule);
    m_host.reservationListChanged();
    m_host.saveSchedule();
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
    m_pollCounter = -1;
    if (m_mail->sendPendingMail()) {
        m_mail->pollMailbox();
    }
    m_pollCounter = 0;
}

} // namespace quillan
