#pragma once

#include <cstdint>
#include <optional>

namespace quillan {

// The built-in remote controls of the unit: a device code names one TV or VTR remote.
enum class PresetSet
{
    None,
    Tv,
    Vtr
};

PresetSet PresetSetOf(int deviceCode);
// The key byte the unit expects for one of the program's signal numbers 1..40; nothing for a
// signal the remote does not have.
std::optional<std::uint8_t> PresetKeyByte(PresetSet set, int signalNumber);
// Whether the unit knows the key byte on a remote of the set.
bool IsPresetKeyByte(PresetSet set, int keyByte);

} // namespace quillan
