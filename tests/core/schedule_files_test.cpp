/*
 * Checks the schedule's data files in a data folder. These are the reservation files
 * PGM<system>.DAT, the per-system value files, the system names, the history, the table sizes, and
 * the window state and position. Each test either writes raw bytes or saves a Schedule through
 * DataFolder, then checks the bytes or the loaded values. The loaders are expected to tolerate
 * damage: a bad record empties only its slot, and an unreadable value falls back to its default.
 * Files are found whatever the case of their names, and existing files keep the spelling already
 * on disk.
 */
#include "core/schedule_files.h"

#include "core/data_folder.h"
#include "support/temp_data_folder.h"

#include <QDir>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <random>

namespace quillan {

// Being in the quillan namespace lets GoogleTest find this function by argument-dependent lookup.
// Failure messages then show the reservation's fields instead of raw bytes. The fields appear in
// the same order as in a file record.
void PrintTo(const Reservation& r, std::ostream* out)
{
    *out << r.startTime.value << ',' << r.endTime.value << ',' << r.running << ',' << r.channel << ',' << r.remaining
         << ",[";
    for (const std::int16_t flag : r.weekdays) {
        *out << flag;
    }
    *out << "],\"" << r.comment.toStdString() << '"';
}

namespace {

using test::TempDataFolder;

// An endless weekday reservation, 21:00 to 22:00, whose next occurrence is Monday 2024-01-08.
Reservation WeekdayNews()
{
    Reservation r;
    r.startTime = TimeCode{20240108210000};
    r.endTime = TimeCode{20240108220000};
    r.channel = 3;
    r.remaining = kEndlessCount;
    r.weekdays = {0, 1, 1, 1, 1, 1, 0};
    r.comment = QStringLiteral("ニュース, 21時\r\n%tomorrow$ ～－①ｶﾅ");
    return r;
}

// The expected file record for WeekdayNews: start, end, running, channel, remaining, the seven
// weekday flags, then the quoted comment. The endless count is written as 100. The comment's
// non-ASCII characters appear as code page 932 bytes, and its CRLF stays inside the quotes.
const QByteArray kWeekdayNewsRecord = QByteArray("20240108210000,20240108220000,0,3,100,0,1,1,1,1,1,0,\"") +
                                      QByteArray::fromHex("836a8385815b8358") + QByteArray(", 21") +
                                      QByteArray::fromHex("8e9e") + QByteArray("\r\n%tomorrow$ ") +
                                      QByteArray::fromHex("8160817c8740b6c5") + QByteArray("\"\r\n");

class ScheduleFilesTest : public testing::Test
{
protected:
    TempDataFolder m_temp;
    // m_folder is built from m_temp's path, which works only because m_temp is declared first.
    DataFolder m_folder{m_temp.path()};
};

TEST_F(ScheduleFilesTest, ReservationFileHoldsOneRecordPerSlotThenTheSelection)
{
    // Schedule(1, 2) has systems 0 and 1 and slots 1 and 2; the slots are numbered from 1.
    Schedule schedule(1, 2);
    schedule.at(0, 1) = WeekdayNews();
    schedule.selectedSystem = 1;
    ASSERT_TRUE(SaveSchedule(schedule, m_folder));

    // PGM0 holds slot 1's record, then an all-zero record for the unused slot 2, then the selected
    // system on a line of its own. The same selection line ends every system's file.
    EXPECT_EQ(m_temp.read(QStringLiteral("PGM0.DAT")),
              kWeekdayNewsRecord + QByteArray("0,0,0,0,0,0,0,0,0,0,0,0,\"\"\r\n1\r\n"));
    EXPECT_EQ(m_temp.read(QStringLiteral("PGM1.DAT")),
              QByteArray("0,0,0,0,0,0,0,0,0,0,0,0,\"\"\r\n").repeated(2) + QByteArray("1\r\n"));
}

TEST_F(ScheduleFilesTest, ReservationFilesReadBackExactlyAndRewriteByteForByte)
{
    // Three systems with three slots each. The slots that are not set stay empty and are written
    // as zero records.
    Schedule saved(2, 3);
    saved.at(0, 1) = WeekdayNews();
    Reservation running = WeekdayNews();
    running.running = 1;
    running.remaining = 2;
    // A negative channel is written and read back unchanged.
    running.channel = -1;
    running.comment = QStringLiteral("two\r\nlines, \"quoted\"");
    saved.at(2, 1) = running;
    Reservation stale = WeekdayNews(); // an emptied slot keeps its old contents
    stale.remaining = 0;
    saved.at(2, 3) = stale;
    saved.selectedSystem = 2;
    ASSERT_TRUE(SaveSchedule(saved, m_folder));

    Schedule loaded(2, 3);
    for (int system = 0; system <= 2; ++system) {
        // Each of the three files returns the selected system 2 that was saved.
        EXPECT_EQ(LoadReservationFile(loaded, system, m_folder), 2);
    }
    EXPECT_EQ(loaded.at(0, 1), saved.at(0, 1));
    // The straight quotes come back full-width, so the expected value is updated before the
    // comparison.
    running.comment = QStringLiteral("two\r\nlines, ＂quoted＂");
    EXPECT_EQ(loaded.at(2, 1), running);
    EXPECT_EQ(loaded.at(2, 3), stale);

    const QByteArray first = m_temp.read(QStringLiteral("PGM0.DAT"));
    loaded.selectedSystem = 2;
    ASSERT_TRUE(SaveSchedule(loaded, m_folder));
    // Saving the loaded schedule again rewrites PGM0 byte for byte.
    EXPECT_EQ(m_temp.read(QStringLiteral("PGM0.DAT")), first);
}

TEST_F(ScheduleFilesTest, AFileWithMoreRecordsThanSlotsFillsTheSlotsAndSelectsSystemZero)
{
    Schedule larger(1, 6);
    for (int slot = 1; slot <= 6; ++slot) {
        larger.at(0, slot) = WeekdayNews();
        larger.at(0, slot).channel = static_cast<std::int16_t>(slot);
    }
    larger.at(0, 5).startTime = TimeCode{0}; // would read as a plausible selection
    larger.at(0, 5).remaining = 0;
    larger.selectedSystem = 1;
    ASSERT_TRUE(SaveSchedule(larger, m_folder));

    Schedule smaller(1, 4);
    // The file holds six slot records and then the selection. With only four slots, the loader
    // fills those four, and because records are left over, it returns 0 instead of the saved
    // selection 1.
    EXPECT_EQ(LoadReservationFile(smaller, 0, m_folder), 0);
    for (int slot = 1; slot <= 4; ++slot) {
        EXPECT_EQ(smaller.at(0, slot), larger.at(0, slot));
    }
}

struct DamageCase
{
    const char* name;
    std::optional<QByteArray> file;             // nullopt: no file at all
    std::function<void(Reservation&)> expected; // applied to the undamaged reservation
    // The selection that LoadReservationFile must return, or nullopt when none can be read.
    std::optional<int> selection;
};

// Builds WeekdayNews' record with the comment "news" and the field at the given index replaced.
// Index 0 is the start, 1 the end, 2 running, 3 the channel, 4 remaining, and 5 to 11 the weekday
// flags.
QByteArray RecordWith(int field, const QByteArray& value)
{
    QList<QByteArray> fields = QByteArray("20240108210000,20240108220000,0,3,100,0,1,1,1,1,1,0").split(',');
    fields[field] = value;
    return fields.join(',') + ",\"news\"\r\n";
}

// Skipping digits and quotes means no byte can begin a number or a quoted string, so none of the
// garbage can parse as a valid record.
QByteArray GarbageWithoutDigitsOrQuotes(qsizetype size)
{
    std::mt19937 random(1);
    std::uniform_int_distribution<int> byte(0, 255);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& c : bytes) {
        do {
            c = static_cast<char>(byte(random));
        } while ((c >= '0' && c <= '9') || c == '"');
    }
    return bytes;
}

void Reset(Reservation& r)
{
    r = Reservation();
}

// A start of zero keeps the other fields but sets remaining to 0.
void WithoutStart(Reservation& r)
{
    r.startTime = TimeCode{};
    r.remaining = 0;
}

void WithoutEnd(Reservation& r)
{
    r.endTime = TimeCode{};
    r.remaining = 0;
}

class DamagedReservationFile : public testing::TestWithParam<DamageCase>
{
};

TEST_P(DamagedReservationFile, LeavesTheSlotOfADamagedRecordEmpty)
{
    const DamageCase& c = GetParam();
    TempDataFolder temp;
    if (c.file) {
        temp.write(QStringLiteral("PGM0.DAT"), *c.file);
    }
    DataFolder folder(temp.path());
    // One system and two slots; only slot 1 is compared, and slot 2 receives kSecondSlot.
    Schedule schedule(0, 2);
    EXPECT_EQ(LoadReservationFile(schedule, 0, folder), c.selection);

    Reservation expected = WeekdayNews();
    expected.comment = QStringLiteral("news");
    // expected begins as the undamaged reservation, and each case's function turns it into what
    // slot 1 should hold.
    c.expected(expected);
    EXPECT_EQ(schedule.at(0, 1), expected);
}

// A valid record for slot 2. Cases append "1\r\n" as the selection, so a returned 1 shows the file
// was read past the damaged first record.
const QByteArray kSecondSlot = RecordWith(2, "0");

// The last argument names each case after its name field, so a failure reports which file broke.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedReservationFile,
    testing::Values(DamageCase{"missing", std::nullopt, Reset, std::nullopt},
                    DamageCase{"empty", QByteArray(), Reset, std::nullopt},
                    // A record of the wrong length or with one value damaged costs its whole slot.
                    DamageCase{"truncated", QByteArray("20240108210000,20240108220000,0,3,1"), Reset, std::nullopt},
                    // The quote runs into the second record's comment; only the first record is lost.
                    DamageCase{"quote_never_closed",
                               RecordWith(2, "0").replace("\"news\"", "\"news") + kSecondSlot + "1\r\n", Reset, 1},
                    DamageCase{"letters_in_a_number", RecordWith(3, "3x") + kSecondSlot + "1\r\n", Reset, 1},
                    DamageCase{"channel_beyond_16_bits", RecordWith(3, "70000") + kSecondSlot + "1\r\n", Reset, 1},
                    DamageCase{"remaining_7000", RecordWith(4, "7000") + kSecondSlot + "1\r\n", Reset, 1},
                    DamageCase{"remaining_negative", RecordWith(4, "-1") + kSecondSlot + "1\r\n", Reset, 1},
                    DamageCase{"weekday_flag_5", RecordWith(7, "5") + kSecondSlot + "1\r\n", Reset, 1},
                    DamageCase{"running_2", RecordWith(2, "2") + kSecondSlot + "1\r\n", Reset, 1},
                    DamageCase{"start_in_month_13", RecordWith(0, "20241308210000") + kSecondSlot + "1\r\n", Reset, 1},
                    DamageCase{"start_in_year_0", RecordWith(0, "00000108210000") + kSecondSlot + "1\r\n", Reset, 1},
                    DamageCase{"end_at_25_oclock", RecordWith(1, "20240108250000") + kSecondSlot + "1\r\n", Reset, 1},
                    DamageCase{"end_of_15_digits", RecordWith(1, "120240108220000") + kSecondSlot + "1\r\n", Reset, 1},
                    // A reservation without a start or an end is emptied.
                    DamageCase{"start_zero", RecordWith(0, "0") + kSecondSlot + "1\r\n", WithoutStart, 1},
                    DamageCase{"end_zero", RecordWith(1, "0") + kSecondSlot + "1\r\n", WithoutEnd, 1},
                    DamageCase{"empty_slot_without_times",
                               QByteArray("0,0,0,0,0,0,0,0,0,0,0,0,\"\"\r\n") + kSecondSlot + "1\r\n", Reset, 1},
                    DamageCase{"selection_beyond_16_bits", RecordWith(2, "0") + kSecondSlot + "70000\r\n",
                               [](Reservation&) {}, std::nullopt},
                    // Records left over after the slots: the selection cannot be trusted.
                    DamageCase{"megabytes_of_garbage", GarbageWithoutDigitsOrQuotes(4 * 1024 * 1024), Reset, 0}),
    [](const testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

TEST_F(ScheduleFilesTest, FilesAreFoundRegardlessOfCaseAndKeepTheirSpelling)
{
    // The lower-case names on disk are still found.
    m_temp.write(QStringLiteral("pgm0.dat"), RecordWith(2, "0") + "1\r\n");
    // The second line, 40, belongs to system 1.
    m_temp.write(QStringLiteral("FRYING.DAT"), QByteArray("30\r\n40\r\n"));
    m_temp.write(QStringLiteral("overrun.dat"), QByteArray("90\r\n5\r\n"));
    Schedule schedule(1, 1);
    EXPECT_EQ(LoadReservationFile(schedule, 0, m_folder), 1);
    EXPECT_EQ(schedule.at(0, 1).channel, 3);
    LoadFlyingSeconds(schedule, m_folder);
    LoadOverrunSeconds(schedule, m_folder);
    EXPECT_EQ(schedule.system(1).flyingSeconds, 40);
    EXPECT_EQ(schedule.system(0).overrunSeconds, 90);

    schedule.system(0).flyingSeconds = 10;
    ASSERT_TRUE(SaveFlyingSeconds(schedule, m_folder));
    ASSERT_TRUE(SaveOverrunSeconds(schedule, m_folder));
    ASSERT_TRUE(SaveSchedule(schedule, m_folder));
    // Files that already existed keep their case. Only PGM1.DAT, which was missing, is created
    // under the spelling the saver writes.
    EXPECT_EQ(QDir(m_temp.path()).entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("FRYING.DAT"), QStringLiteral("PGM1.DAT"), QStringLiteral("overrun.dat"),
                           QStringLiteral("pgm0.dat")}));
    // Only system 0's line changes; system 1's 40 is rewritten as it was.
    EXPECT_EQ(m_temp.read(QStringLiteral("FRYING.DAT")), QByteArray("10\r\n40\r\n"));
}

