#include "schedule_files.h"

#include "data_folder.h"
#include "record_format.h"
#include "text_fit.h"

#include <algorithm>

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

constexpr std::int64_t kTimeCodeLimit = 100000000000000; // 10^14: 14 digits

RecordReader ReaderOf(const DataFolder& folder, const QString& name)
{
    return RecordReader(folder.read(name).value_or(QByteArray()));
}

std::optional<std::int16_t> ReadInRange(RecordReader& reader, int low, int high)
{
    const std::optional<std::int16_t> value = reader.readInt16();
    if (!value || *value < low || *value > high) {
        return std::nullopt;
    }
    return value;
}

std::optional<TimeCode> ReadTimeCode(RecordReader& reader)
{
    const std::optional<std::int64_t> value = reader.readNumber();
    if (!value || *value < 0 || *value >= kTimeCodeLimit) {
        return std::nullopt;
    }
    // Year 0 and earlier are left out: a day before them has no date the codes can hold.
    const TimeCode t{*value};
    if (t.value != 0 && (!IsValidTimeCode(t) || t.date().year() < 1)) {
        return std::nullopt;
    }
    return t;
}

template <typename T> void Assign(T& field, std::optional<T> value)
{
    if (value) {
        field = *value;
    }
}

void ReadReservation(RecordReader& reader, Reservation& reservation)
{
    Assign(reservation.startTime, ReadTimeCode(reader));
    Assign(reservation.endTime, ReadTimeCode(reader));
    Assign(reservation.running, ReadInRange(reader, 0, 1));
    Assign(reservation.channel, reader.readInt16());
    Assign(reservation.remaining, ReadInRange(reader, 0, kEndlessCount));
    for (std::int16_t& flag : reservation.weekdays) {
        Assign(flag, ReadInRange(reader, 0, 1));
    }
    Assign(reservation.comment, reader.readString());
    // A reservation without a start or an end has no occurrence to schedule or to end; left
    // in place it would fire at some made-up time.
    if (reservation.startTime.value == 0 || reservation.endTime.value == 0) {
        reservation.remaining = 0;
    }
}

void WriteReservation(RecordWriter& writer, const Reservation& reservation)
{
    writer.number(reservation.startTime.value);
    writer.number(reservation.endTime.value);
    writer.number(reservation.running);
    writer.number(reservation.channel);
    writer.number(reservation.remaining);
    for (const std::int16_t flag : reservation.weekdays) {
        writer.number(flag);
    }
    writer.string(reservation.comment);
    writer.endRecord();
}

std::optional<int> ReadTableSize(const DataFolder& folder, const QString& name)
{
    RecordReader reader = ReaderOf(folder, name);
    const std::optional<std::int16_t> size = ReadInRange(reader, kMinTableSize, kMaxTableSize);
    return size ? std::optional<int>(*size) : std::nullopt;
}

bool WriteSingleNumber(DataFolder& folder, const QString& name, std::int64_t value)
{
    RecordWriter writer;
    writer.number(value);
    writer.endRecord();
    return folder.write(name, writer.bytes());
}

void LoadSystemField(Schedule& schedule, const DataFolder& folder, const QString& name,
                     std::int16_t SystemEntry::*field)
{
    RecordReader reader = ReaderOf(folder, name);
    for (int system = 0; system <= schedule.systemMax(); ++system) {
        Assign(schedule.system(system).*field, reader.readInt16());
    }
}

bool SaveSystemField(const Schedule& schedule, DataFolder& folder, const QString& name,
                     std::int16_t SystemEntry::*field)
{
    RecordWriter writer;
    for (int system = 0; system <= schedule.systemMax(); ++system) {
        writer.number(schedule.system(system).*field);
        writer.endRecord();
    }
    return folder.write(name, writer.bytes());
}

} // namespace

TableSizes LoadTableSizes(const DataFolder& folder)
{
    TableSizes sizes;
    if (const std::optional<int> systems = ReadTableSize(folder, kSystemCountFile)) {
        sizes.systemMax = *systems - 1;
    }
    if (const std::optional<int> slots = ReadTableSize(folder, kReservationCountFile)) {
        sizes.reservationMax = *slots;
    }
    return sizes;
}

bool SaveTableSizes(const TableSizes& sizes, DataFolder& folder)
{
    const bool systemsWritten = WriteSingleNumber(folder, kSystemCountFile, sizes.systemMax + 1);
    const bool slotsWritten = WriteSingleNumber(folder, kReservationCountFile, sizes.reservationMax);
    return systemsWritten && slotsWritten;
}

