/*
 * Checks that damaged schedule files cost as little as possible on load. A file of five
 * reservations is saved and one record is spoiled in several ways; the other slots must load
 * unchanged with none left running, and one test checks that the repair is logged. Spoiled or
 * missing sizes files must give table sizes that keep every reservation file and slot.
 */
#include "core/data_folder.h"
#include "core/schedule.h"
#include "core/schedule_files.h"
#include "scheduler/schedule_loader.h"
#include "support/fake_clock.h"
#include "support/temp_data_folder.h"

#include <QFile>
#include <QStringList>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <functional>

namespace quillan {
namespace {

using test::FakeClock;
using test::TempDataFolder;

// This is earlier than every start time below, so no loaded slot may be found running.
constexpr TimeCode kNow{20240110200000}; // Wednesday 2024-01-10 20:00:00

// Five daily reservations of system 0, told apart by their comments, none running.
Schedule FiveReservations()
{
    // Slots count from 1, and only system 0 is filled.
    Schedule schedule(1, 5);
    for (int slot = 1; slot <= 5; ++slot) {
        Reservation& r = schedule.at(0, slot);
        // Slot 3, for example, runs from 21:03 to 22:03, and its end time "220300" is what
        // field_missing_before_running searches for.
        r.startTime = TimeCode{20240110210000 + slot * 100};
        r.endTime = TimeCode{20240110220000 + slot * 100};
        r.remaining = 5;
        r.weekdays = {1, 1, 1, 1, 1, 1, 1};
        // The channel equals the digit ending the comment, so a loaded slot with values shifted
        // between fields shows as a mismatch at the check below.
        r.channel = static_cast<std::int16_t>(slot);
        r.comment = QStringLiteral("show %1").arg(slot);
    }
    return schedule;
}

struct DamagedRecordCase
{
    const char* name;
    std::function<QByteArray(const QByteArray&)> damageThirdRecord; // given the record without its CR LF
    std::function<QByteArray(QByteArray)> damageFile;               // applied to the whole file afterwards
    int survivors;
};

QByteArray Unchanged(QByteArray bytes)
{
    return bytes;
}

class DamagedReservationRecord : public testing::TestWithParam<DamagedRecordCase>
{
};

TEST_P(DamagedReservationRecord, CostsOnlyItsOwnSlot)
{
    const DamagedRecordCase& c = GetParam();
    TempDataFolder temp;
    DataFolder folder(temp.path());
    ASSERT_TRUE(SaveSchedule(FiveReservations(), folder));
    // Splitting at LF leaves each record ending in CR, which is cut before the damage and put back
    // after; records[2] is slot 3's record.
    QList<QByteArray> records = temp.read(QStringLiteral("PGM0.DAT")).split('\n');
    records[2] = c.damageThirdRecord(records[2].chopped(1)) + '\r';
    temp.write(QStringLiteral("PGM0.DAT"), c.damageFile(records.join('\n')));

    Schedule loaded(1, 5);
    // No sizes file was saved here, so LoadTableSizes gives the defaults.
    LoadSchedule(loaded, folder, FakeClock(kNow), LoadTableSizes(folder));

    QStringList comments;
    for (int slot = 1; slot <= 5; ++slot) {
        const Reservation& r = loaded.at(0, slot);
        EXPECT_EQ(r.running, 0) << slot;
        // A slot that could not be loaded has remaining 0 and is left out of the comparison.
        if (r.remaining != 0) {
            EXPECT_EQ(r.channel, r.comment.back().digitValue()) << slot;
            comments.append(r.comment);
        }
    }
    const QStringList all{QStringLiteral("show 1"), QStringLiteral("show 2"), QStringLiteral("show 3"),
                          QStringLiteral("show 4"), QStringLiteral("show 5")};
    QStringList expected = all;
    // A survivor count of 4 means only "show 3" is lost.
    if (c.survivors == 4) {
        expected.removeAt(2);
    }
    EXPECT_EQ(comments, expected);
}

// Every repair of a loaded file leaves a line in the log naming the file, the record and what
// was assumed.
QStringList g_logged;

// Keeps each message prefixed with its logging category, or with nothing when the message has
// none.
void RememberMessage(QtMsgType, const QMessageLogContext& context, const QString& message)
{
    g_logged.append(QString::fromLatin1(context.category ? context.category : "") + u' ' + message);
}

TEST(DamagedFileLogTest, RepairIsLoggedWithFileRecordAndAssumption)
{
    TempDataFolder temp;
    DataFolder folder(temp.path());
    ASSERT_TRUE(SaveSchedule(FiveReservations(), folder));
    QList<QByteArray> records = temp.read(QStringLiteral("PGM0.DAT")).split('\n');
    // Dropping everything up to the first comma leaves the record one field short.
    records[2] = records[2].sliced(records[2].indexOf(',') + 1);
    temp.write(QStringLiteral("PGM0.DAT"), records.join('\n'));

    g_logged.clear();
    // The handler catches messages only during the load, and the previous one is put back straight
    // after.
    const QtMessageHandler previous = qInstallMessageHandler(RememberMessage);
    Schedule loaded(1, 5);
    LoadSchedule(loaded, folder, FakeClock(kNow), LoadTableSizes(folder));
    qInstallMessageHandler(previous);

    // Exactly one message may mention this record.
    const QStringList repairs = g_logged.filter(QStringLiteral("PGM0.DAT record 3"));
    ASSERT_EQ(repairs.size(), 1) << g_logged.join(u'\n').toStdString();
    // The category must come first, as RememberMessage writes it.
    EXPECT_TRUE(repairs[0].startsWith(QStringLiteral("quillan.files "))) << repairs[0].toStdString();
    EXPECT_TRUE(repairs[0].contains(QStringLiteral("12 fields instead of 13"))) << repairs[0].toStdString();
    EXPECT_TRUE(repairs[0].contains(QStringLiteral("empty"))) << repairs[0].toStdString();
}

// The unclosed_quote case cuts the record's last byte, and the last two cases change only line
// ends, which must not cost any slot.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedReservationRecord,
    testing::Values(DamagedRecordCase{"field_missing", [](const QByteArray& r) { return r.sliced(r.indexOf(',') + 1); },
                                      Unchanged, 4},
                    DamagedRecordCase{"field_extra", [](const QByteArray& r) { return "1," + r; }, Unchanged, 4},
                    // Shifted by one value, "running" would read 1 and the slot would run at start-up.
                    DamagedRecordCase{"field_missing_before_running",
                                      [](const QByteArray& r) { return QByteArray(r).replace("220300,0,", "220300,"); },
                                      Unchanged, 4},
                    DamagedRecordCase{
                        "nul_byte",
                        [](const QByteArray& r) { return QByteArray(r).replace("show", QByteArray("sh\0w", 4)); },
                        Unchanged, 4},
                    DamagedRecordCase{"unclosed_quote", [](const QByteArray& r) { return r.chopped(1); }, Unchanged, 4},
                    DamagedRecordCase{"lf_only_line_ends", [](const QByteArray& r) { return r; },
                                      [](QByteArray f) { return f.replace("\r\n", "\n"); }, 5},
                    DamagedRecordCase{"cr_only_line_ends", [](const QByteArray& r) { return r; },
                                      [](QByteArray f) { return f.replace("\r\n", "\r"); }, 5}),
    [](const testing::TestParamInfo<DamagedRecordCase>& info) { return std::string(info.param.name); });

struct SizesFileCase
{
    const char* name;
    std::optional<QByteArray> bytes; // nullopt: a file that exists but cannot be read
};

class DamagedSizesFile : public testing::TestWithParam<SizesFileCase>
{
};

// Five systems of six slots saved, then one sizes file spoiled at a time.
TEST_P(DamagedSizesFile, TakesTheSizeFromTheReservationFilesAndDeletesNone)
{
    const SizesFileCase& c = GetParam();
    // Each sizes file is spoiled in turn, in a fresh folder, with the other one left correct.
    for (const QString& spoiled : {QStringLiteral("Sys_Max.DAT"), QStringLiteral("PGM_Max.DAT")}) {
        SCOPED_TRACE(spoiled.toStdString());
        TempDataFolder temp;
        DataFolder folder(temp.path());
        // Systems 0 to 4 with slots 1 to 6; the last slot is marked so that a size guessed too
        // small would lose it.
        Schedule saved(4, 6);
        saved.at(4, 6).comment = QStringLiteral("last");
        ASSERT_TRUE(SaveSchedule(saved, folder));
        ASSERT_TRUE(SaveTableSizes(TableSizes{4, 6}, folder));
        if (c.bytes) {
            temp.write(spoiled, *c.bytes);
        } else {
            // The file is replaced by a symlink to a target that does not exist, so its name is
            // present but it cannot be opened.
            ASSERT_TRUE(folder.remove(spoiled));
            ASSERT_TRUE(QFile::link(temp.path() + QStringLiteral("/nowhere"), temp.path() + u'/' + spoiled));
        }

        const TableSizes sizes = LoadTableSizes(folder);
        EXPECT_EQ(sizes.systemMax, 4);
        EXPECT_EQ(sizes.reservationMax, 6);
        // Only a spoiled PGM_Max.DAT sets strayFilesMayGo, and even then no reservation file may
        // be deleted below.
        EXPECT_EQ(sizes.strayFilesMayGo, spoiled == u"PGM_Max.DAT");

        Schedule loaded(sizes.systemMax, sizes.reservationMax);
        LoadSchedule(loaded, folder, FakeClock(kNow), LoadTableSizes(folder));
        // Every system's reservation file, 0 to 4, must still exist after the load.
        for (int system = 0; system <= 4; ++system) {
            EXPECT_TRUE(folder.exists(ReservationFileName(system))) << system;
        }
        EXPECT_EQ(loaded.at(4, 6).comment, QStringLiteral("last"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedSizesFile,
    testing::Values(SizesFileCase{"empty", QByteArray()}, SizesFileCase{"garbage", QByteArray("x7\r\n")},
                    SizesFileCase{"above_99", QByteArray("150\r\n")}, SizesFileCase{"below_2", QByteArray("1\r\n")},
                    SizesFileCase{"unreadable", std::nullopt}),
    [](const testing::TestParamInfo<SizesFileCase>& info) { return std::string(info.param.name); });

TEST(MissingSizesFilesTest, TakeTheDefaultsAndDeleteNoReservationFile)
{
    TempDataFolder temp;
    DataFolder folder(temp.path());
    ASSERT_TRUE(SaveSchedule(Schedule(4, 6), folder));

    const TableSizes sizes = LoadTableSizes(folder);
    EXPECT_EQ(sizes.systemMax, kDefaultSystemMax);
    EXPECT_EQ(sizes.reservationMax, kDefaultReservationMax);
    // With no sizes files at all, the defaults are used and nothing is marked for removal.
    EXPECT_FALSE(sizes.strayFilesMayGo);
    Schedule loaded(sizes.systemMax, sizes.reservationMax);
    LoadSchedule(loaded, folder, FakeClock(kNow), LoadTableSizes(folder));
    // System 4's file must survive whatever the defaults are.
    EXPECT_TRUE(folder.exists(ReservationFileName(4)));
}

} // namespace
} // namespace quillan