TEST_F(ScheduleFilesTest, FlyingAndOverrunFilesAreCreatedUnderTheirWrittenSpelling)
{
    Schedule schedule(1, 1);
    ASSERT_TRUE(SaveFlyingSeconds(schedule, m_folder));
    ASSERT_TRUE(SaveOverrunSeconds(schedule, m_folder));
    // With no file present, the names are created with this exact case.
    EXPECT_TRUE(m_temp.exists(QStringLiteral("Frying.DAT")));
    EXPECT_TRUE(m_temp.exists(QStringLiteral("OverRun.DAT")));
}

TEST_F(ScheduleFilesTest, WithNoDataFilesEverythingTakesItsDefault)
{
    // With no size files present, the table holds systems 0 to 1 and four slots.
    const TableSizes sizes = LoadTableSizes(m_folder);
    EXPECT_EQ(sizes.systemMax, 1);
    EXPECT_EQ(sizes.reservationMax, 4);

    Schedule schedule(sizes.systemMax, sizes.reservationMax);
    LoadSystemNames(schedule, m_folder);
    LoadGroups(schedule, m_folder);
    LoadFlyingSeconds(schedule, m_folder);
    LoadOverrunSeconds(schedule, m_folder);
    LoadHistory(schedule, m_folder);
    EXPECT_EQ(schedule.system(0).systemName, QStringLiteral("システム０"));
    EXPECT_EQ(schedule.system(1).systemName, QStringLiteral("システム１"));
    for (int system = 0; system <= 1; ++system) {
        EXPECT_EQ(schedule.system(system).groupMask, 0);
        EXPECT_EQ(schedule.system(system).flyingSeconds, 0);
        EXPECT_EQ(schedule.system(system).overrunSeconds, 0);
    }
    EXPECT_EQ(schedule.historyLines, std::vector<QString>(kHistoryLineCount));
    EXPECT_EQ(LoadWindowState(m_folder), std::nullopt);
    EXPECT_EQ(LoadWindowPosition(m_folder).left, std::nullopt);
    EXPECT_EQ(LoadWindowPosition(m_folder).top, std::nullopt);
    // Loading defaults creates no files.
    EXPECT_TRUE(QDir(m_temp.path()).isEmpty());
}

