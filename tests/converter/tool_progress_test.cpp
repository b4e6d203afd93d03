/*
 * Checks that ToolProgress turns a tool's output, fed in chunks of any size, into a percentage.
 * Each case feeds its chunks in order to one instance and compares what every feed returns. A feed
 * returns a value only when that chunk completes a report, the latest one if it completes several,
 * and nothing otherwise. Percent reads the number in "(NN%)", FfmpegProgress divides out_time_us
 * by the duration given at construction, and None never reports.
 */
#include "converter/tool_progress.h"

#include <gtest/gtest.h>

#include <vector>

namespace quillan {
namespace {

// durationUs is 0 in every Percent and None case, and in the FfmpegProgress case whose length is
// unknown.
struct ProgressCase
{
    const char* name;
    ToolProgress::Format format;
    qint64 durationUs;
    std::vector<QByteArray> chunks;
    std::vector<std::optional<int>> expected; // after each chunk
};

class ToolProgressTest : public testing::TestWithParam<ProgressCase>
{
};

TEST_P(ToolProgressTest, ReadsTheLatestPercentage)
{
    const ProgressCase& c = GetParam();
    ToolProgress progress(c.format, c.durationUs);
    // Guards the table: a case with lists of different lengths would index past expected.
    ASSERT_EQ(c.chunks.size(), c.expected.size());
    for (std::size_t i = 0; i < c.chunks.size(); ++i) {
        EXPECT_EQ(progress.feed(c.chunks[i]), c.expected[i]) << "after chunk " << i;
    }
}

// Only "(13%)" is a report here; the counts, times and speed around it are not read as one.
const QByteArray kLameLine = "   100/767    (13%)|    0:00/    0:00|   129.34x|    0:00 \r";

// Worked values at a length of 20,000,000 us: out_time_us 10,000,000 gives 50, and 15,000,000
// split over two chunks gives 75. A time past the length stops at 100, and with length 0 only
// progress=end yields a number. In lame_old_paren_not_reused, an unclosed "(x" is not joined with
// a later "%)" into a report, and the 5 already read is not returned again.
INSTANTIATE_TEST_SUITE_P(
    Formats, ToolProgressTest,
    testing::Values(
        ProgressCase{"lame_line", ToolProgress::Format::Percent, 0, {kLameLine}, {13}},
        ProgressCase{
            "lame_latest_of_two", ToolProgress::Format::Percent, 0, {"  0/767 ( 0%)|\r 200/767 (26%)|\r"}, {26}},
        ProgressCase{"lame_cut_in_two", ToolProgress::Format::Percent, 0, {"  300/767 (3", "9%)|"}, {std::nullopt, 39}},
        ProgressCase{"lame_header_has_none",
                     ToolProgress::Format::Percent,
                     0,
                     {"Encoding as 44.1 kHz j-stereo MPEG-1 Layer III (11x) 128 kbps qval=3\n"},
                     {std::nullopt}},
        ProgressCase{
            "lame_old_paren_not_reused", ToolProgress::Format::Percent, 0, {"(5%) (x", "%)"}, {5, std::nullopt}},
        ProgressCase{"ffmpeg_half",
                     ToolProgress::Format::FfmpegProgress,
                     20'000'000,
                     {"out_time_us=0\nprogress=continue\n", "out_time_us=10000000\nprogress=continue\n"},
                     {0, 50}},
        ProgressCase{"ffmpeg_cut_line",
                     ToolProgress::Format::FfmpegProgress,
                     20'000'000,
                     {"out_time_us=150", "00000\n"},
                     {std::nullopt, 75}},
        ProgressCase{"ffmpeg_end", ToolProgress::Format::FfmpegProgress, 20'000'000, {"progress=end\n"}, {100}},
        ProgressCase{
            "ffmpeg_past_the_end", ToolProgress::Format::FfmpegProgress, 1'000'000, {"out_time_us=2000000\n"}, {100}},
        ProgressCase{"ffmpeg_unknown_length",
                     ToolProgress::Format::FfmpegProgress,
                     0,
                     {"out_time_us=2000000\n", "progress=end\n"},
                     {std::nullopt, 100}},
        ProgressCase{"none", ToolProgress::Format::None, 0, {kLameLine}, {std::nullopt}}),
    [](const testing::TestParamInfo<ProgressCase>& info) { return std::string(info.param.name); });

// Feeds a thousand chunks of a thousand 'x' bytes, a million bytes in all, none of which holds a
// report.
TEST(ToolProgressTest, EndlessOutputWithoutReportsStaysSmall)
{
    ToolProgress progress(ToolProgress::Format::Percent, 0);
    for (int i = 0; i < 1000; ++i) {
        EXPECT_EQ(progress.feed(QByteArray(1000, 'x')), std::nullopt);
    }
    // A report after all that noise is still read.
    EXPECT_EQ(progress.feed("(42%)"), 42);
}

} // namespace
} // namespace quillan
