/*
 * Swaps two learned remotes in the macro tables. Their name and signal slots trade places, then
 * the two device codes are swapped in every start and end macro step of every system, and steps
 * for other devices stay as they are.
 */
#include "remote_exchange.h"

#include "macro_store.h"

#include <utility>

namespace quillan {
namespace {

bool IsRemote(int remote)
{
    return remote >= 0 && remote < kLearnedRemoteCount;
}

} // namespace

void ExchangeLearnedRemotes(MacroTables& tables, int remote, int other)
{
    if (!IsRemote(remote) || !IsRemote(other) || remote == other) {
        return;
    }
    const auto a = static_cast<std::size_t>(remote);
    const auto b = static_cast<std::size_t>(other);
    std::swap(tables.remoteNames[a], tables.remoteNames[b]);
    std::swap(tables.learnedSignals[a], tables.learnedSignals[b]);

    // Codes run from kFirstLearnedRemote by index: remotes 2 and 5 trade kFirstLearnedRemote+2 and
    // +5. The else-if keeps a step just changed from being swapped back.
    const auto codeA = static_cast<std::int16_t>(device_code::kFirstLearnedRemote + remote);
    const auto codeB = static_cast<std::int16_t>(device_code::kFirstLearnedRemote + other);
    for (int system = 0; system <= tables.systemMax(); ++system) {
        for (const MacroKind kind : {MacroKind::Start, MacroKind::End}) {
            // Steps behind the terminator are kept and may run again once it moves: all of them.
            for (MacroStep& step : tables.macro(system, kind).steps) {
                if (step.device == codeA) {
                    step.device = codeB;
                } else if (step.device == codeB) {
                    step.device = codeA;
                }
            }
        }
    }
}

} // namespace quillan
