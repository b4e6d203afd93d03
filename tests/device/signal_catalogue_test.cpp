/*
 * Tests the catalogue that turns device and signal codes into fixed-width display text and into
 * the rows of the editor's lists. Device texts must measure 20 by SjisWidth for every code from -2
 * to 1002, and recording signal texts must measure 13. Undefined codes fall back to a fixed filler
 * text. The list tests check row counts, the row-to-code and code-to-row maps in both directions,
 * and the marks that begin each row. The internal control tests check how a recording row and an
 * output kind row combine into one code.
 */
#include "device/signal_catalogue.h"

#include "core/sjis_codec.h"

#include <gtest/gtest.h>

namespace quillan {
namespace {

// Holds the expected text as UTF-16, so full-width characters can be written as they are.
struct CodeText
{
    int code;
    const char16_t* text;
};

class CatalogueTest : public testing::Test
{
protected:
    // All remotes start with their default names, and only remote 1 gets a custom one.
    CatalogueTest()
    {
        for (int remote = 0; remote < kLearnedRemoteCount; ++remote) {
            m_remoteNames[static_cast<std::size_t>(remote)] = DefaultRemoteName(remote);
        }
        // The name has five full-width characters, ten columns, so code 301 must show it with ten
        // spaces to reach 20.
        m_remoteNames[1] = FitRemoteName(QStringLiteral("居間のＴＶ"));
    }

