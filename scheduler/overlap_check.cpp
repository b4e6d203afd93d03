#include "overlap_check.h"

#include "core/schedule.h"

namespace quillan {
namespace {

// The cycle mark: which side has advanced so far, or the weekday at which the second side
// first advanced; the walk ends when an advance starts from that weekday again.
constexpr int kNothingAdvanced = 0;
constexpr int kOnlyOtherAdvanced = -1;
constexpr int kOnlySubjectAdvanced = -2;

// Every walk of consistent reservations ends by the mark or by a count within a few hundred
// advances; a stored start date that lies on no selected weekday can keep the mark from ever
// closing, so the walk is cut off here instead of hanging the program.
constexpr int kMaxAdvances = 512;

struct Occurrence
{
    const Reservation* reservation = nullptr;
    const SystemEntry* system = nullptr;
    TimeCode start;
    TimeCode end;
    TimeCode fireStart;
    TimeCode fireEnd;
    int count = 0;   // occurrences left, this one included; 100 = endless
    int weekday = 0; // of the start date, followed along rather than recomputed
};

Occurrence FirstOccurrence(const Reservation& r, const SystemEntry& system, int count)
{
    return Occurrence{&r,          &system,   r.startTime, r.endTime,
                      r.fireStart, r.fireEnd, count,       WeekdayOf(r.startTime.date())};
}

// Days from a date of the given weekday to the next selected weekday after it; 0 when none is.
int DaysToNextSelectedWeekday(const Reservation& r, int weekday)
{
    for (int days = 1; days <= 7; ++days) {
        if (r.runsOnWeekday((weekday - 1 + days) % 7 + 1)) {
            return days;
        }
    }
    return 0;
}

// Moves the occurrence to its next selected weekday. False when the walk is over: the occurrence
// was the last one, the pattern came round to the mark again, or it has no selected weekday.
bool Advance(Occurrence& o, OverlapKind windows, int& mark, int ownSideOnly, int otherSideOnly)
{
    if (o.count == 1) {
        return false;
    }
    const int weekday = o.weekday;
    if (mark == otherSideOnly) {
        mark = weekday;
    } else {
        if (weekday == mark) {
            return false;
        }
        if (mark == kNothingAdvanced) {
            mark = ownSideOnly;
        }
    }
    const int days = DaysToNextSelectedWeekday(*o.reservation, weekday);
    if (days == 0) {
        return false;
    }
    const DateCode next = AddDays(o.start.date(), days);
    o.weekday = (weekday - 1 + days) % 7 + 1;
    const int startOfDay = o.start.timeOfDay();
    const int endOfDay = o.end.timeOfDay();
    o.start = TimeCode::compose(next, startOfDay);
    o.end = TimeCode::compose(startOfDay >= endOfDay ? AddDays(next, 1) : next, endOfDay);
    if (windows == OverlapKind::MacroWindow) {
        // Later occurrences fire by their recording window alone: "%tomorrow$" only shifted the stored one.
        o.fireStart = SubtractSeconds(o.start, o.system->flyingSeconds);
        o.fireEnd = AddSeconds(o.end, o.system->overrunSeconds);
    }
    if (o.count != kEndlessCount) {
        --o.count;
    }
    return true;
}

// Windows that only touch do not overlap.
bool WindowsOverlap(TimeCode s1, TimeCode e1, TimeCode s2, TimeCode e2)
{
    return (s1 >= s2 && e2 > s1) || (s1 <= s2 && e1 > s2);
}

// Walks both reservations forward, always advancing the one whose occurrence is over first
// (judged by the recording windows), until the compared windows overlap or the walk is over.
bool WalkFindsOverlap(Occurrence subject, Occurrence other, OverlapKind windows)
{
    int mark = kNothingAdvanced;
    for (int advances = 0; advances < kMaxAdvances; ++advances) {
        const bool overlap = windows == OverlapKind::Recording
                                 ? WindowsOverlap(subject.start, subject.end, other.start, other.end)
                                 : WindowsOverlap(subject.fireStart, subject.fireEnd, other.fireStart, other.fireEnd);
        if (overlap) {
            return true;
        }
        if (subject.start >= other.end) {
            if (!Advance(other, windows, mark, kOnlyOtherAdvanced, kOnlySubjectAdvanced)) {
                return false;
            }
        } else if (other.start >= subject.end) {
            if (!Advance(subject, windows, mark, kOnlySubjectAdvanced, kOnlyOtherAdvanced)) {
                return false;
            }
        } else {
            // The recording windows overlap where the macro windows do not ("%tomorrow$" moved
            // one of them a day away): neither side is over first, so there is nothing to advance.
            return false;
        }
    }
    return false;
}

bool SharesSystemOrGroup(const Schedule& schedule, int subjectSystem, int otherSystem)
{
    const std::int16_t mask = schedule.system(subjectSystem).groupMask;
    if (mask == 0) {
        return otherSystem == subjectSystem;
    }
    return (schedule.system(otherSystem).groupMask & mask) != 0;
}

// Occurrences left to compare. A running reservation whose stored occurrence is not the one
// running now (it was edited meanwhile) will still have the run in progress counted at its end.
int CountToCompare(const Reservation& r, TimeCode now)
{
    int count = r.remaining;
    const bool runInProgress = now >= r.fireStart && now < r.fireEnd;
    if (r.running != 0 && !runInProgress && count < kEndlessCount) {
        --count;
    }
    return count;
}

OverlapParty PartyOf(const Schedule& schedule, int system, int slot)
{
    return OverlapParty{system, slot, schedule.system(system).systemName, schedule.at(system, slot).comment};
}

// Compares the subject with every other reservation of its system or groups; `skippedSlot` of
// the subject's own system is the subject itself when it is in the tables (0 skips nothing).
std::vector<OverlapFinding> FindOverlaps(const Schedule& schedule, int system, int skippedSlot,
                                         const Reservation& subject, int count, const OverlapParty& subjectParty)
{
    std::vector<OverlapFinding> findings;
    if (count < 1) {
        return findings;
    }
    const Occurrence subjectFirst = FirstOccurrence(subject, schedule.system(system), count);
    for (int k = 0; k <= schedule.systemMax(); ++k) {
        if (!SharesSystemOrGroup(schedule, system, k)) {
            continue;
        }
        for (int j = 1; j <= schedule.reservationMax(); ++j) {
            const Reservation& other = schedule.at(k, j);
            if (other.remaining <= 0 || (k == system && j == skippedSlot)) {
                continue;
            }
            const Occurrence otherFirst = FirstOccurrence(other, schedule.system(k), other.remaining);
            for (OverlapKind kind : {OverlapKind::Recording, OverlapKind::MacroWindow}) {
                if (WalkFindsOverlap(subjectFirst, otherFirst, kind)) {
                    findings.push_back(OverlapFinding{kind, subjectParty, PartyOf(schedule, k, j)});
                    break;
                }
            }
        }
    }
    return findings;
}

} // namespace

std::vector<OverlapFinding> CheckOverlap(const Schedule& schedule, int system, int slot)
{
    const Reservation& subject = schedule.at(system, slot);
    return FindOverlaps(schedule, system, slot, subject, CountToCompare(subject, schedule.now),
                        PartyOf(schedule, system, slot));
}

std::vector<OverlapFinding> CheckOverlapOfNew(const Schedule& schedule, int system, const Reservation& candidate)
{
    const OverlapParty party{system, 0, schedule.system(system).systemName, candidate.comment};
    return FindOverlaps(schedule, system, 0, candidate, candidate.remaining, party);
}

} // namespace quillan
