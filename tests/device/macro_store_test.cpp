/*
 * Checks how macro tables are saved to and loaded from data-folder files. MacroTables holds a
 * start and an end macro per system, plus remote names, signal names and learned signals.
 * LoadMacros, LoadSignalNames and LoadRemoteNames read into an existing table, and the Save
 * functions write it back. A macro file holds a quoted description, then one record per slot of
 * device, signal, interval and quoted comment, each ended by CR LF, with text in Shift-JIS. The
 * damaged-file cases seed every value first, so whatever the loader declines to read is seen to
 * survive.
 */
#include "device/macro_store.h"

#include "core/data_folder.h"
#include "core/sjis_codec.h"
#include "device/macro_files.h"
#include "device/name_files.h"
#include "support/temp_data_folder.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace quillan {

// Google Test finds these printers by argument-dependent lookup, so they sit in this namespace
// rather than the anonymous one. A failed comparison then shows each step's fields and comment.
void PrintTo(const MacroStep& step, std::ostream* out)
{
    *out << step.device << ',' << step.signal << ',' << step.intervalMs << ",\"" << step.comment.toStdString() << '"';
}

void PrintTo(const Macro& macro, std::ostream* out)
{
    *out << '"' << macro.description.toStdString() << "\" then " << testing::PrintToString(macro.steps);
}