TEST_F(ScheduleFilesTest, SystemNamesDefaultPerUnreadableNameAndKeepQuotesFullWidth)
{
    // System numbers 0 to 9 use full-width digits; from 10 on, the name uses the number in ASCII
    // digits.
    EXPECT_EQ(DefaultSystemName(9), QStringLiteral("システム９"));
    EXPECT_EQ(DefaultSystemName(10), QStringLiteral("システム10"));

    Schedule schedule(2, 1);
    schedule.system(0).systemName = QStringLiteral("居間の\"テレビ\", ＨＤＤ");
    schedule.system(1).systemName = QStringLiteral("ﾗｼﾞｵ");
    schedule.system(2).systemName = QStringLiteral("BS");
    ASSERT_TRUE(SaveSystemNames(schedule, m_folder));
    const QByteArray bytes = m_temp.read(QStringLiteral("SYSNAME.DAT"));
    // The straight quotes in system 0's name are stored as the full-width quote bytes.
    EXPECT_TRUE(bytes.contains("\xfa\x57"));
    // The second name loses its opening quote.
    m_temp.write(QStringLiteral("SYSNAME.DAT"), QByteArray(bytes).replace("\"\xd7", "\xd7"));

    Schedule loaded(3, 1);
    LoadSystemNames(loaded, m_folder);
    EXPECT_EQ(loaded.system(0).systemName, QStringLiteral("居間の＂テレビ＂, ＨＤＤ"));
    // The name that cannot be read falls back to its own default. System 3 was never saved, so it
    // takes its default too.
    EXPECT_EQ(loaded.system(1).systemName, QStringLiteral("システム１"));
    EXPECT_EQ(loaded.system(2).systemName, QStringLiteral("BS"));
    EXPECT_EQ(loaded.system(3).systemName, QStringLiteral("システム３"));
}

