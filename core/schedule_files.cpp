/*
 * Reads and writes the schedule's data files through record layouts: one reservation file per
 * system, the table sizes, per-system names, group masks, flying and overrun seconds, the history
 * and the window's state and position. Each file kind has a layout built once in a function-local
 * static, and loading goes through RecordFile::read, which logs damage and keeps or resets values
 * as the layout says. Table sizes are read without a Schedule, and when a sizes file is damaged
 * they are recovered from the reservation files found in the folder. Saves return whether every
 * write succeeded.
 */
#include "schedule_files.h"

#include "data_folder.h"
#include "log.h"
#include "record_layout.h"
#include "text_fit.h"

#include <QRegularExpression>

#include <algorithm>
#include <vector>

namespace quillan {
namespace {

const QString kSystemCountFile = QStringLiteral("Sys_Max.DAT");
const QString kReservationCountFile = QStringLiteral("PGM_Max.DAT");
const QString kSystemNameFile = QStringLiteral("SYSNAME.DAT");
const QString kGroupFile = QStringLiteral("Groups.DAT");
// Found under any spelling (FRYING.DAT, OVERRUN.DAT); a new file is created with these.
const QString kFlyingFile = QStringLiteral("Frying.DAT");
const QString kOverrunFile = QStringLiteral("OverRun.DAT");
const QString kHistoryFile = QStringLiteral("RIREKI.DAT");
const QString kWindowStateFile = QStringLiteral("Wind_Sta.DAT");
const QString kWindowPositionFile = QStringLiteral("Wind_Pos.DAT");

// Logged both when a sizes file is unreadable or empty and as the repair for a damaged size
// record.
const QString kSizeRepair = QStringLiteral("size taken from the reservation files");

RecordLayout<Reservation> MakeReservationLayout()
{
    RecordLayout<Reservation> layout;
    // 13 fields in file order: the two times, running 0..1, channel over the whole int16 range,
    // remaining 0..100, seven weekday flags and the comment; a record's value count must match
    // exactly.
    layout.fields = {
        TimeCodeField<Reservation>(QStringLiteral("start time"), &Reservation::startTime),
        TimeCodeField<Reservation>(QStringLiteral("end time"), &Reservation::endTime),
        NumberField<Reservation>(QStringLiteral("running"), 0, 1, &Reservation::running),
        IntegerField<Reservation>(QStringLiteral("channel"), &Reservation::channel),
        NumberField<Reservation>(QStringLiteral("remaining"), 0, kEndlessCount, &Reservation::remaining),
    };
    for (std::size_t day = 0; day < 7; ++day) {
        layout.fields.push_back(NumberField<Reservation>(
            QStringLiteral("weekday %1").arg(day + 1), 0, 1, [day](auto& r) -> auto& { return r.weekdays[day]; }));
    }
    layout.fields.push_back(TextField<Reservation>(QStringLiteral("comment"), &Reservation::comment));
    // A damaged record resets every field, remaining included, to 0 or empty text, so the slot
    // reads as empty rather than keeping what it held before.
    layout.onDamage = OnDamage::ResetToDefaults;
    layout.repair = QStringLiteral("slot left empty");
    return layout;
}

const RecordLayout<Reservation>& ReservationLayout()
{
    // Built on first use and shared by every later load and save.
    static const RecordLayout<Reservation> layout = MakeReservationLayout();
    return layout;
}

const RecordLayout<std::int16_t>& SelectionLayout()
{
    // The selection record is a lone int16, written after the reservations of every reservation
    // file.
    static const RecordLayout<std::int16_t> layout{
        {IntegerField<std::int16_t>(QStringLiteral("selected system"), kWholeValue)},
        OnDamage::KeepValues,
        QStringLiteral("selection not taken")};
    return layout;
}

RecordLayout<std::int16_t> SizeLayout(const QString& repair)
{
    // Accepts 2..99 only, so a stored 1 or 100 counts as damage.
    return {{NumberField<std::int16_t>(QStringLiteral("size"), kMinTableSize, kMaxTableSize, kWholeValue)},
            OnDamage::KeepValues,
            repair};
}

const RecordLayout<std::int16_t>& TableSizeLayout()
{
    static const RecordLayout<std::int16_t> layout = SizeLayout(kSizeRepair);
    return layout;
}

// The same number as the maxima dialog reads it: a damaged one is only not shown.
const RecordLayout<std::int16_t>& ShownSizeLayout()
{
    // Same check as TableSizeLayout; only the repair text in the log differs.
    static const RecordLayout<std::int16_t> layout = SizeLayout(QStringLiteral("shown as 00"));
    return layout;
}

RecordLayout<SystemEntry> SystemFieldLayout(const QString& name, std::int16_t SystemEntry::*field)
{
    // IntegerField on an int16 member accepts -32768..32767; a damaged record keeps the value the
    // entry had.
    return RecordLayout<SystemEntry>{
        {IntegerField<SystemEntry>(name, field)}, OnDamage::KeepValues, QStringLiteral("value kept")};
}

const RecordLayout<SystemEntry>& SystemNameLayout()
{
    static const RecordLayout<SystemEntry> layout{
        {TextField<SystemEntry>(QStringLiteral("system name"), &SystemEntry::systemName)},
        OnDamage::KeepValues,
        QStringLiteral("default name used")};
    return layout;
}

const RecordLayout<QString>& HistoryLayout()
{
    // kWholeValue makes the history line itself the one field.
    static const RecordLayout<QString> layout{{TextField<QString>(QStringLiteral("history line"), kWholeValue)},
                                              OnDamage::KeepValues,
                                              QStringLiteral("line left empty")};
    return layout;
}

const RecordLayout<std::int16_t>& WindowStateLayout()
{
    // 0..2, the values ToWindowState later casts to WindowState.
    static const RecordLayout<std::int16_t> layout{
        {NumberField<std::int16_t>(QStringLiteral("window state"), 0, 2, kWholeValue)},
        OnDamage::KeepValues,
        QStringLiteral("window state left as it is")};
    return layout;
}

const RecordLayout<std::int32_t>& WindowEdgeLayout()
{
    static const RecordLayout<std::int32_t> layout{
        {IntegerField<std::int32_t>(QStringLiteral("window edge"), kWholeValue)},
        OnDamage::KeepValues,
        QStringLiteral("window left where it is")};
    return layout;
}

template <typename T>
bool SaveRecords(DataFolder& folder, const QString& name, const RecordLayout<T>& layout, const std::vector<T>& items)
{
    // The whole file is built in memory first and handed to DataFolder::write in one call.
    return folder.write(name, WriteRecords(layout, items));
}

std::vector<SystemEntry> SystemEntries(const Schedule& schedule)
{
    std::vector<SystemEntry> entries;
    // In system order, so record n of a per-system file belongs to system n.
    for (int system = 0; system <= schedule.systemMax(); ++system) {
        entries.push_back(schedule.system(system));
    }
    return entries;
}

void LoadSystemField(Schedule& schedule, const DataFolder& folder, const QString& name,
                     std::int16_t SystemEntry::*field)
{
    const RecordFile file = RecordFile::load(folder, name);
    // The file name doubles as the field name in log messages.
    const RecordLayout<SystemEntry> layout = SystemFieldLayout(name, field);
    for (int system = 0; system <= schedule.systemMax(); ++system) {
        // A missing or damaged record leaves the system's field as it was, so the result is not
        // needed.
        file.read(system, layout, schedule.system(system));
    }
}

bool SaveSystemField(const Schedule& schedule, DataFolder& folder, const QString& name,
                     std::int16_t SystemEntry::*field)
{
    return SaveRecords(folder, name, SystemFieldLayout(name, field), SystemEntries(schedule));
}

// How many of a reservation file's records are reservations: all but a last record of a
// single value, which is the selection.
qsizetype ReservationRecordCount(const RecordFile& file)
{
    // A reservation record has 13 values, so a one-value last record can only be the selection: 4
    // reservations and a selection make 5 records, of which 4 count.
    const bool endsWithSelection = file.size() > 0 && file.valueCount(file.size() - 1) == 1;
    return file.size() - (endsWithSelection ? 1 : 0);
}

// The system number a file name gives, for "PGM<n>.DAT" in any spelling, n in decimal without
// leading zeros.
std::optional<int> ReservationFileSystem(const QString& fileName)
{
    // Matches PGM0 to PGM99; PGM07.DAT and PGM100.DAT are not taken as reservation files.
    static const QRegularExpression kPattern(QStringLiteral("^PGM(0|[1-9][0-9]?)\\.DAT$"),
                                             QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = kPattern.match(fileName);
    return match.hasMatch() ? std::optional<int>(match.captured(1).toInt()) : std::nullopt;
}

std::vector<int> ReservationFileSystems(const DataFolder& folder)
{
    std::vector<int> systems;
    for (const QString& name : folder.fileNames()) {
        if (const std::optional<int> system = ReservationFileSystem(name)) {
            systems.push_back(*system);
        }
    }
    return systems;
}

int ClampTableSize(qsizetype size)
{
    // Limits a count to 2..99, the range the sizes files accept.
    return static_cast<int>(std::clamp<qsizetype>(size, kMinTableSize, kMaxTableSize));
}

// The number of systems the reservation files present call for.
int SystemCountFromFiles(const DataFolder& folder)
{
    const std::vector<int> systems = ReservationFileSystems(folder);
    if (systems.empty()) {
        return kDefaultSystemMax + 1;
    }
    // Files PGM0 and PGM5 call for 6 systems; PGM0 alone gives 1, raised to the minimum of 2.
    return ClampTableSize(*std::max_element(systems.begin(), systems.end()) + 1);
}

// The most reservation records any reservation file present holds.
int SlotCountFromFiles(const DataFolder& folder)
{
    qsizetype most = 0;
    bool found = false;
    // Every matching file is loaded and split in full just to count its records.
    for (const int system : ReservationFileSystems(folder)) {
        const RecordFile file = RecordFile::load(folder, ReservationFileName(system));
        most = std::max(most, ReservationRecordCount(file));
        found = true;
    }
    // No reservation files leaves the default; files with 0 or 1 reservations still give at least
    // 2.
    return found ? ClampTableSize(most) : kDefaultReservationMax;
}

// The size a sizes file holds; nullopt when the file is missing, and the size the reservation
// files call for when it exists but cannot be trusted.
std::optional<int> ReadTableSize(const DataFolder& folder, const QString& name, int (*fromFiles)(const DataFolder&),
                                 bool& trusted)
{
    // Cleared first so that every path but a successful read reports false.
    trusted = false;
    // A missing file is not repaired here: the caller keeps its own default size.
    if (!folder.exists(name)) {
        return std::nullopt;
    }
    const std::optional<QByteArray> bytes = folder.read(name);
    std::int16_t size = 0;
    if (!bytes) {
        qCWarning(lcFiles).noquote() << QStringLiteral("%1 cannot be read; %2").arg(name, kSizeRepair);
    } else if (const RecordFile file(name, *bytes); file.size() == 0) {
        qCWarning(lcFiles).noquote() << QStringLiteral("%1 is empty; %2").arg(name, kSizeRepair);
    } else if (file.read(0, TableSizeLayout(), size)) {
        trusted = true;
        return size;
    }
    // Reached for an unreadable, empty or damaged sizes file.
    return fromFiles(folder);
}

std::optional<WindowState> ToWindowState(std::optional<std::int16_t> state)
{
    // The layout has already limited the state to 0..2 before this cast.
    return state ? std::optional<WindowState>(static_cast<WindowState>(*state)) : std::nullopt;
}

} // namespace

TableSizes LoadTableSizes(const DataFolder& folder)
{
    TableSizes sizes;
    bool systemsTrusted = false;
    bool slotsTrusted = false;
    // Sys_Max.DAT holds the system count, one more than systemMax; PGM_Max.DAT holds the slot
    // count itself.
    if (const std::optional<int> systems =
            ReadTableSize(folder, kSystemCountFile, SystemCountFromFiles, systemsTrusted)) {
        sizes.systemMax = *systems - 1;
    }
    if (const std::optional<int> slots =
            ReadTableSize(folder, kReservationCountFile, SlotCountFromFiles, slotsTrusted)) {
        sizes.reservationMax = *slots;
    }
    // True only when the system count came from a valid Sys_Max.DAT record, not from a missing
    // file or the reservation files.
    sizes.strayFilesMayGo = systemsTrusted;
    return sizes;
}

bool SaveTableSizes(const TableSizes& sizes, DataFolder& folder)
{
    // Stored as a count, so a systemMax of 1 writes 2, which LoadTableSizes turns back into 1.
    const auto systems = static_cast<std::int16_t>(sizes.systemMax + 1);
    const auto slots = static_cast<std::int16_t>(sizes.reservationMax);
    const bool systemsWritten = SaveRecords(folder, kSystemCountFile, TableSizeLayout(), {systems});
    // Both files are written even when the first write fails.
    const bool slotsWritten = SaveRecords(folder, kReservationCountFile, TableSizeLayout(), {slots});
    return systemsWritten && slotsWritten;
}

StoredTableSizes LoadStoredTableSizes(const DataFolder& folder)
{
    const auto stored = [&folder](const QString& name) -> std::optional<int> {
        // A missing file and a size outside 2..99 both give nullopt.
        const std::optional<std::int16_t> size = ReadSingle(RecordFile::load(folder, name), 0, ShownSizeLayout());
        return size ? std::optional<int>(*size) : std::nullopt;
    };
    return {stored(kSystemCountFile), stored(kReservationCountFile)};
}

QString ReservationFileName(int system)
{
    // No leading zeros, so system 5 gives PGM5.DAT, the spelling ReservationFileSystem accepts.
    return QStringLiteral("PGM%1.DAT").arg(system);
}

bool SaveSchedule(const Schedule& schedule, DataFolder& folder)
{
    bool allWritten = true;
    for (int system = 0; system <= schedule.systemMax(); ++system) {
        RecordWriter writer;
        // Slot 0 is never written; a file holds reservationMax reservation records and then the
        // selection.
        for (int slot = 1; slot <= schedule.reservationMax(); ++slot) {
            WriteRecord(writer, ReservationLayout(), schedule.at(system, slot));
        }
        WriteRecord(writer, SelectionLayout(), static_cast<std::int16_t>(schedule.selectedSystem));
        // The write comes first so that a failure for one system does not skip the writes for the
        // rest.
        allWritten = folder.write(ReservationFileName(system), writer.bytes()) && allWritten;
    }
    return allWritten;
}

std::optional<int> LoadReservationFile(Schedule& schedule, int system, const DataFolder& folder)
{
    const QString name = ReservationFileName(system);
    // A missing or unreadable file leaves every slot of the system as it was.
    const std::optional<QByteArray> bytes = folder.read(name);
    if (!bytes) {
        return std::nullopt;
    }
    const RecordFile file(name, *bytes);
    const qsizetype reservations = ReservationRecordCount(file);
    // Slots past the file's last reservation are left untouched.
    for (qsizetype record = 0; record < std::min<qsizetype>(reservations, schedule.reservationMax()); ++record) {
        Reservation& reservation = schedule.at(system, static_cast<int>(record) + 1);
        file.read(record, ReservationLayout(), reservation);
        // A reservation without a start or an end has no occurrence to schedule or to end; left
        // in place it would fire at some made-up time.
        if (reservation.startTime.value == 0 || reservation.endTime.value == 0) {
            // Only remaining is cleared; the times and other fields stay in the slot.
            reservation.remaining = 0;
        }
    }
    // More reservations than slots: the file was written for a larger table.
    if (reservations > schedule.reservationMax()) {
        qCInfo(lcFiles).noquote() << QStringLiteral(
                                         "%1: %2 reservations for %3 slots; the rest left unread, system 0 selected")
                                         .arg(name)
                                         .arg(reservations)
                                         .arg(schedule.reservationMax());
        // 0 here is the system to select.
        return 0;
    }
    // No selection record in the file.
    if (reservations == file.size()) {
        return std::nullopt;
    }
    // A damaged selection record is logged and gives nullopt.
    const std::optional<std::int16_t> selection = ReadSingle(file, file.size() - 1, SelectionLayout());
    return selection ? std::optional<int>(*selection) : std::nullopt;
}

QString DefaultSystemName(int system)
{
    return QStringLiteral("システム") + ToFullWidthDigit(QString::number(system));
}

void LoadSystemNames(Schedule& schedule, const DataFolder& folder)
{
    const RecordFile file = RecordFile::load(folder, kSystemNameFile);
    for (int system = 0; system <= schedule.systemMax(); ++system) {
        // The default name goes in first, so a missing or damaged record leaves it there.
        schedule.system(system).systemName = DefaultSystemName(system);
        file.read(system, SystemNameLayout(), schedule.system(system));
    }
}

bool SaveSystemNames(const Schedule& schedule, DataFolder& folder)
{
    return SaveRecords(folder, kSystemNameFile, SystemNameLayout(), SystemEntries(schedule));
}

void LoadGroups(Schedule& schedule, const DataFolder& folder)
{
    LoadSystemField(schedule, folder, kGroupFile, &SystemEntry::groupMask);
}

bool SaveGroups(const Schedule& schedule, DataFolder& folder)
{
    return SaveSystemField(schedule, folder, kGroupFile, &SystemEntry::groupMask);
}

void LoadFlyingSeconds(Schedule& schedule, const DataFolder& folder)
{
    LoadSystemField(schedule, folder, kFlyingFile, &SystemEntry::flyingSeconds);
}

bool SaveFlyingSeconds(const Schedule& schedule, DataFolder& folder)
{
    return SaveSystemField(schedule, folder, kFlyingFile, &SystemEntry::flyingSeconds);
}

void LoadOverrunSeconds(Schedule& schedule, const DataFolder& folder)
{
    LoadSystemField(schedule, folder, kOverrunFile, &SystemEntry::overrunSeconds);
}

bool SaveOverrunSeconds(const Schedule& schedule, DataFolder& folder)
{
    return SaveSystemField(schedule, folder, kOverrunFile, &SystemEntry::overrunSeconds);
}

void LoadHistory(Schedule& schedule, const DataFolder& folder)
{
    const RecordFile file = RecordFile::load(folder, kHistoryFile);
    for (std::size_t index = 0; index < schedule.historyLines.size(); ++index) {
        // Records beyond the file's end leave their lines as they were, so a short file fills only
        // the newest lines.
        file.read(static_cast<qsizetype>(index), HistoryLayout(), schedule.historyLines[index]);
    }
}

bool SaveHistory(const Schedule& schedule, DataFolder& folder)
{
    std::vector<QString> lines(schedule.historyLines.begin(), schedule.historyLines.end());
    // Pads with empty lines or drops the oldest ones, so the file always holds 1000 records.
    lines.resize(kHistoryLineCount);
    return SaveRecords(folder, kHistoryFile, HistoryLayout(), lines);
}

std::optional<WindowState> LoadWindowState(const DataFolder& folder)
{
    return ToWindowState(ReadSingle(RecordFile::load(folder, kWindowStateFile), 0, WindowStateLayout()));
}

bool SaveWindowState(WindowState state, DataFolder& folder)
{
    return SaveRecords(folder, kWindowStateFile, WindowStateLayout(), {static_cast<std::int16_t>(state)});
}

WindowPosition LoadWindowPosition(const DataFolder& folder)
{
    const RecordFile file = RecordFile::load(folder, kWindowPositionFile);
    // Record 0 is the left edge and record 1 the top, as SaveWindowPosition writes them; either
    // may be missing on its own.
    return WindowPosition{ReadSingle(file, 0, WindowEdgeLayout()), ReadSingle(file, 1, WindowEdgeLayout())};
}

bool SaveWindowPosition(std::int32_t left, std::int32_t top, DataFolder& folder)
{
    return SaveRecords(folder, kWindowPositionFile, WindowEdgeLayout(), {left, top});
}

std::int32_t PlaceWindowEdge(std::int32_t savedEdge, std::int32_t windowExtent, std::int32_t screenExtent)
{
    // Wide enough that no sum of two 32-bit values overflows.
    std::int64_t edge = std::max<std::int64_t>(savedEdge, 0);
    // Example: edge 1500, window 800, screen 1920: 2300 runs past the screen, so the edge becomes
    // 1120.
    if (edge + windowExtent > screenExtent) {
        edge = std::int64_t{screenExtent} - windowExtent;
    }
    // A window wider than the screen gives a negative edge, raised to 0, so the window starts at
    // the screen's edge.
    return static_cast<std::int32_t>(std::max<std::int64_t>(edge, 0));
}

} // namespace quillan
