/*
 * Tests the macro editing helpers on plain Macro and MacroTables values: CheckInsertion's refusals
 * and their priority, InsertStep and DeleteStep shifting, CopySystemMacros, and CautionFor's
 * recording cautions. A macro's length counts its steps up to the first empty slot, which is why
 * Step never yields an empty step. With 100 slots, MacroOf(100) is a full macro.
 */
#include "device/macro_editing.h"

#include "device/macro_store.h"
#include "device/step_choice.h"

#include <gtest/gtest.h>

namespace quillan {
namespace {

// The device entry Learned() picks. CheckInsertion accepts it whenever the interval and position
// are valid.
constexpr int kFirstRemote = 44;

// For example, Step(41) is {301, 2, 291, "step 41"}: 300 + 41 % 20, 1 + 41 % 40 and 250 + 41.
MacroStep Step(int number)
{
    return MacroStep{static_cast<std::int16_t>(300 + number % 20), static_cast<std::int16_t>(1 + number % 40),
                     250 + number, QStringLiteral("step %1").arg(number)};
}

Macro MacroOf(int steps)
{
    Macro macro;
    for (int slot = 0; slot < steps; ++slot) {
        macro.steps[static_cast<std::size_t>(slot)] = Step(slot);
    }
    return macro;
}

// Only deviceEntry is set; the signal entry keeps its default.
StepChoice Learned()
{
    StepChoice choice;
    choice.deviceEntry = kFirstRemote;
    return choice;
}

// Insertion is allowed at any slot from 0 up to the length inclusive. One past that is
// BeyondTheEnd, so an empty macro takes slot 0 only.
TEST(MacroEditingTest, AnEmptyMacroTakesAStepOnlyOnItsFirstLine)
{
    const Macro empty;
    EXPECT_EQ(CheckInsertion(empty, 0, Learned(), 1000), InsertRefusal::None);
    EXPECT_EQ(CheckInsertion(empty, 1, Learned(), 1000), InsertRefusal::BeyondTheEnd);
    EXPECT_EQ(CheckInsertion(empty, 2, Learned(), 1000), InsertRefusal::BeyondTheEnd);

    const Macro two = MacroOf(2);
    for (const int slot : {0, 1, 2}) {
        EXPECT_EQ(CheckInsertion(two, slot, Learned(), 1000), InsertRefusal::None) << slot;
    }
    EXPECT_EQ(CheckInsertion(two, 3, Learned(), 1000), InsertRefusal::BeyondTheEnd);
}

TEST(MacroEditingTest, IntervalMustLieFrom250To65000)
{
    // Both bounds are inclusive: 250 and 65000 pass, while 249 and 65001 are refused.
    const std::pair<int, InsertRefusal> kCases[] = {
        {0, InsertRefusal::IntervalOutOfRange},
        {249, InsertRefusal::IntervalOutOfRange},
        {250, InsertRefusal::None},
        {65000, InsertRefusal::None},
        {65001, InsertRefusal::IntervalOutOfRange},
        {99999, InsertRefusal::IntervalOutOfRange},
    };
    for (const auto& [interval, refusal] : kCases) {
        EXPECT_EQ(CheckInsertion(Macro{}, 0, Learned(), interval), refusal) << interval;
    }
}

// Several faults at once: the first in the editor's order is the one reported.
TEST(MacroEditingTest, RefusalsComeInTheirOrder)
{
    // Device entry 0 with signal entry 34 is refused as lacking that signal.
    StepChoice tvWithPlay;
    tvWithPlay.deviceEntry = 0;
    tvWithPlay.signalEntry = 34;
    const Macro full = MacroOf(100);
    // The device check outranks everything else. With a valid device the bad interval is reported,
    // then fullness, and BeyondTheEnd only when the macro has room.
    EXPECT_EQ(CheckInsertion(full, 5, tvWithPlay, 10), InsertRefusal::DeviceLacksSignal);
    EXPECT_EQ(CheckInsertion(full, 5, Learned(), 10), InsertRefusal::IntervalOutOfRange);
    EXPECT_EQ(CheckInsertion(full, 5, Learned(), 1000), InsertRefusal::MacroFull);
    EXPECT_EQ(CheckInsertion(Macro{}, 5, Learned(), 1000), InsertRefusal::BeyondTheEnd);
}

TEST(MacroEditingTest, AFullMacroHasRoomAgainAfterADelete)
{
    Macro macro = MacroOf(100);
    EXPECT_EQ(CheckInsertion(macro, 0, Learned(), 1000), InsertRefusal::MacroFull);
    // Slots 41 to 99 move up by one and slot 99 is cleared. Both the new end at 99 and slot 0 then
    // accept an insertion.
    ASSERT_TRUE(DeleteStep(macro, 40));
    EXPECT_EQ(macro.length(), 99);
    EXPECT_EQ(macro.steps[40], Step(41));
    EXPECT_EQ(macro.steps[98], Step(99));
    EXPECT_EQ(macro.steps[99], MacroStep{});
    EXPECT_EQ(CheckInsertion(macro, 99, Learned(), 1000), InsertRefusal::None);
    EXPECT_EQ(CheckInsertion(macro, 0, Learned(), 1000), InsertRefusal::None);
}

TEST(MacroEditingTest, InsertMovesTheLaterStepsDown)
{
    Macro macro = MacroOf(3);
    // Insertion shifts every slot from the insert point down by one, so this step behind the
    // terminator moves on to slot 11.
    macro.steps[10] = Step(77); // behind the terminator, kept
    const MacroStep added{0, 40, 500, QStringLiteral("new")};
    InsertStep(macro, 1, added);
    EXPECT_EQ(macro.length(), 4);
    EXPECT_EQ(macro.steps[0], Step(0));
    EXPECT_EQ(macro.steps[1], added);
    EXPECT_EQ(macro.steps[2], Step(1));
    EXPECT_EQ(macro.steps[3], Step(2));
    EXPECT_EQ(macro.steps[4], MacroStep{});
    EXPECT_EQ(macro.steps[11], Step(77));

    // Inserting at the last slot of a 99-step macro fills it to 100.
    Macro almost = MacroOf(99);
    InsertStep(almost, 99, added);
    EXPECT_EQ(almost.length(), 100);
    EXPECT_EQ(almost.steps[98], Step(98));
    EXPECT_EQ(almost.steps[99], added);
}

TEST(MacroEditingTest, DeleteTakesOutOneStepAndRefusesAnEmptySlot)
{
    Macro macro = MacroOf(3);
    const Macro before = macro;
    // Slot 3 is the empty terminator and 99 lies beyond it. Both deletions are refused, and the
    // macro is left unchanged.
    EXPECT_FALSE(DeleteStep(macro, 3));
    EXPECT_FALSE(DeleteStep(macro, 99));
    EXPECT_EQ(macro, before);

    ASSERT_TRUE(DeleteStep(macro, 0));
    EXPECT_EQ(macro.length(), 2);
    EXPECT_EQ(macro.steps[0], Step(1));
    EXPECT_EQ(macro.steps[1], Step(2));
    // Deleting a step leaves the macro's description alone.
    EXPECT_EQ(macro.description, before.description);
}

TEST(MacroEditingTest, CopyCarriesBothMacrosAndTheirDescriptions)
{
    MacroTables tables(3);
    tables.macro(1, MacroKind::Start) = MacroOf(4);
    tables.macro(1, MacroKind::Start).description = QStringLiteral("居間\r\n録画");
    tables.macro(1, MacroKind::End) = MacroOf(2);
    tables.macro(1, MacroKind::End).description = QStringLiteral("終わり");
    tables.macro(2, MacroKind::Start) = MacroOf(9);
    const Macro untouched = tables.macro(3, MacroKind::Start) = MacroOf(1);

    // Both system 2 macros become copies of system 1's, descriptions included, while system 3 is
    // untouched.
    CopySystemMacros(tables, 1, 2);
    EXPECT_EQ(tables.macro(2, MacroKind::Start), tables.macro(1, MacroKind::Start));
    EXPECT_EQ(tables.macro(2, MacroKind::End), tables.macro(1, MacroKind::End));
    EXPECT_EQ(tables.macro(2, MacroKind::Start).length(), 4);
    EXPECT_EQ(tables.macro(3, MacroKind::Start), untouched);

    // Copying a system onto itself leaves its macros intact.
    CopySystemMacros(tables, 1, 1);
    EXPECT_EQ(tables.macro(1, MacroKind::End).description, QStringLiteral("終わり"));
}

TEST(MacroEditingTest, RecordingStepsCarryTheirCautions)
{
    struct Case
    {
        int device;
        int signal;
        int recordMethod;
        StepCaution caution;
    };
    // On device 1000, signal 200 is cautioned only with record method 0, and 426 never. Signals
    // 10000 to 10099 carry ConversionAfterStart with either method shown. Device 300 gets no
    // caution.
    const Case kCases[] = {
        {1000, 200, 0, StepCaution::SlowRecordingEnd},
        {1000, 200, 1, StepCaution::None},
        {1000, 426, 0, StepCaution::None},
        {1000, 10000, 1, StepCaution::ConversionAfterStart},
        {1000, 10011, 0, StepCaution::ConversionAfterStart},
        {1000, 10099, 0, StepCaution::ConversionAfterStart},
        {300, 40, 0, StepCaution::None},
    };
    for (const Case& c : kCases) {
        const MacroStep step{static_cast<std::int16_t>(c.device), static_cast<std::int16_t>(c.signal), 1000, {}};
        EXPECT_EQ(CautionFor(step, c.recordMethod), c.caution) << c.signal << " " << c.recordMethod;
    }
}

} // namespace
} // namespace quillan
