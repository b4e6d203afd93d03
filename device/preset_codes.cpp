/*
 * Sorts a preset device code into the TV or VTR set by its membership in two fixed lists, then
 * maps a signal number to the key byte that set's remotes use, through a twelve-row table. A -1 in
 * the table marks a key that set lacks. PresetKeyByte looks a key up by signal, and
 * IsPresetKeyByte checks whether a byte is any key of the set.
 */
#include "preset_codes.h"

#include <algorithm>
#include <array>

namespace quillan {

namespace {

constexpr std::array<int, 17> kTvDevices{0, 1, 2, 16, 17, 18, 32, 33, 48, 56, 64, 80, 96, 112, 128, 129, 144};
constexpr std::array<int, 23> kVtrDevices{8,  9,  10, 24,  25,  26,  27,  40,  41,  42,  72, 73,
                                          74, 88, 89, 104, 105, 120, 121, 136, 137, 138, 139};

struct KeyMapping
{
    int signal;
    int tvKey;  // -1: the TV remotes have no such key
    int vtrKey; // -1: the VTR remotes have no such key
};

// VOL+ (signal 28), for example, gives key 3 for a TV and nothing for a VTR.
constexpr std::array<KeyMapping, 12> kKeyMap{{
    {26, 1, 23},  // Ch+
    {27, 2, 24},  // Ch-
    {28, 3, -1},  // VOL+
    {29, 4, -1},  // VOL-
    {32, 5, 25},  // TUNER / LINE
    {34, -1, 17}, // REW
    {35, -1, 18}, // PLAY
    {36, -1, 19}, // FF
    {37, -1, 20}, // REC
    {38, -1, 21}, // STOP
    {39, -1, 22}, // PAUSE
    {40, 0, 16},  // POWER(ON/OFF)
}};

int KeyOf(const KeyMapping& mapping, PresetSet set)
{
    return set == PresetSet::Tv ? mapping.tvKey : mapping.vtrKey;
}

} // namespace

PresetSet PresetSetOf(int deviceCode)
{
    // A code in neither list gives None, for which no signal has a key byte.
    if (std::ranges::find(kTvDevices, deviceCode) != kTvDevices.end()) {
        return PresetSet::Tv;
    }
    if (std::ranges::find(kVtrDevices, deviceCode) != kVtrDevices.end()) {
        return PresetSet::Vtr;
    }
    return PresetSet::None;
}

std::optional<std::uint8_t> PresetKeyByte(PresetSet set, int signalNumber)
{
    if (set == PresetSet::None) {
        return std::nullopt;
    }
    // Searches the rows by their signal number.
    const auto mapping = std::ranges::find(kKeyMap, signalNumber, &KeyMapping::signal);
    if (mapping == kKeyMap.end() || KeyOf(*mapping, set) < 0) {
        return std::nullopt;
    }
    return static_cast<std::uint8_t>(KeyOf(*mapping, set));
}

bool IsPresetKeyByte(PresetSet set, int keyByte)
{
    // The keyByte >= 0 test keeps a negative byte from matching the -1 of a missing key.
    return set != PresetSet::None && keyByte >= 0 &&
           std::ranges::any_of(kKeyMap, [&](const KeyMapping& mapping) { return KeyOf(mapping, set) == keyByte; });
}

} // namespace quillan
