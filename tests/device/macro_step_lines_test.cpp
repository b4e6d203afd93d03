/*
 * Checks how a macro is turned into display rows: a two-digit slot number, the remote name, the
 * signal name, a right-aligned interval and the step comment. Widths are counted in Shift-JIS
 * bytes, so a full-width character takes two columns. The fixture holds the remote and signal name
 * tables that MacroStepLines, MacroStepLine and AutoStepComment read, with two entries replaced to
 * show fitting and truncation. MacroLineCount and the returned row list are checked to agree on
 * how many slots are shown.
 */
#include "device/macro_step_lines.h"

#include "core/sjis_codec.h"

#include <gtest/gtest.h>

namespace quillan {
namespace {

class MacroStepLinesTest : public testing::Test
{
protected:
    MacroStepLinesTest()
    {
        // Every learned remote starts with its default name before slot 2 is replaced.
        for (int remote = 0; remote < kLearnedRemoteCount; ++remote) {
            m_remoteNames[static_cast<std::size_t>(remote)] = DefaultRemoteName(remote);
        }
        // Fitted like a loaded name, so the row for device 302 shows it padded to the 20-column
        // remote field.
        m_remoteNames[2] = FitRemoteName(QStringLiteral("居間のＴＶ"));
        // Too long for the signal column, so row 2 shows only its first six characters. The member
        // initialiser has already filled the other defaults before this body runs.
        m_signalNames[0] = QStringLiteral("とても長い信号の名前です");
    }

    QStringList lines(const Macro& macro, int from = 0) const
    {
        return MacroStepLines(macro, from, m_remoteNames, m_signalNames);
    }

    RemoteNames m_remoteNames;
    SignalNames m_signalNames = DefaultSignalNames();
};

TEST_F(MacroStepLinesTest, AnEmptyMacroShowsThreeNumberedLines)
{
    EXPECT_EQ(lines(Macro{}), (QStringList{QStringLiteral(" 1 "), QStringLiteral(" 2 "), QStringLiteral(" 3 ")}));
}

TEST_F(MacroStepLinesTest, StepsShowInColumns)
{
    Macro macro;
    macro.steps[0] = MacroStep{0, 40, 1000, QStringLiteral("電源")};
    macro.steps[1] = MacroStep{302, 1, 250, QStringLiteral("一\r\n二")};
    macro.steps[2] = MacroStep{1000, 426, 65000, QString()};
    macro.steps[3] = MacroStep{1000, 1203, 3000, QStringLiteral("x")};
    // Behind the terminator: kept, shown, never run.
    macro.steps[5] = MacroStep{300, 5, 500, QStringLiteral("kept")};
    // Step 4 has signal 0 and ends the macro, so row 5 shows only its number. Row 7 is the second
    // slot past the last filled one.
    const QStringList expected = {
        QStringLiteral(" 1 ビクターTV1 (Preset) POWER(ON/OFF)  1000 電源"),
        QStringLiteral(" 2 居間のＴＶ           とても長い信    250 一二"), // one row
        QStringLiteral(" 3 ＨＤＤレコーダー      8S 8WAV+MP3a 65000 "),
        QStringLiteral(" 4 ＨＤＤレコーダー                    3000 x"),
        QStringLiteral(" 5 "),
        QStringLiteral(" 6 学習リモコン０       Ch 5            500 kept"),
        QStringLiteral(" 7 "),
    };
    EXPECT_EQ(lines(macro), expected);
    // Starting at index 5 yields the same rows from slot 6 on, numbered by their place in the
    // macro rather than in the returned list.
    EXPECT_EQ(lines(macro, 5), expected.mid(5));
    // The comment starts in the same column on every step line.
    for (int row = 0; row < 4; ++row) {
        // Subtracting the Shift-JIS size of the last space-separated part leaves the byte column
        // where the comment begins. In row 1 that is 3 bytes for the number, 20 for the remote
        // name and 21 for the signal and interval columns. Row 3 has no comment, so its whole row
        // is 44 bytes.
        EXPECT_EQ(EncodeSjis(expected[row]).size() - EncodeSjis(expected[row].section(u' ', -1)).size(), 44) << row;
    }
}

TEST_F(MacroStepLinesTest, ListRunsTwoSlotsPastTheEndUpToTheHundredth)
{
    // Each pair is filled steps and expected rows. Here n steps give n + 3 rows: the terminator
    // slot and two more. So 5 steps give 8 rows, and the count stops at 100, reached from 97 steps
    // on.
    const std::pair<int, int> kCases[] = {{0, 3}, {1, 4}, {5, 8}, {96, 99}, {97, 100}, {98, 100}, {100, 100}};
    for (const auto& [steps, count] : kCases) {
        Macro macro;
        for (int slot = 0; slot < steps; ++slot) {
            // Any nonzero signal makes the slot a step, so the first slots run without a
            // terminator.
            macro.steps[static_cast<std::size_t>(slot)] = MacroStep{300, 1, 1000, {}};
        }
        EXPECT_EQ(MacroLineCount(macro), count) << steps;
        EXPECT_EQ(lines(macro).size(), count) << steps;
    }
}

TEST_F(MacroStepLinesTest, NumbersShowTheirLastTwoDigits)
{
    // The first argument is a zero-based index, so 8 shows as 9. Index 99 shows as 00 because only
    // the last two digits of 100 are kept.
    EXPECT_EQ(MacroStepLine(8, MacroStep{}, m_remoteNames, m_signalNames), QStringLiteral(" 9 "));
    EXPECT_EQ(MacroStepLine(98, MacroStep{}, m_remoteNames, m_signalNames), QStringLiteral("99 "));
    EXPECT_EQ(MacroStepLine(99, MacroStep{}, m_remoteNames, m_signalNames), QStringLiteral("00 "));
}

TEST_F(MacroStepLinesTest, AutoCommentNamesDeviceAndSignalWithoutPadding)
{
    // Remote padding is trimmed before the two-space separator. The default name of learned remote
    // 0, which device 300 picks, loses its six trailing spaces.
    EXPECT_EQ(AutoStepComment(0, 40, m_remoteNames, m_signalNames),
              QStringLiteral("ビクターTV1 (Preset)  POWER(ON/OFF)"));
    EXPECT_EQ(AutoStepComment(300, 103, m_remoteNames, m_signalNames), QStringLiteral("学習リモコン０  Ch ３桁目"));
    EXPECT_EQ(AutoStepComment(1000, 200, m_remoteNames, m_signalNames), QStringLiteral("ＨＤＤレコーダー  REC END"));
}

} // namespace
} // namespace quillan
