// Loads a schedule from a data folder holding the fuzz input as one or more of its files. The
// first byte chooses which files receive the rest of the input and the size of the tables.
// Besides the sanitizers' checks the loaded tables must keep their invariants.
#include "core/clock.h"
#include "core/data_folder.h"
#include "core/schedule.h"
#include "core/schedule_files.h"
#include "scheduler/schedule_loader.h"

#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

using namespace quillan;

// Pins both the current time and the monotonic count, so a load's handling of past and future
// dates is the same on every run of an input and a crash reproduces.
class FixedClock final : public Clock
{
public:
    TimeCode now() const override { return TimeCode{20240110200000}; }
    std::int64_t monotonicMs() const override { return 0; }
};

void Require(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

// The choice must be 0..3, which the caller guarantees with % 4. Group 3 holds the table-size
// files together with a lower-case name of the schedule file.
const QStringList& TargetFiles(int choice)
{
    static const QStringList kChoices[] = {
        {QStringLiteral("PGM0.DAT")},
        {QStringLiteral("PGM1.DAT"), QStringLiteral("FRYING.DAT"), QStringLiteral("OVERRUN.DAT")},
        {QStringLiteral("SYSNAME.DAT"), QStringLiteral("Groups.DAT"), QStringLiteral("RIREKI.DAT"),
         QStringLiteral("Wind_Sta.DAT"), QStringLiteral("Wind_Pos.DAT")},
        {QStringLiteral("Sys_Max.DAT"), QStringLiteral("PGM_Max.DAT"), QStringLiteral("pgm0.dat")},
    };
    return kChoices[choice];
}

// Requires that every system's filled slots come first, each within its weekday and time order,
// with running as 0 or 1 and remaining within 0..kEndlessCount.
void CheckInvariants(const Schedule& schedule)
{
    Require(schedule.selectedSystem >= 0 && schedule.selectedSystem <= schedule.systemMax());
    for (int system = 0; system <= schedule.systemMax(); ++system) {
        bool seenEmpty = false;
        for (int slot = 1; slot <= schedule.reservationMax(); ++slot) {
            const Reservation& r = schedule.at(system, slot);
            Require(r.running == 0 || r.running == 1);
            Require(r.remaining >= 0 && r.remaining <= kEndlessCount);
            if (r.isEmpty()) {
                seenEmpty = true;
                continue;
            }
            Require(!seenEmpty); // compacted
            Require(r.runsOnWeekday(WeekdayOf(r.startTime.date())));
            Require(r.startTime < r.endTime);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Static, so the directory is made once and shared by every input; each run removes its own
    // files at the end.
    static QTemporaryDir dir;
    if (size == 0 || !dir.isValid()) {
        return 0;
    }
    // The low two bits pick the file group, and for groups 0–2 the next two bits pick
    // reservationMax. For example, 0x0D gives group 1 and 2 + 3 = 5 slots.
    const int selector = data[0];
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    DataFolder folder(dir.path());
    const QStringList& files = TargetFiles(selector % 4);
    for (const QString& name : files) {
        folder.write(name, bytes);
    }

    TableSizes sizes = LoadTableSizes(folder);
    // Group 3 writes the size files themselves, so the sizes loaded from them are kept.
    if (selector % 4 != 3) {
        sizes.reservationMax = 2 + (selector >> 2) % 4;
    }
    Schedule schedule(sizes.systemMax, sizes.reservationMax);
    LoadSystemNames(schedule, folder);
    LoadGroups(schedule, folder);
    LoadHistory(schedule, folder);
    (void)LoadWindowState(folder);
    const WindowPosition position = LoadWindowPosition(folder);
    Require(PlaceWindowEdge(position.left.value_or(0), 9600, 20000) <= 10400);
    // Takes the sizes read from the files rather than the adjusted ones, so the schedule file is
    // read against sizes that can differ from the table's own.
    LoadSchedule(schedule, folder, FixedClock(), LoadTableSizes(folder));
    CheckInvariants(schedule);

    // Because the directory is shared, this keeps one input's files from being seen by the next.
    for (const QString& name : files) {
        folder.remove(name);
    }
    return 0;
}