namespace {

using test::TempDataFolder;

// How one empty step is written: zero device, signal and interval, an empty quoted comment, then
// CR LF.
const QByteArray kEmptyStepRecord("0,0,0,\"\"\r\n");

// A start macro as the editor leaves it: power, two channel digits, then the terminator, with a
// step kept behind it. Its comments and description hold code-page-932 text and a line break.
Macro EveningNews()
{
    Macro macro;
    macro.description = QStringLiteral("ＴＶを点けて\r\n録画開始");
    macro.steps[0] = {300, 40, 2000, QStringLiteral("電源")};
    macro.steps[1] = {300, 102, 250, QStringLiteral("Ch, tens")};
    macro.steps[2] = {72, 37, 65000, QStringLiteral("ソニー  VTR1  REC")};
    macro.steps[4] = {1000, 201, 500, QStringLiteral("behind the end")};
    return macro;
}

// The description is one quoted field spanning its line break. It is followed by 100 step records:
// three steps, the empty terminator, the kept step and 95 empty records. The comma in Ch, tens
// stays inside its quotes.
const QByteArray kEveningNewsFile =
    "\"" + EncodeSjis(u"ＴＶを点けて") + "\r\n" + EncodeSjis(u"録画開始") + "\"\r\n300,40,2000,\"" +
    EncodeSjis(u"電源") + "\"\r\n300,102,250,\"Ch, tens\"\r\n72,37,65000,\"" + EncodeSjis(u"ソニー") +
    "  VTR1  REC\"\r\n" + kEmptyStepRecord + "1000,201,500,\"behind the end\"\r\n" + kEmptyStepRecord.repeated(95);

class MacroStoreTest : public testing::Test
{
protected:
    TempDataFolder m_temp;
    // Declared after m_temp, because members are built in declaration order and this needs the
    // folder's path.
    DataFolder m_folder{m_temp.path()};
};

TEST(MacroTablesTest, StartEmptyWithDefaultNames)
{
    // With argument 2, systems 0 through 2 all hold an empty start and end macro.
    const MacroTables tables(2);
    for (int system = 0; system <= 2; ++system) {
        for (const MacroKind kind : {MacroKind::Start, MacroKind::End}) {
            EXPECT_EQ(tables.macro(system, kind), Macro());
            EXPECT_EQ(tables.macro(system, kind).length(), 0);
        }
    }
    // Remote names are padded to 20 columns, a full-width character counting two. Here that is
    // seven full-width characters plus six spaces. For remote 19 it is six full-width characters,
    // two digits and six spaces.
    EXPECT_EQ(tables.remoteNames[0], QStringLiteral("学習リモコン０      "));
    EXPECT_EQ(tables.remoteNames[19], QStringLiteral("学習リモコン19      "));
    // The 40 default signal names are indexed from 0, so index 39 is the last.
    EXPECT_EQ(tables.signalNames[0], QStringLiteral("Ch 1"));
    EXPECT_EQ(tables.signalNames[9], QStringLiteral("Ch10 / 0"));
    EXPECT_EQ(tables.signalNames[31], QStringLiteral("TUNER / LINE"));
    EXPECT_EQ(tables.signalNames[39], QStringLiteral("POWER(ON/OFF)"));
}

TEST(MacroTablesTest, AMacroRunsUpToItsFirstTerminator)
{
    Macro macro = EveningNews();
    EXPECT_EQ(macro.length(), 3);
    // Length counts the steps before the first one with signal 0, so a zero in slot 0 hides every
    // step after it.
    macro.steps[0].signal = 0;
    EXPECT_EQ(macro.length(), 0);
    for (MacroStep& step : macro.steps) {
        step.signal = 1;
    }
    // With no zero signal anywhere, every slot counts.
    EXPECT_EQ(macro.length(), kMacroStepCount);
}

TEST(MacroTablesTest, LearnedSignalsOutsideTheStoreAreEmpty)
{
    MacroTables tables(0);
    const QByteArray data = QByteArray::fromHex("0c004000");
    tables.learnedSignals[19].setSignal(40, data);
    tables.learnedSignals[0].setSignal(41, data);
    tables.learnedSignals[0].setSignal(0, data);
    EXPECT_EQ(tables.learnedSignal(19, 40), data);
    // Numbers 0 and 41 were set on remote 0 yet read back empty, as do the unset number 40 and
    // remotes 20, -1 and 699. Only numbers 1 to 40 on remotes 0 to 19 reach stored data.
    for (const auto& [remote, number] : {std::pair{0, 0}, {0, 41}, {0, 40}, {20, 1}, {-1, 1}, {699, 1}}) {
        EXPECT_TRUE(tables.learnedSignal(remote, number).isEmpty()) << remote << ' ' << number;
    }
}

TEST_F(MacroStoreTest, MissingFilesAreSavedAsEmptyMacros)
{
    const MacroTables tables(1);
    ASSERT_TRUE(SaveMacros(tables, m_folder));
    // An empty macro is written as an empty quoted description, followed by one empty record per
    // slot.
    const QByteArray empty = QByteArray("\"\"\r\n") + kEmptyStepRecord.repeated(kMacroStepCount);
    // File names carry the system number and S or E for the start or end macro. Tables built with
    // 1 cover systems 0 and 1.
    for (const char* name : {"Macro0S.DAT", "Macro0E.DAT", "Macro1S.DAT", "Macro1E.DAT"}) {
        EXPECT_EQ(m_temp.read(QString::fromLatin1(name)), empty) << name;
    }
}

TEST_F(MacroStoreTest, MacroFilesReadBackWholeAndRewriteByteForByte)
{
    m_temp.write(QStringLiteral("Macro1E.DAT"), kEveningNewsFile);
    // Loading matches the file name in any letter case.
    m_temp.write(QStringLiteral("macro0s.dat"), kEveningNewsFile); // any letter case
    MacroTables tables(1);
    LoadMacros(tables, m_folder);
    EXPECT_EQ(tables.macro(1, MacroKind::End), EveningNews());
    EXPECT_EQ(tables.macro(0, MacroKind::Start), EveningNews());
    // With no file for it, this macro stays empty.
    EXPECT_EQ(tables.macro(1, MacroKind::Start), Macro());

    ASSERT_TRUE(SaveMacros(tables, m_folder));
    EXPECT_EQ(m_temp.read(QStringLiteral("Macro1E.DAT")), kEveningNewsFile);
    EXPECT_EQ(m_temp.read(QStringLiteral("macro0s.dat")), kEveningNewsFile);
    // Saving rewrites the file under the name it was found with, rather than adding a second file.
    EXPECT_FALSE(m_temp.exists(QStringLiteral("Macro0S.DAT")));
}

// One damaged-file scenario: the file's bytes and how the expected macro differs from Previous().
struct DamagedMacroCase
{
    const char* name;
    QByteArray file;
    std::function<void(Macro&)> expected; // applied to a macro whose every value was there before
};

// Before loading, every value holds something the file would not give, so a value the reader
// leaves alone shows.
Macro Previous()
{
    Macro macro;
    macro.description = QStringLiteral("before");
    // Every slot gets the same non-default step, so any slot the loader leaves alone still reads
    // 7, 9, 123 and old.
    macro.steps.fill({7, 9, 123, QStringLiteral("old")});
    return macro;
}

class DamagedMacroFile : public testing::TestWithParam<DamagedMacroCase>
{
};

TEST_P(DamagedMacroFile, KeepsWhatItCannotRead)
{
    const DamagedMacroCase& c = GetParam();
    TempDataFolder temp;
    // Each case uses its own folder, so cases never see each other's files.
    temp.write(QStringLiteral("Macro0S.DAT"), c.file);
    DataFolder folder(temp.path());
    MacroTables tables(0);
    // Seeded before loading, because the check is what survives a read the loader rejects.
    tables.macro(0, MacroKind::Start) = Previous();
    LoadMacros(tables, folder);

    Macro expected = Previous();
    c.expected(expected);
    EXPECT_EQ(tables.macro(0, MacroKind::Start).description, expected.description);
    EXPECT_EQ(tables.macro(0, MacroKind::Start).steps, expected.steps);
}

// Each case's name becomes its test name through the last argument. Out-of-range numbers, an
// unclosed comment quote and binary bytes leave every step as it was. An unclosed description
// quote keeps even the old description.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedMacroFile,
    testing::Values(DamagedMacroCase{"empty", QByteArray(), [](Macro&) {}},
                    DamagedMacroCase{"endsEarly", QByteArray("\"d\"\r\n300,1,2000,\"a\"\r\n301,2"),
                                     [](Macro& m) {
                                         // The description and the one complete record are taken.
                                         // The cut-off record and every later slot keep their
                                         // earlier values.
                                         m.description = QStringLiteral("d");
                                         m.steps[0] = {300, 1, 2000, QStringLiteral("a")};
                                     }},
                    DamagedMacroCase{"lettersInNumbers", QByteArray("\"d\"\r\n3x0,1,20O0,\"a\"\r\n301,2,100,\"b\"\r\n"),
                                     [](Macro& m) {
                                         // A damaged step keeps the whole step it had.
                                         m.description = QStringLiteral("d");
                                         // Reading goes on after the record with letters in its
                                         // numbers, so the next record still lands in slot 1.
                                         m.steps[1] = {301, 2, 100, QStringLiteral("b")};
                                     }},
                    DamagedMacroCase{"numbersTooWide", QByteArray("\"d\"\r\n40000,-32769,3000000000,\"a\"\r\n"),
                                     [](Macro& m) { m.description = QStringLiteral("d"); }},
                    DamagedMacroCase{"quoteNeverClosed", QByteArray("\"d\"\r\n300,1,2000,\"a\r\n301,2,100,b\r\n"),
                                     [](Macro& m) { m.description = QStringLiteral("d"); }},
                    DamagedMacroCase{"descriptionNeverClosed", QByteArray("\"d\r\n300,1,2000,a\r\n"), [](Macro&) {}},
                    DamagedMacroCase{"codesOutsideEveryTable",
                                     QByteArray("\"\"\r\n999,-5,0,\"\"\r\n32767,150,-1,\"\"\r\n"),
                                     [](Macro& m) {
                                         // An empty quoted description is still read and replaces
                                         // the earlier one.
                                         m.description.clear();
                                         // Numbers that fit their fields are kept even when no
                                         // device or signal table knows them. That includes a
                                         // negative signal and an interval of -1.
                                         m.steps[0] = {999, -5, 0, QString()};
                                         m.steps[1] = {32767, 150, -1, QString()};
                                     }},
                    DamagedMacroCase{"binaryGarbage", QByteArray::fromHex("00ff81fe2c0d0a9f"), [](Macro&) {}}),
    [](const testing::TestParamInfo<DamagedMacroCase>& info) { return info.param.name; });