struct SystemValuesCase
{
    const char* name;
    QByteArray file;
    std::array<std::int16_t, 3> expected;
};

class SystemValueFiles : public testing::TestWithParam<SystemValuesCase>
{
};

TEST_P(SystemValueFiles, ReadOneSixteenBitValuePerSystem)
{
    const SystemValuesCase& c = GetParam();
    using Loader = void (*)(Schedule&, const DataFolder&);
    // The same file contents go through each of the three loaders, each under its own file name.
    const std::array<std::pair<QString, Loader>, 3> files{{{QStringLiteral("Groups.DAT"), LoadGroups},
                                                           {QStringLiteral("FRYING.DAT"), LoadFlyingSeconds},
                                                           {QStringLiteral("OVERRUN.DAT"), LoadOverrunSeconds}}};
    for (const auto& [name, load] : files) {
        SCOPED_TRACE(name.toStdString());
        TempDataFolder temp;
        temp.write(name, c.file);
        DataFolder folder(temp.path());
        Schedule schedule(2, 1);
        load(schedule, folder);
        for (int system = 0; system <= 2; ++system) {
            const SystemEntry& entry = schedule.system(system);
            // Picks the field that the current loader fills.
            const std::int16_t value = name == u"Groups.DAT"   ? entry.groupMask
                                       : name == u"FRYING.DAT" ? entry.flyingSeconds
                                                               : entry.overrunSeconds;
            EXPECT_EQ(value, c.expected[static_cast<std::size_t>(system)]) << system;
        }
    }
}

