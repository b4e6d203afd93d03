/*
 * Tests the mapping between the macro editor's list rows and a step's device and signal codes. A
 * StepChoice is external, a device row and a signal row, or internal, a control row and an output
 * kind row. ChoiceFitsDevice checks that a preset accepts the chosen key, and ChosenCodes turns
 * rows into codes. ClipStep goes back from a stored MacroStep to rows, leaving a part unselected
 * when its code has no row. An exhaustive round trip over every row shows the two directions
 * agree.
 */
#include "device/step_choice.h"

#include "device/macro_store.h"
#include "device/signal_catalogue.h"

#include <gtest/gtest.h>

namespace quillan {
namespace {

// Rows of the editor's lists that the cases below name.
constexpr int kVictorTv1 = 0;
constexpr int kVictorVtr1 = 17;
constexpr int kMitsubishiVtr4 = 43;
// Learned remotes take rows 44 to 63, after 17 TV rows and 27 VTR rows.
constexpr int kFirstRemote = 44;
constexpr int kLastRemote = 63;

// Relies on a default StepChoice being external, while Internal sets the flag to false.
StepChoice External(int deviceEntry, int signalEntry)
{
    StepChoice choice;
    choice.deviceEntry = deviceEntry;
    choice.signalEntry = signalEntry;
    return choice;
}

StepChoice Internal(int internalEntry, int kindEntry)
{
    StepChoice choice;
    choice.external = false;
    choice.internalEntry = internalEntry;
    choice.kindEntry = kindEntry;
    return choice;
}

TEST(StepChoiceTest, PresetsTakeOnlyTheirKeysAndLearnedRemotesEverything)
{
    struct Case
    {
        int deviceEntry;
        int signalEntry;
        bool fits;
    };
    // Preset rows accept only the keys marked for their class, signal row 40 and later only suit
    // learned remotes, and remote rows accept every signal row.
    const Case kCases[] = {
        {kVictorVtr1, 27, false},     // VOL+
        {kVictorVtr1, 28, false},     // VOL-
        {kVictorVtr1, 39, true},      // POWER(ON/OFF)
        {kVictorVtr1, 34, true},      // PLAY
        {kVictorVtr1, 40, false},     // Ch ダイレクト: learned remotes only
        {kMitsubishiVtr4, 25, true},  // Ch+
        {kMitsubishiVtr4, 27, false}, // VOL+
        {kVictorTv1, 34, false},      // PLAY
        {kVictorTv1, 27, true},       // VOL+
        {kVictorTv1, 31, true},       // TUNER / LINE
        {kVictorTv1, 32, false},      // POWER(OFF)
        {kVictorTv1, 43, false},      // Ch ３桁目
        {16, 28, true},               // the last TV, VOL-
        {kFirstRemote, 43, true},     // Ch ３桁目
        {kLastRemote, 0, true},       // Ch 1
        {kFirstRemote, 34, true},     // PLAY
    };
    for (const Case& c : kCases) {
        EXPECT_EQ(ChoiceFitsDevice(External(c.deviceEntry, c.signalEntry)), c.fits)
            << c.deviceEntry << " " << c.signalEntry;
    }
    // Device row 64 and signal row 44 lie past their lists, so neither fits. Internal row 0 fits
    // with no device check.
    EXPECT_FALSE(ChoiceFitsDevice(External(64, 0)));
    EXPECT_FALSE(ChoiceFitsDevice(External(kFirstRemote, 44)));
    EXPECT_TRUE(ChoiceFitsDevice(Internal(0, 0)));
}

TEST(StepChoiceTest, ChosenCodesAreThoseOfTheListEntries)
{
    // Device row 0 is code 0 and signal row 39 code 40. Remote row 49 is code 305, and signal row
    // 43 is code 103.
    EXPECT_EQ(ChosenCodes(External(kVictorTv1, 39))->device, 0);
    EXPECT_EQ(ChosenCodes(External(kVictorTv1, 39))->signal, 40);
    EXPECT_EQ(ChosenCodes(External(kMitsubishiVtr4, 0))->device, 155);
    EXPECT_EQ(ChosenCodes(External(49, 43))->device, 305);
    EXPECT_EQ(ChosenCodes(External(49, 43))->signal, 103);
    // Internal choices always name device 1000. Row 18 with kind row 2 combines into signal 426.
    EXPECT_EQ(ChosenCodes(Internal(18, 2))->device, 1000);
    EXPECT_EQ(ChosenCodes(Internal(18, 2))->signal, 426);
    // REC END is 200 whatever the kind row.
    EXPECT_EQ(ChosenCodes(Internal(0, 5))->signal, 200);
    EXPECT_EQ(ChosenCodes(Internal(30, 0))->signal, 10011);
    // Rows past either list, or before it, give no codes at all.
    EXPECT_FALSE(ChosenCodes(External(-1, 0)));
    EXPECT_FALSE(ChosenCodes(External(0, 44)));
    EXPECT_FALSE(ChosenCodes(Internal(31, 0)));
}

TEST(StepChoiceTest, ClipOfARecordingStartSelectsItsFormatAndKind)
{
    // 426 splits into kind 4 and format 26, which come back as kind row 2 and control row 18.
    const std::optional<ClippedChoice> clipped = ClipStep(MacroStep{1000, 426, 3000, QStringLiteral("録音")});
    ASSERT_TRUE(clipped);
    EXPECT_FALSE(clipped->external);
    EXPECT_EQ(clipped->internalEntry, 18);
    EXPECT_EQ(clipped->kindEntry, 2);
    EXPECT_EQ(InternalControlList()[18], QStringLiteral(" 8000Hz Stereo  8bit"));
    EXPECT_EQ(OutputKindList()[2], QStringLiteral("WAVE+MP3a"));
}

TEST(StepChoiceTest, ClipOfFixedInternalItemsLeavesTheKindAlone)
{
    // These codes carry no kind, so ClipStep selects the control row and leaves the kind row
    // unselected.
    const std::pair<int, int> kCases[] = {{200, 0},    {10000, 25}, {10001, 26}, {10002, 27},
                                          {10003, 28}, {10010, 29}, {10011, 30}};
    for (const auto& [signal, entry] : kCases) {
        const std::optional<ClippedChoice> clipped =
            ClipStep(MacroStep{1000, static_cast<std::int16_t>(signal), 250, QString()});
        ASSERT_TRUE(clipped) << signal;
        EXPECT_FALSE(clipped->external) << signal;
        EXPECT_EQ(clipped->internalEntry, entry) << signal;
        EXPECT_EQ(clipped->kindEntry, std::nullopt) << signal;
    }
}

// Whatever the lists can make, a clip shows again exactly as it was chosen.
TEST(StepChoiceTest, EveryChoiceClipsBackToItsEntries)
{
    // Empty remote names suffice because names do not affect codes. Every device and signal row
    // pair must survive codes and clip unchanged.
    for (int device = 0; device < DeviceList(RemoteNames{}).size(); ++device) {
        for (int signal = 0; signal < SignalList(DefaultSignalNames()).size(); ++signal) {
            const StepCodes codes = *ChosenCodes(External(device, signal));
            const auto clipped = ClipStep(
                MacroStep{static_cast<std::int16_t>(codes.device), static_cast<std::int16_t>(codes.signal), 250, {}});
            ASSERT_TRUE(clipped);
            EXPECT_TRUE(clipped->external);
            EXPECT_EQ(clipped->deviceEntry, device);
            EXPECT_EQ(clipped->signalEntry, signal);
        }
    }
    // Only recording rows 1 to 24 vary with the kind, so each is tried with every kind row.
    for (int item = 1; item <= 24; ++item) {
        for (int kind = 0; kind < OutputKindList().size(); ++kind) {
            const StepCodes codes = *ChosenCodes(Internal(item, kind));
            const auto clipped = ClipStep(MacroStep{1000, static_cast<std::int16_t>(codes.signal), 250, {}});
            ASSERT_TRUE(clipped);
            EXPECT_EQ(clipped->internalEntry, item);
            EXPECT_EQ(clipped->kindEntry, kind);
        }
    }
}

TEST(StepChoiceTest, ClipRefusesTheTerminatorAndLeavesUnknownCodesUnselected)
{
    // Signal 0 marks the terminator, so such a step gives no choice at all.
    EXPECT_FALSE(ClipStep(MacroStep{300, 0, 1000, QStringLiteral("x")}));

    // Device 305 has row 49, but 77 is no catalogue signal, so only the signal row stays
    // unselected.
    const std::optional<ClippedChoice> unknownSignal = ClipStep(MacroStep{305, 77, 1000, {}});
    ASSERT_TRUE(unknownSignal);
    EXPECT_TRUE(unknownSignal->external);
    EXPECT_EQ(unknownSignal->deviceEntry, 49);
    EXPECT_EQ(unknownSignal->signalEntry, std::nullopt);

    // Unknown device 999 falls back to row 0, as DeviceListEntry does, while signal 3 still finds
    // row 2.
    const std::optional<ClippedChoice> unknownDevice = ClipStep(MacroStep{999, 3, 1000, {}});
    ASSERT_TRUE(unknownDevice);
    EXPECT_EQ(unknownDevice->deviceEntry, 0);
    EXPECT_EQ(unknownDevice->signalEntry, 2);

    // 12 is no output kind and 7 no format.
    const std::optional<ClippedChoice> unknownRecording = ClipStep(MacroStep{1000, 1207, 1000, {}});
    ASSERT_TRUE(unknownRecording);
    EXPECT_FALSE(unknownRecording->external);
    EXPECT_EQ(unknownRecording->internalEntry, std::nullopt);
    EXPECT_EQ(unknownRecording->kindEntry, std::nullopt);
}

} // namespace
} // namespace quillan