TEST_F(MacroStoreTest, SignalNamesRoundTripAndDefaultWhenAnyIsMissing)
{
    MacroTables tables(0);
    tables.signalNames[0] = QStringLiteral("電源");
    tables.signalNames[39] = QStringLiteral("Last, one");
    // Only names 0 and 39 differ from the defaults; the rest are saved as default text.
    ASSERT_TRUE(SaveSignalNames(tables, m_folder));
    const QByteArray saved = m_temp.read(QStringLiteral("SigName.DAT"));
    // Each name is its own quoted Shift-JIS record, so name 1 appears as the default Ch 2.
    EXPECT_TRUE(saved.startsWith("\"" + EncodeSjis(u"電源") + "\"\r\n\"Ch 2\"\r\n"));
    // The comma inside the last name stays within its quotes.
    EXPECT_TRUE(saved.endsWith("\"POWER(OFF)\"\r\n\"REW\"\r\n\"PLAY\"\r\n\"FF\"\r\n\"REC\"\r\n\"STOP\"\r\n"
                               "\"PAUSE\"\r\n\"Last, one\"\r\n"));

    MacroTables loaded(0);
    LoadSignalNames(loaded, m_folder);
    EXPECT_EQ(loaded.signalNames, tables.signalNames);

    // 39 names, or one of 40 that is not a quoted text: none of the file is taken.
    const qsizetype lastRecord = saved.lastIndexOf("\"Last");
    for (const QByteArray& damaged : {saved.left(lastRecord), saved.left(lastRecord) + "Last\r\n"}) {
        m_temp.write(QStringLiteral("SigName.DAT"), damaged);
        // The tables already hold the names read above. Getting defaults shows that a rejected
        // file resets every name instead of keeping earlier ones, unlike a single bad remote name.
        LoadSignalNames(loaded, m_folder);
        EXPECT_EQ(loaded.signalNames, DefaultSignalNames());
    }
}

