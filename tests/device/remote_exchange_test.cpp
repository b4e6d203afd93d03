/*
 * Tests ExchangeLearnedRemotes, which trades two learned remotes throughout a MacroTables. Every
 * macro step whose device is code 300 plus one remote's number gets the other remote's code. The
 * two remotes' names and learned signals also change places. One builder fills the start and end
 * macros of systems 0 to 2, and the tests check the swap, its undoing, and the numbers that leave
 * the tables untouched.
 */
#include "device/remote_exchange.h"

#include "device/macro_store.h"
#include "unit_link_fixture.h"

#include <gtest/gtest.h>

namespace quillan {
namespace {

// Three systems whose macros use remotes 0 and 1, a preset, the recorder and remote 2, with a
// step of remote 0 kept behind a terminator.
MacroTables TablesUsingRemotes()
{
    // The argument is the highest system number, so the loop over systems 0 to 2 reaches every
    // system.
    MacroTables tables(2);
    for (int system = 0; system <= 2; ++system) {
        for (const MacroKind kind : {MacroKind::Start, MacroKind::End}) {
            Macro& macro = tables.macro(system, kind);
            macro.steps[0] = {300, 40, 2000, QStringLiteral("power")};
            macro.steps[1] = {301, 101, 250, QStringLiteral("ones")};
            // Device 72 is below the remote codes, so the exchange must not move this step.
            macro.steps[2] = {72, 37, 500, QStringLiteral("preset")};
            // Device 1000 is the recorder, which is not a learned remote either.
            macro.steps[3] = {1000, 201, 500, QStringLiteral("record")};
            macro.steps[4] = {302, 5, 500, QStringLiteral("other remote")};
            // Step 5 stays default and acts as the terminator, while step 6 still holds a remote 0
            // step past it.
            macro.steps[6] = {300, 38, 500, QStringLiteral("behind the end")};
        }
    }
    tables.remoteNames[0] = FitRemoteName(QStringLiteral("テレビ"));
    tables.remoteNames[1] = FitRemoteName(QStringLiteral("ビデオ"));
    // Distinct signals on remotes 0 and 1 show whose data ended where, and remote 2's default
    // signals show it is left alone.
    tables.learnedSignals[0].setSignal(40, test::LearnedSignal(10));
    tables.learnedSignals[1].setSignal(3, test::LearnedSignal(70));
    return tables;
}

TEST(ExchangeLearnedRemotesTest, MovingRemoteZeroDownSwapsDevices300And301InEveryMacro)
{
    MacroTables tables = TablesUsingRemotes();
    // A copy taken before the exchange is the reference for both the swap and the swap back.
    const MacroTables before = tables;

    ExchangeLearnedRemotes(tables, 0, 1);

    for (int system = 0; system <= 2; ++system) {
        for (const MacroKind kind : {MacroKind::Start, MacroKind::End}) {
            const Macro& macro = tables.macro(system, kind);
            const Macro& old = before.macro(system, kind);
            EXPECT_EQ(macro.steps[0], (MacroStep{301, 40, 2000, QStringLiteral("power")})) << system;
            EXPECT_EQ(macro.steps[1], (MacroStep{300, 101, 250, QStringLiteral("ones")})) << system;
            // Step 6 lies past the terminator yet is swapped too, so the exchange walks every
            // step, not only the live ones.
            EXPECT_EQ(macro.steps[6].device, 301) << system;
            // Presets, the recorder and other remotes stay.
            for (const int step : {2, 3, 4, 5}) {
                EXPECT_EQ(macro.steps[static_cast<std::size_t>(step)], old.steps[static_cast<std::size_t>(step)])
                    << system << ' ' << step;
            }
        }
    }
    EXPECT_EQ(tables.remoteNames[0], before.remoteNames[1]);
    EXPECT_EQ(tables.remoteNames[1], before.remoteNames[0]);
    EXPECT_EQ(tables.learnedSignals[0], before.learnedSignals[1]);
    EXPECT_EQ(tables.learnedSignals[1], before.learnedSignals[0]);
    EXPECT_EQ(tables.learnedSignals[2], before.learnedSignals[2]);

    // Moving it back up restores everything.
    ExchangeLearnedRemotes(tables, 1, 0);
    // Exchanging 1 and 0 after 0 and 1 must give back the macros and names exactly.
    for (int system = 0; system <= 2; ++system) {
        EXPECT_EQ(tables.macro(system, MacroKind::Start), before.macro(system, MacroKind::Start));
        EXPECT_EQ(tables.macro(system, MacroKind::End), before.macro(system, MacroKind::End));
    }
    EXPECT_EQ(tables.remoteNames, before.remoteNames);
}

TEST(ExchangeLearnedRemotesTest, LastRemotesAndNumbersOutsideTheRemotes)
{
    MacroTables tables = TablesUsingRemotes();
    // Code 319 is remote 19, the last one, so exchanging 19 and 18 must turn it into 318.
    tables.macro(1, MacroKind::End).steps[7] = {319, 1, 250, QString()};
    ExchangeLearnedRemotes(tables, 19, 18);
    EXPECT_EQ(tables.macro(1, MacroKind::End).steps[7].device, 318);

    const MacroTables before = tables;
    // Remote numbers 20 and -1 fall outside 0 to 19, and 4 with itself is no change, so each pair
    // must leave macros and names unchanged.
    for (const auto& [a, b] : {std::pair{19, 20}, std::pair{-1, 0}, std::pair{4, 4}}) {
        ExchangeLearnedRemotes(tables, a, b);
        EXPECT_EQ(tables.macro(0, MacroKind::Start), before.macro(0, MacroKind::Start)) << a << ' ' << b;
        EXPECT_EQ(tables.remoteNames, before.remoteNames) << a << ' ' << b;
    }
}

} // namespace
} // namespace quillan
