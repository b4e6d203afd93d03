// ManuRec.DAT: the test recording's choices kept between openings of the recorder settings.
#include "recording/manual_recording_file.h"

#include "core/data_folder.h"
#include "support/temp_data_folder.h"

#include <gtest/gtest.h>

namespace quillan {

// Found by the test framework next to the type it prints.
static void PrintTo(const ManualRecordingChoices& c, std::ostream* out)
{
    *out << '{' << c.formatLine << ", " << c.kindLine << ", " << c.fs44Choice << ", " << c.deEmphasis << ", "
         << c.normalize << '}';
}

namespace {

using namespace Qt::StringLiterals;

// Each test gets a fresh temporary home with a DataFolder rooted in it, so ManuRec.DAT is absent
// until a test writes it.
class ManualRecordingFileTest : public testing::Test
{
protected:
    // This member is declared before folder, so it is built first and its path is ready when
    // folder is initialised.
    test::TempDataFolder home;
    DataFolder folder{home.path()};
};

TEST_F(ManualRecordingFileTest, FiveNumbersOneALineReadBackAsWritten)
{
    const ManualRecordingChoices choices{23, 8, 4, true, false};
    ASSERT_TRUE(SaveManualRecordingChoices(choices, folder));
    // Each of the five values goes on its own CRLF-ended line, with the booleans stored as 1 and
    // 0.
    EXPECT_EQ(home.read(u"ManuRec.DAT"_s), "23\r\n8\r\n4\r\n1\r\n0\r\n");
    EXPECT_EQ(LoadManualRecordingChoices(folder), choices);
}

TEST_F(ManualRecordingFileTest, WithoutTheFileTheFirstLinesAndNoConversionAreChosen)
{
    // A missing file yields index 0 for each list and false for both flags.
    EXPECT_EQ(LoadManualRecordingChoices(folder), (ManualRecordingChoices{0, 0, 0, false, false}));
}

struct DamagedCase
{
    const char* bytes;
    ManualRecordingChoices read;
};

class DamagedManualRecordingFileTest : public ManualRecordingFileTest, public testing::WithParamInterface<DamagedCase>
{
};

// Each line is judged on its own, so one bad value does not spoil the lines around it.
TEST_P(DamagedManualRecordingFileTest, AValueThatCannotBeChosenKeepsItsStartingChoiceOnly)
{
    home.write(u"ManuRec.DAT"_s, GetParam().bytes);
    EXPECT_EQ(LoadManualRecordingChoices(folder), GetParam().read);
}

// The rows read as follows. 24, 9, 5 and 2 are out of range and fall back, while the final 1 still
// sets normalize. The -1 lines fall back while 3, 1 and 1 are kept. A quoted text line falls back
// alone. A short or empty file leaves its missing lines at their starting values.
INSTANTIATE_TEST_SUITE_P(Files, DamagedManualRecordingFileTest,
                         testing::Values(DamagedCase{"24\r\n9\r\n5\r\n2\r\n1\r\n", {0, 0, 0, false, true}},
                                         // A line that no longer held a selection.
                                         DamagedCase{"-1\r\n-1\r\n3\r\n1\r\n1\r\n", {0, 0, 3, true, true}},
                                         DamagedCase{"5\r\n\"x\"\r\n2\r\n", {5, 0, 2, false, false}},
                                         DamagedCase{"7\r\n", {7, 0, 0, false, false}},
                                         DamagedCase{"", {0, 0, 0, false, false}}));

} // namespace
} // namespace quillan