TEST_F(MacroStoreTest, RemoteNamesAreFittedToTwentyColumnsAndDefaultWhenMissing)
{
    // Three records only: an ASCII name, eleven full-width letters, and three ASCII letters before
    // the same eleven.
    m_temp.write(QStringLiteral("RC_NAME.DAT"), "\"TV\"\r\n\"" + EncodeSjis(u"ＡＢＣＤＥＦＧＨＩＪＫ") + "\"\r\n\"abc" +
                                                    EncodeSjis(u"ＡＢＣＤＥＦＧＨＩＪＫ") + "\"\r\n");
    MacroTables tables(0);
    LoadRemoteNames(tables, m_folder);
    EXPECT_EQ(tables.remoteNames[0], QStringLiteral("TV                  "));
    // Eleven full-width letters take 22 columns, so the name is cut to ten letters that fill 20
    // exactly.
    EXPECT_EQ(tables.remoteNames[1], QStringLiteral("ＡＢＣＤＥＦＧＨＩＪ"));
    // Here abc takes 3 columns and eight full-width letters take 16. A ninth letter would reach
    // 21, so one space pads the name to 20.
    EXPECT_EQ(tables.remoteNames[2], QStringLiteral("abcＡＢＣＤＥＦＧＨ "));
    // Default names for remotes 3 to 9 end in a full-width digit, and those from 10 on in plain
    // digits. All are padded with six spaces.
    const char16_t* const kDigits[] = {u"３", u"４", u"５", u"６", u"７", u"８", u"９"};
    for (int remote = 3; remote <= 9; ++remote) {
        EXPECT_EQ(tables.remoteNames[static_cast<std::size_t>(remote)],
                  QStringLiteral("学習リモコン") + QString::fromUtf16(kDigits[remote - 3]) + QString(6, u' '));
    }
    for (int remote = 10; remote < kLearnedRemoteCount; ++remote) {
        EXPECT_EQ(tables.remoteNames[static_cast<std::size_t>(remote)],
                  QStringLiteral("学習リモコン%1      ").arg(remote));
    }

    // A name set directly is not fitted again on save; it is written as held.
    tables.remoteNames[4] = QStringLiteral("as held");
    ASSERT_TRUE(SaveRemoteNames(tables, m_folder));
    const QByteArray saved = m_temp.read(QStringLiteral("RC_NAME.DAT"));
    EXPECT_TRUE(saved.startsWith("\"TV                  \"\r\n"));
    EXPECT_TRUE(saved.contains("\r\n\"as held\"\r\n"));
    // Each learned remote gets exactly one record, with none extra.
    EXPECT_EQ(saved.count("\r\n"), kLearnedRemoteCount);
}

TEST_F(MacroStoreTest, AnUnreadableRemoteNameTakesOnlyItsOwnDefault)
{
    // The unquoted second record is rejected and only that name falls back to its default. The
    // fourth and later names, absent from the file, take defaults too.
    m_temp.write(QStringLiteral("RC_NAME.DAT"), QByteArray("\"A\"\r\nB\r\n\"C\"\r\n"));
    MacroTables tables(0);
    LoadRemoteNames(tables, m_folder);
    EXPECT_EQ(tables.remoteNames[0], FitRemoteName(QStringLiteral("A")));
    EXPECT_EQ(tables.remoteNames[1], DefaultRemoteName(1));
    EXPECT_EQ(tables.remoteNames[2], FitRemoteName(QStringLiteral("C")));
    EXPECT_EQ(tables.remoteNames[3], DefaultRemoteName(3));
}

} // namespace
} // namespace quillan