// Values outside the 16-bit range, such as 70000 and -32769, become 0, while 32767 is kept. An
// unclosed quote costs only its own line.
INSTANTIATE_TEST_SUITE_P(
    Cases, SystemValueFiles,
    testing::Values(SystemValuesCase{"one_per_line", QByteArray("3\r\n512\r\n-1\r\n"), {3, 512, -1}},
                    SystemValuesCase{"short_file", QByteArray("7\r\n"), {7, 0, 0}},
                    SystemValuesCase{"letters", QByteArray("x\r\n9\r\n1a\r\n"), {0, 9, 0}},
                    SystemValuesCase{"beyond_16_bits", QByteArray("70000\r\n32767\r\n-32769\r\n"), {0, 32767, 0}},
                    // The unclosed quote costs its own record; the next line is read again.
                    SystemValuesCase{"quote_never_closed", QByteArray("1\r\n\"2\r\n3\r\n"), {1, 0, 3}}),
    [](const testing::TestParamInfo<SystemValuesCase>& info) { return std::string(info.param.name); });

TEST_F(ScheduleFilesTest, SystemValueFilesRoundTrip)
{
    Schedule saved(2, 1);
    saved.system(0).groupMask = 3;
    saved.system(2).groupMask = 512;
    saved.system(1).flyingSeconds = 30;
    saved.system(2).overrunSeconds = 9999;
    ASSERT_TRUE(SaveGroups(saved, m_folder));
    ASSERT_TRUE(SaveFlyingSeconds(saved, m_folder));
    ASSERT_TRUE(SaveOverrunSeconds(saved, m_folder));
    // A system with no value set is still written, as 0, one line per system.
    EXPECT_EQ(m_temp.read(QStringLiteral("Groups.DAT")), QByteArray("3\r\n0\r\n512\r\n"));

    Schedule loaded(2, 1);
    LoadGroups(loaded, m_folder);
    LoadFlyingSeconds(loaded, m_folder);
    LoadOverrunSeconds(loaded, m_folder);
    for (int system = 0; system <= 2; ++system) {
        EXPECT_EQ(loaded.system(system).groupMask, saved.system(system).groupMask);
        EXPECT_EQ(loaded.system(system).flyingSeconds, saved.system(system).flyingSeconds);
        EXPECT_EQ(loaded.system(system).overrunSeconds, saved.system(system).overrunSeconds);
    }
}