QString ReservationFileName(int system)
{
    return QStringLiteral("PGM%1.DAT").arg(system);
}

bool SaveSchedule(const Schedule& schedule, DataFolder& folder)
{
    bool allWritten = true;
    for (int system = 0; system <= schedule.systemMax(); ++system) {
        RecordWriter writer;
        for (int slot = 1; slot <= schedule.reservationMax(); ++slot) {
            WriteReservation(writer, schedule.at(system, slot));
        }
        writer.number(schedule.selectedSystem);
        writer.endRecord();
        allWritten = folder.write(ReservationFileName(system), writer.bytes()) && allWritten;
    }
    return allWritten;
}

std::optional<int> LoadReservationFile(Schedule& schedule, int system, const DataFolder& folder)
{
    const std::optional<QByteArray> bytes = folder.read(ReservationFileName(system));
    if (!bytes) {
        return std::nullopt;
    }
    RecordReader reader(*bytes);
    for (int slot = 1; slot <= schedule.reservationMax(); ++slot) {
        ReadReservation(reader, schedule.at(system, slot));
    }
    const std::optional<std::int16_t> selection = reader.readInt16();
    // Values after the selection mean the file was written with more slots than the table
    // now has, and what stood in the selection's place was part of a reservation.
    if (!reader.atEnd()) {
        return 0;
    }
    return selection ? std::optional<int>(*selection) : std::nullopt;
}

QString DefaultSystemName(int system)
{
    return QStringLiteral("システム") + ToFullWidthDigit(QString::number(system));
}

void LoadSystemNames(Schedule& schedule, const DataFolder& folder)
{
    RecordReader reader = ReaderOf(folder, kSystemNameFile);
    for (int system = 0; system <= schedule.systemMax(); ++system) {
        schedule.system(system).systemName = reader.readString().value_or(DefaultSystemName(system));
    }
}

bool SaveSystemNames(const Schedule& schedule, DataFolder& folder)
{
    RecordWriter writer;
    for (int system = 0; system <= schedule.systemMax(); ++system) {
        writer.string(schedule.system(system).systemName);
        writer.endRecord();
    }
    return folder.write(kSystemNameFile, writer.bytes());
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
    RecordReader reader = ReaderOf(folder, kHistoryFile);
    for (QString& line : schedule.historyLines) {
        Assign(line, reader.readString());
    }
}

bool SaveHistory(const Schedule& schedule, DataFolder& folder)
{
    RecordWriter writer;
    for (int index = 0; index < kHistoryLineCount; ++index) {
        const auto at = static_cast<std::size_t>(index);
        writer.string(at < schedule.historyLines.size() ? schedule.historyLines[at] : QString());
        writer.endRecord();
    }
    return folder.write(kHistoryFile, writer.bytes());
}

std::optional<WindowState> LoadWindowState(const DataFolder& folder)
{
    RecordReader reader = ReaderOf(folder, kWindowStateFile);
    const std::optional<std::int16_t> state = ReadInRange(reader, 0, 2);
    return state ? std::optional<WindowState>(static_cast<WindowState>(*state)) : std::nullopt;
}

bool SaveWindowState(WindowState state, DataFolder& folder)
{
    return WriteSingleNumber(folder, kWindowStateFile, static_cast<std::int16_t>(state));
}

WindowPosition LoadWindowPosition(const DataFolder& folder)
{
    RecordReader reader = ReaderOf(folder, kWindowPositionFile);
    WindowPosition position;
    position.left = reader.readInt32();
    position.top = reader.readInt32();
    return position;
}

bool SaveWindowPosition(std::int32_t left, std::int32_t top, DataFolder& folder)
{
    RecordWriter writer;
    writer.number(left);
    writer.endRecord();
    writer.number(top);
    writer.endRecord();
    return folder.write(kWindowPositionFile, writer.bytes());
}

std::int32_t PlaceWindowEdge(std::int32_t savedEdge, std::int32_t windowExtent, std::int32_t screenExtent)
{
    // Wide enough that no sum of two 32-bit values overflows.
    std::int64_t edge = std::max<std::int64_t>(savedEdge, 0);
    if (edge + windowExtent > screenExtent) {
        edge = std::int64_t{screenExtent} - windowExtent;
    }
    return static_cast<std::int32_t>(std::max<std::int64_t>(edge, 0));
}

} // namespace quillan