    RemoteNames m_remoteNames;
    SignalNames m_signalNames = DefaultSignalNames();
};

TEST_F(CatalogueTest, DeviceTextsAreTwentyColumns)
{
    // Covers the first and last codes of several preset ranges, remotes 300 to 319, the recorder
    // 1000, and codes in the gaps, which all get the undefined-device text.
    const CodeText kCases[] = {
        {0, u"ビクターTV1 (Preset)"},    {2, u"ビクターTV3 (Preset)"},   {16, u"三洋    TV1 (Preset)"},
        {27, u"三洋    VTR4(Preset)"},   {56, u"ゼネラルTV2 (Preset)"},  {64, u"ソニー  TV  (Preset)"},
        {96, u"ＮＥＣ  TV  (Preset)"},   {105, u"ＮＥＣ  VTR2(Preset)"}, {155, u"三菱    VTR4(Preset)"},
        {300, u"学習リモコン０      "},  {301, u"居間のＴＶ          "}, {319, u"学習リモコン19      "},
        {1000, u"ＨＤＤレコーダー    "}, {3, u"未定義の装置        "},   {57, u"未定義の装置        "},
        {156, u"未定義の装置        "},  {299, u"未定義の装置        "}, {320, u"未定義の装置        "},
        {999, u"未定義の装置        "},  {-1, u"未定義の装置        "},  {32767, u"未定義の装置        "},
    };
    for (const CodeText& c : kCases) {
        EXPECT_EQ(DeviceText(c.code, m_remoteNames), QString::fromUtf16(c.text)) << c.code;
    }
    // Every code, defined or not, must give a text exactly 20 wide.
    for (int code = -2; code <= 1002; ++code) {
        EXPECT_EQ(SjisWidth(DeviceText(code, m_remoteNames)), 20) << code;
    }
}

TEST_F(CatalogueTest, SignalTextsNameEverySignalCode)
{
    // Name index 4 belongs to code 5. Its seven full-width characters measure 14, so the text
    // keeps six characters plus one space to make 13.
    m_signalNames[4] = QStringLiteral("ＢＳデジタル１");
    // Codes 207 and 1099 get an eight-column text, 1203 and the unused 10004 and 10099 get an
    // empty one, and codes outside every range get the undefined-signal text.
    const CodeText kCases[] = {
        {1, u"Ch 1         "},
        {5, u"ＢＳデジタル "},
        {10, u"Ch10 / 0     "},
        {40, u"POWER(ON/OFF)"},
        {100, u"Ch ダイレクト"},
        {101, u"Ch １桁目    "},
        {102, u"Ch ２桁目    "},
        {103, u"Ch ３桁目    "},
        {200, u"REC END      "},
        {10000, u"Fs44 Fast    "},
        {10001, u"Fs44 Normal  "},
        {10002, u"Fs44 High    "},
        {10003, u"Fs44 VeryHigh"},
        {10010, u"DeEmphasis   "},
        {10011, u"Normalize    "},
        {201, u"48S16WAV     "},
        {404, u"22S16WAV+MP3a"},
        {426, u" 8S 8WAV+MP3a"},
        {1036, u" 8M 8WAV+WMAb"},
        {207, u"WAV     "},
        {1203, u""},
        {1099, u"WAV+WMAb"},
        {10004, u""},
        {10099, u""},
        {0, u"未定義の信号 "},
        {41, u"未定義の信号 "},
        {99, u"未定義の信号 "},
        {104, u"未定義の信号 "},
        {199, u"未定義の信号 "},
        {10100, u"未定義の信号 "},
        {-1, u"未定義の信号 "},
    };
    for (const CodeText& c : kCases) {
        EXPECT_EQ(SignalText(c.code, m_signalNames), QString::fromUtf16(c.text)) << c.code;
    }
}

TEST_F(CatalogueTest, DeviceListHoldsTheTvsTheVtrsThenTheRemotes)
{
    // 17 TV rows, 27 VTR rows and the 20 learned remotes make 64.
    const QStringList list = DeviceList(m_remoteNames);
    ASSERT_EQ(list.size(), 64);
    // Each row starts with one mark for its class, and the rest of the row is the device text, as
    // the loop below checks.
    EXPECT_EQ(list[0], QStringLiteral("■ビクターTV1 (Preset)"));
    EXPECT_EQ(list[16], QStringLiteral("■三菱    TV  (Preset)"));
    EXPECT_EQ(list[17], QStringLiteral("▲ビクターVTR1(Preset)"));
    EXPECT_EQ(list[43], QStringLiteral("▲三菱    VTR4(Preset)"));
    EXPECT_EQ(list[45], QStringLiteral("●居間のＴＶ          "));

    // Rows do not follow code order: row 3 is code 16 and row 17 is code 8. The TVs are listed
    // before the VTRs while their codes interleave.
    const std::pair<int, int> kCodes[] = {{0, 0},   {3, 16},   {16, 144}, {17, 8},
                                          {24, 40}, {43, 155}, {44, 300}, {63, 319}};
    for (const auto& [entry, code] : kCodes) {
        EXPECT_EQ(DeviceListCode(entry), code) << entry;
    }
    for (int entry = 0; entry < list.size(); ++entry) {
        const std::optional<int> code = DeviceListCode(entry);
        ASSERT_TRUE(code.has_value()) << entry;
        // Every row must map to a code and back to the same row.
        EXPECT_EQ(DeviceListEntry(*code), entry);
        EXPECT_EQ(list[entry].mid(1), DeviceText(*code, m_remoteNames)) << entry;
    }
    EXPECT_EQ(DeviceListCode(-1), std::nullopt);
    EXPECT_EQ(DeviceListCode(64), std::nullopt);
    // Codes with no row, a gap code, one past the remotes, the recorder and -1, all map to row 0.
    for (const int code : {3, 320, 1000, -1}) {
        EXPECT_EQ(DeviceListEntry(code), 0) << code;
    }
}

TEST_F(CatalogueTest, SignalListMarksTheDeviceClassesThatAcceptEachSignal)
{
    // Row 25 shows name index 25, because rows 0 to 39 stand for codes 1 to 40.
    m_signalNames[25] = QStringLiteral("チャンネル＋");
    const QStringList list = SignalList(m_signalNames);
    // Codes 1 to 40 and 100 to 103 give 44 rows.
    ASSERT_EQ(list.size(), 44);
    // After the leading ●, learned remotes take every signal. ■ marks what preset TVs accept and ▲
    // what preset VTRs accept, with a full-width space in an unmarked column.
    const CodeText kCases[] = {
        {0, u"●　　Ch 1"},
        {25, u"●■▲チャンネル＋"},
        {26, u"●■▲Ch-"},
        {27, u"●■　VOL+"},
        {28, u"●■　VOL-"},
        {31, u"●■▲TUNER / LINE"},
        {32, u"●　　POWER(OFF)"},
        {33, u"●　▲REW"},
        {38, u"●　▲PAUSE"},
        {39, u"●■▲POWER(ON/OFF)"},
        {40, u"●　　Ch ダイレクト"},
        {41, u"●　　Ch １桁目"},
        {42, u"●　　Ch ２桁目"},
        {43, u"●　　Ch ３桁目"},
    };
    for (const CodeText& c : kCases) {
        EXPECT_EQ(list[c.code], QString::fromUtf16(c.text)) << c.code;
    }

    const std::pair<int, int> kCodes[] = {{0, 1}, {39, 40}, {40, 100}, {43, 103}};
    for (const auto& [entry, code] : kCodes) {
        EXPECT_EQ(SignalListCode(entry), code) << entry;
    }
    EXPECT_EQ(SignalListCode(-1), std::nullopt);
    EXPECT_EQ(SignalListCode(44), std::nullopt);

    int tvSignals = 0;
    int vtrSignals = 0;
    // Counted over all signal codes: 6 are accepted by preset TVs and 10 by preset VTRs. Channel
    // direct, 100, is accepted by neither.
    for (int signal = 1; signal <= kSignalCount; ++signal) {
        tvSignals += PresetTvAccepts(signal) ? 1 : 0;
        vtrSignals += PresetVtrAccepts(signal) ? 1 : 0;
    }
    EXPECT_EQ(tvSignals, 6);
    EXPECT_EQ(vtrSignals, 10);
    EXPECT_FALSE(PresetTvAccepts(100));
    EXPECT_FALSE(PresetVtrAccepts(100));
}

TEST(InternalControlTest, ListsAndCodes)
{
    const QStringList internal = InternalControlList();
    // REC END, 24 recording formats in rows 1 to 24, four Fs44 items and two more controls make
    // 31.
    ASSERT_EQ(internal.size(), 31);
    EXPECT_EQ(internal[0], QStringLiteral("REC END"));
    EXPECT_EQ(internal[1], QStringLiteral("48000Hz Stereo 16bit"));
    EXPECT_EQ(internal[18], QStringLiteral(" 8000Hz Stereo  8bit"));
    EXPECT_EQ(internal[24], QStringLiteral(" 8000Hz Mono    8bit"));
    EXPECT_EQ(internal[25], QStringLiteral("Fs44Convert Fast    "));
    EXPECT_EQ(internal[28], QStringLiteral("Fs44Convert VeryHigh"));
    EXPECT_EQ(internal[29], QStringLiteral("DeEmphasis          "));
    EXPECT_EQ(internal[30], QStringLiteral("Normalize           "));
    EXPECT_EQ(OutputKindList(),
              QStringList({QStringLiteral("WAVE"), QStringLiteral("MP3a"), QStringLiteral("WAVE+MP3a"),
                           QStringLiteral("MP3b"), QStringLiteral("WAVE+MP3b"), QStringLiteral("WMAa"),
                           QStringLiteral("WAVE+WMAa"), QStringLiteral("WMAb"), QStringLiteral("WAVE+WMAb")}));

    struct Case
    {
        int internalEntry;
        int kindEntry;
        std::optional<int> code;
    };
    // A recording row gives a kind code times 100 plus a format, e.g. row 1 with kind row 0 gives
    // 201. Row 0 and rows 25 to 30 ignore the kind row, even 99. Rows outside 0 to 30 and, for
    // recordings, kind rows outside 0 to 8 give none.
    const Case kCases[] = {
        {1, 0, 201},    {24, 8, 1036},         {18, 2, 426},          {12, 0, 216},         {0, 0, 200},
        {0, 8, 200},    {0, 99, 200},          {25, 3, 10000},        {28, 0, 10003},       {29, 0, 10010},
        {30, 0, 10011}, {31, 0, std::nullopt}, {-1, 0, std::nullopt}, {1, 9, std::nullopt}, {1, -1, std::nullopt},
    };
    for (const Case& c : kCases) {
        EXPECT_EQ(InternalCode(c.internalEntry, c.kindEntry), c.code) << c.internalEntry << ',' << c.kindEntry;
    }
}

TEST(InternalControlTest, EveryRecordingEntryNamesItsFormatAndKind)
{
    const QStringList internal = InternalControlList();
    const QStringList kinds = OutputKindList();
    const SignalNames names = DefaultSignalNames();
    for (int entry = 1; entry <= 24; ++entry) {
        for (int kindEntry = 0; kindEntry < kinds.size(); ++kindEntry) {
            // A missing code becomes 0, which finds no format, so the assertion below stops the
            // test.
            const int code = InternalCode(entry, kindEntry).value_or(0);
            // Splits the code: for 426, 26 is the format and 4 the kind.
            const std::optional<RecordingFormat> format = FindRecordingFormat(code % 100);
            ASSERT_TRUE(format.has_value()) << code;
            EXPECT_EQ(format->listText, internal[entry]);
            const std::optional<OutputKind> kind = OutputKindFromCode(code / 100);
            ASSERT_TRUE(kind.has_value()) << code;
            EXPECT_EQ(OutputKindText(*kind), kinds[kindEntry]);
            // Every recording code's signal text must measure 13.
            EXPECT_EQ(SjisWidth(SignalText(code, names)), 13) << code;
        }
    }
    const std::optional<RecordingFormat> mono = FindRecordingFormat(14);
    ASSERT_TRUE(mono.has_value());
    EXPECT_EQ(mono->sampleRate, 22050);
    EXPECT_EQ(mono->channels, 1);
    EXPECT_EQ(mono->bits, 16);
    // 7 and 50 are not formats, and 1 and 11 lie just outside the kind codes 2 to 10 that the kind
    // rows produce.
    EXPECT_EQ(FindRecordingFormat(7), std::nullopt);
    EXPECT_EQ(FindRecordingFormat(50), std::nullopt);
    EXPECT_EQ(OutputKindFromCode(1), std::nullopt);
    EXPECT_EQ(OutputKindFromCode(11), std::nullopt);
}

} // namespace
} // namespace quillan