TEST_F(ScheduleFilesTest, HistoryIsAThousandQuotedLinesNewestFirst)
{
    Schedule saved(1, 1);
    saved.historyLines[0] = QStringLiteral("01/08 21:00 開始 ニュース");
    saved.historyLines[999] = QStringLiteral("oldest");
    ASSERT_TRUE(SaveHistory(saved, m_folder));
    const QByteArray bytes = m_temp.read(QStringLiteral("RIREKI.DAT"));
    // The file holds exactly kHistoryLineCount lines, even though only two of them carry text.
    EXPECT_EQ(bytes.count("\r\n"), kHistoryLineCount);
    EXPECT_TRUE(bytes.endsWith("\"oldest\"\r\n"));

    Schedule loaded(1, 1);
    LoadHistory(loaded, m_folder);
    EXPECT_EQ(loaded.historyLines, saved.historyLines);

    // A numeric line and a line with an unclosed quote each leave their history entry empty. The
    // lines after a bad line keep their positions.
    m_temp.write(QStringLiteral("RIREKI.DAT"), QByteArray("\"newest\"\r\n42\r\n\"third\"\r\n\"unclosed\r\n"));
    Schedule damaged(1, 1);
    LoadHistory(damaged, m_folder);
    EXPECT_EQ(damaged.historyLines[0], QStringLiteral("newest"));
    EXPECT_EQ(damaged.historyLines[1], QString());
    EXPECT_EQ(damaged.historyLines[2], QStringLiteral("third"));
    EXPECT_EQ(damaged.historyLines[3], QString());
}

struct SizesCase
{
    const char* name;
    std::optional<QByteArray> systems;
    std::optional<QByteArray> slots;
    int systemMax;
    int reservationMax;
};

class TableSizeFiles : public testing::TestWithParam<SizesCase>
{
};

TEST_P(TableSizeFiles, SizesOutsideTwoToNinetyNineTakeTheDefaults)
{
    const SizesCase& c = GetParam();
    TempDataFolder temp;
    if (c.systems) {
        temp.write(QStringLiteral("SYS_MAX.DAT"), *c.systems);
    }
    if (c.slots) {
        temp.write(QStringLiteral("pgm_max.dat"), *c.slots);
    }
    const TableSizes sizes = LoadTableSizes(DataFolder(temp.path()));
    EXPECT_EQ(sizes.systemMax, c.systemMax);
    EXPECT_EQ(sizes.reservationMax, c.reservationMax);
}

// Each file holds the count of systems or slots. A count of 5 systems gives systemMax 4. Counts
// from 2 to 99 are taken; anything else gives the defaults, systemMax 1 and reservationMax 4.
INSTANTIATE_TEST_SUITE_P(
    Cases, TableSizeFiles,
    testing::Values(SizesCase{"missing", std::nullopt, std::nullopt, 1, 4},
                    SizesCase{"in_range", QByteArray("5\r\n"), QByteArray("10\r\n"), 4, 10},
                    SizesCase{"smallest", QByteArray("2\r\n"), QByteArray("2\r\n"), 1, 2},
                    SizesCase{"largest", QByteArray("99\r\n"), QByteArray("99\r\n"), 98, 99},
                    SizesCase{"one_and_hundred", QByteArray("1\r\n"), QByteArray("100\r\n"), 1, 4},
                    SizesCase{"zero_and_negative", QByteArray("0\r\n"), QByteArray("-3\r\n"), 1, 4},
                    SizesCase{"beyond_16_bits", QByteArray("65538\r\n"), QByteArray("70000\r\n"), 1, 4},
                    SizesCase{"letters_and_empty", QByteArray("abc\r\n"), QByteArray(), 1, 4}),
    [](const testing::TestParamInfo<SizesCase>& info) { return std::string(info.param.name); });

TEST_F(ScheduleFilesTest, TableSizesRoundTripAsTheNumberOfSystems)
{
    // systemMax 98 is written as the count 99, and loading it gives 98 again.
    ASSERT_TRUE(SaveTableSizes(TableSizes{98, 99}, m_folder));
    EXPECT_EQ(m_temp.read(QStringLiteral("Sys_Max.DAT")), QByteArray("99\r\n"));
    const TableSizes sizes = LoadTableSizes(m_folder);
    EXPECT_EQ(sizes.systemMax, 98);
    EXPECT_EQ(sizes.reservationMax, 99);
}

TEST_F(ScheduleFilesTest, WindowStateIsZeroOneOrTwo)
{
    // Only unquoted 0, 1 and 2 are accepted; the quoted "1" is a string and is rejected.
    const std::pair<QByteArray, std::optional<WindowState>> cases[] = {
        {"0\r\n", WindowState::Normal}, {"1\r\n", WindowState::Minimized}, {"2\r\n", WindowState::Maximized},
        {"3\r\n", std::nullopt},        {"-1\r\n", std::nullopt},          {"\"1\"\r\n", std::nullopt}};
    for (const auto& [file, expected] : cases) {
        m_temp.write(QStringLiteral("Wind_Sta.DAT"), file);
        EXPECT_EQ(LoadWindowState(m_folder), expected) << file.toStdString();
    }
    ASSERT_TRUE(SaveWindowState(WindowState::Maximized, m_folder));
    EXPECT_EQ(m_temp.read(QStringLiteral("Wind_Sta.DAT")), QByteArray("2\r\n"));
}

TEST_F(ScheduleFilesTest, WindowPositionHoldsTwoThirtyTwoBitEdges)
{
    // Window edges are 32-bit values, so 70000 is kept.
    ASSERT_TRUE(SaveWindowPosition(70000, -5, m_folder));
    EXPECT_EQ(m_temp.read(QStringLiteral("Wind_Pos.DAT")), QByteArray("70000\r\n-5\r\n"));
    WindowPosition position = LoadWindowPosition(m_folder);
    EXPECT_EQ(position.left, 70000);
    EXPECT_EQ(position.top, -5);

    // 2147483648 is one above INT32_MAX, so only the left edge is lost, and the top edge still
    // loads.
    m_temp.write(QStringLiteral("Wind_Pos.DAT"), QByteArray("2147483648\r\n1200\r\n"));
    position = LoadWindowPosition(m_folder);
    EXPECT_EQ(position.left, std::nullopt);
    EXPECT_EQ(position.top, 1200);
}

// The result is the saved edge, limited to the range from 0 to screen minus window. A window wider
// than the screen starts at 0. For example, 18000 plus a width of 5000 passes 20000, so the edge
// becomes 20000 - 5000 = 15000. For INT32_MAX the result must still be 15000, with no overflow in
// the arithmetic.
TEST(PlaceWindowEdgeTest, KeepsTheWindowOnTheScreen)
{
    struct Case
    {
        std::int32_t saved, window, screen, expected;
    };
    const Case cases[] = {
        {1000, 5000, 20000, 1000},      // fits: kept
        {-300, 5000, 20000, 0},         // before the screen: 0
        {0, 5000, 20000, 0},            //
        {18000, 5000, 20000, 15000},    // beyond the right border: pulled back
        {15000, 5000, 20000, 15000},    // ends exactly at the border
        {100, 30000, 20000, 0},         // larger than the screen: starts at 0
        {INT32_MAX, 5000, 20000, 15000} // no overflow on the way
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PlaceWindowEdge(c.saved, c.window, c.screen), c.expected) << c.saved << ' ' << c.window;
    }
}

} // namespace
} // namespace quillan
