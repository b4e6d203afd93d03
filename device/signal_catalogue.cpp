#include "signal_catalogue.h"

#include "preset_codes.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace quillan {
namespace {

constexpr int kSignalTextWidth = 13;
constexpr int kMakerWidth = 8;
constexpr int kModelWidth = 4;
// Codes above REC END up to here that are not conversions show as recording starts.
constexpr int kLastRecordingStartCode = 10099;

struct PresetDevice
{
    int code;
    const char16_t* maker;
    const char16_t* model;
};

// In the order the device list shows them: maker by maker, TV1 before TV2.
const PresetDevice kPresetTvs[] = {
    {0, u"ビクター", u"TV1"},  {1, u"ビクター", u"TV2"},  {2, u"ビクター", u"TV3"},  {16, u"三洋", u"TV1"},
    {17, u"三洋", u"TV2"},     {18, u"三洋", u"TV3"},     {32, u"シャープ", u"TV1"}, {33, u"シャープ", u"TV2"},
    {48, u"ゼネラル", u"TV1"}, {56, u"ゼネラル", u"TV2"}, {64, u"ソニー", u"TV"},    {80, u"東芝", u"TV"},
    {96, u"ＮＥＣ", u"TV"},    {112, u"日立", u"TV"},     {128, u"松下", u"TV1"},    {129, u"松下", u"TV2"},
    {144, u"三菱", u"TV"},
};
const PresetDevice kPresetVtrs[] = {
    {8, u"ビクター", u"VTR1"},  {9, u"ビクター", u"VTR2"},  {10, u"ビクター", u"VTR3"}, {24, u"三洋", u"VTR1"},
    {25, u"三洋", u"VTR2"},     {26, u"三洋", u"VTR3"},     {27, u"三洋", u"VTR4"},     {40, u"シャープ", u"VTR1"},
    {41, u"シャープ", u"VTR2"}, {42, u"シャープ", u"VTR3"}, {72, u"ソニー", u"VTR1"},   {73, u"ソニー", u"VTR2"},
    {74, u"ソニー", u"VTR3"},   {88, u"東芝", u"VTR1"},     {89, u"東芝", u"VTR2"},     {104, u"ＮＥＣ", u"VTR1"},
    {105, u"ＮＥＣ", u"VTR2"},  {120, u"日立", u"VTR1"},    {121, u"日立", u"VTR2"},    {136, u"松下", u"VTR1"},
    {137, u"松下", u"VTR2"},    {138, u"松下", u"VTR3"},    {139, u"松下", u"VTR4"},    {152, u"三菱", u"VTR1"},
    {153, u"三菱", u"VTR2"},    {154, u"三菱", u"VTR3"},    {155, u"三菱", u"VTR4"},
};
constexpr int kTvCount = static_cast<int>(std::size(kPresetTvs));
constexpr int kVtrCount = static_cast<int>(std::size(kPresetVtrs));
constexpr int kRemoteEntry = kTvCount + kVtrCount; // the first learned remote's entry

const RecordingFormat kFormats[] = {
    {1, 48000, 2, 16, u"48000Hz Stereo 16bit", u"48S16"},  {2, 44100, 2, 16, u"44100Hz Stereo 16bit", u"44S16"},
    {3, 32000, 2, 16, u"32000Hz Stereo 16bit", u"32S16"},  {4, 22050, 2, 16, u"22050Hz Stereo 16bit", u"22S16"},
    {5, 11025, 2, 16, u"11025Hz Stereo 16bit", u"11S16"},  {6, 8000, 2, 16, u" 8000Hz Stereo 16bit", u" 8S16"},
    {11, 48000, 1, 16, u"48000Hz Mono   16bit", u"48M16"}, {12, 44100, 1, 16, u"44100Hz Mono   16bit", u"44M16"},
    {13, 32000, 1, 16, u"32000Hz Mono   16bit", u"32M16"}, {14, 22050, 1, 16, u"22050Hz Mono   16bit", u"22M16"},
    {15, 11025, 1, 16, u"11025Hz Mono   16bit", u"11M16"}, {16, 8000, 1, 16, u" 8000Hz Mono   16bit", u" 8M16"},
    {21, 48000, 2, 8, u"48000Hz Stereo  8bit", u"48S 8"},  {22, 44100, 2, 8, u"44100Hz Stereo  8bit", u"44S 8"},
    {23, 32000, 2, 8, u"32000Hz Stereo  8bit", u"32S 8"},  {24, 22050, 2, 8, u"22050Hz Stereo  8bit", u"22S 8"},
    {25, 11025, 2, 8, u"11025Hz Stereo  8bit", u"11S 8"},  {26, 8000, 2, 8, u" 8000Hz Stereo  8bit", u" 8S 8"},
    {31, 48000, 1, 8, u"48000Hz Mono    8bit", u"48M 8"},  {32, 44100, 1, 8, u"44100Hz Mono    8bit", u"44M 8"},
    {33, 32000, 1, 8, u"32000Hz Mono    8bit", u"32M 8"},  {34, 22050, 1, 8, u"22050Hz Mono    8bit", u"22M 8"},
    {35, 11025, 1, 8, u"11025Hz Mono    8bit", u"11M 8"},  {36, 8000, 1, 8, u" 8000Hz Mono    8bit", u" 8M 8"},
};
constexpr int kFormatCount = static_cast<int>(std::size(kFormats));

struct OutputKind
{
    const char16_t* listText;
    const char16_t* shortText;
};

constexpr int kFirstKind = 2;
const OutputKind kKinds[] = {
    {u"WAVE", u"WAV     "},      {u"MP3a", u"MP3a    "},      {u"WAVE+MP3a", u"WAV+MP3a"},
    {u"MP3b", u"MP3b    "},      {u"WAVE+MP3b", u"WAV+MP3b"}, {u"WMAa", u"WMAa    "},
    {u"WAVE+WMAa", u"WAV+WMAa"}, {u"WMAb", u"WMAb    "},      {u"WAVE+WMAb", u"WAV+WMAb"},
};
constexpr int kKindCount = static_cast<int>(std::size(kKinds));

struct FixedSignal
{
    int code;
    const char16_t* text;
};

const FixedSignal kFixedSignalTexts[] = {
    {signal_code::kChannelDirect, u"Ch ダイレクト"}, {signal_code::kChannelOnes, u"Ch １桁目    "},
    {signal_code::kChannelTens, u"Ch ２桁目    "},   {signal_code::kChannelHundreds, u"Ch ３桁目    "},
    {signal_code::kRecordingEnd, u"REC END      "},  {signal_code::kFs44Fast, u"Fs44 Fast    "},
    {signal_code::kFs44Normal, u"Fs44 Normal  "},    {signal_code::kFs44High, u"Fs44 High    "},
    {signal_code::kFs44VeryHigh, u"Fs44 VeryHigh"},  {signal_code::kDeEmphasis, u"DeEmphasis   "},
    {signal_code::kNormalize, u"Normalize    "},
};

const char16_t* const kChannelListTexts[] = {u"●　　Ch ダイレクト", u"●　　Ch １桁目", u"●　　Ch ２桁目",
                                             u"●　　Ch ３桁目"};

// The internal-control entries after the formats, with their codes.
const FixedSignal kConversionEntries[] = {
    {signal_code::kFs44Fast, u"Fs44Convert Fast    "},   {signal_code::kFs44Normal, u"Fs44Convert Normal  "},
    {signal_code::kFs44High, u"Fs44Convert High    "},   {signal_code::kFs44VeryHigh, u"Fs44Convert VeryHigh"},
    {signal_code::kDeEmphasis, u"DeEmphasis          "}, {signal_code::kNormalize, u"Normalize           "},
};
constexpr int kFirstConversionEntry = 1 + kFormatCount;
constexpr int kInternalEntryCount = kFirstConversionEntry + static_cast<int>(std::size(kConversionEntries));

const PresetDevice* FindPreset(int code)
{
    for (const PresetDevice& preset : kPresetTvs) {
        if (preset.code == code) {
            return &preset;
        }
    }
    for (const PresetDevice& preset : kPresetVtrs) {
        if (preset.code == code) {
            return &preset;
        }
    }
    return nullptr;
}

QString PresetText(const PresetDevice& preset)
{
    return FitToColumns(QString::fromUtf16(preset.maker), kMakerWidth) +
           FitToColumns(QString::fromUtf16(preset.model), kModelWidth) + QStringLiteral("(Preset)");
}

// The short texts of a recording start: the format's (empty when unknown) and the kind's.
QString RecordingStartText(int signal)
{
    const int kind = signal / 100;
    if (kind < kFirstKind || kind >= kFirstKind + kKindCount) {
        return QString();
    }
    const std::optional<RecordingFormat> format = FindRecordingFormat(signal % 100);
    return (format ? format->shortText.toString() : QString()) +
           QString::fromUtf16(kKinds[kind - kFirstKind].shortText);
}

QString SignalListMarker(int signal)
{
    return QStringLiteral("●") + (PresetTvAccepts(signal) ? u'■' : u'　') + (PresetVtrAccepts(signal) ? u'▲' : u'　');
}

} // namespace

QString DeviceText(int device, const RemoteNames& remoteNames)
{
    if (const PresetDevice* preset = FindPreset(device)) {
        return PresetText(*preset);
    }
    if (device >= device_code::kFirstLearnedRemote && device <= device_code::kLastLearnedRemote) {
        return remoteNames[static_cast<std::size_t>(device - device_code::kFirstLearnedRemote)];
    }
    if (device == device_code::kInternalControl) {
        return QStringLiteral("ＨＤＤレコーダー    ");
    }
    return QStringLiteral("未定義の装置        ");
}

QString SignalText(int signal, const SignalNames& signalNames)
{
    if (signal >= 1 && signal <= kSignalCount) {
        return FitToColumns(signalNames[static_cast<std::size_t>(signal - 1)], kSignalTextWidth);
    }
    for (const FixedSignal& fixed : kFixedSignalTexts) {
        if (fixed.code == signal) {
            return QString::fromUtf16(fixed.text);
        }
    }
    if (signal > signal_code::kRecordingEnd && signal <= kLastRecordingStartCode) {
        return RecordingStartText(signal);
    }
    return QStringLiteral("未定義の信号 ");
}

bool PresetTvAccepts(int signal)
{
    return PresetKeyByte(PresetSet::Tv, signal).has_value();
}

bool PresetVtrAccepts(int signal)
{
    return PresetKeyByte(PresetSet::Vtr, signal).has_value();
}

QStringList DeviceList(const RemoteNames& remoteNames)
{
    QStringList list;
    for (const PresetDevice& preset : kPresetTvs) {
        list.append(QStringLiteral("■") + PresetText(preset));
    }
    for (const PresetDevice& preset : kPresetVtrs) {
        list.append(QStringLiteral("▲") + PresetText(preset));
    }
    for (const QString& name : remoteNames) {
        list.append(QStringLiteral("●") + name);
    }
    return list;
}

std::optional<int> DeviceListCode(int entry)
{
    if (entry < 0) {
        return std::nullopt;
    }
    if (entry < kTvCount) {
        return kPresetTvs[entry].code;
    }
    if (entry < kRemoteEntry) {
        return kPresetVtrs[entry - kTvCount].code;
    }
    if (entry < kRemoteEntry + kLearnedRemoteCount) {
        return device_code::kFirstLearnedRemote + entry - kRemoteEntry;
    }
    return std::nullopt;
}

int DeviceListEntry(int device)
{
    for (int entry = 0; entry < kRemoteEntry + kLearnedRemoteCount; ++entry) {
        if (DeviceListCode(entry) == device) {
            return entry;
        }
    }
    return 0;
}

QStringList SignalList(const SignalNames& signalNames)
{
    QStringList list;
    for (int signal = 1; signal <= kSignalCount; ++signal) {
        list.append(SignalListMarker(signal) + signalNames[static_cast<std::size_t>(signal - 1)]);
    }
    for (const char16_t* text : kChannelListTexts) {
        list.append(QString::fromUtf16(text));
    }
    return list;
}

std::optional<int> SignalListCode(int entry)
{
    if (entry >= 0 && entry < kSignalCount) {
        return entry + 1;
    }
    if (entry >= kSignalCount && entry < kSignalCount + static_cast<int>(std::size(kChannelListTexts))) {
        return signal_code::kChannelDirect + entry - kSignalCount;
    }
    return std::nullopt;
}

QStringList InternalControlList()
{
    QStringList list{QStringLiteral("REC END")};
    for (const RecordingFormat& format : kFormats) {
        list.append(format.listText.toString());
    }
    for (const FixedSignal& conversion : kConversionEntries) {
        list.append(QString::fromUtf16(conversion.text));
    }
    return list;
}

QStringList OutputKindList()
{
    QStringList list;
    for (const OutputKind& kind : kKinds) {
        list.append(QString::fromUtf16(kind.listText));
    }
    return list;
}

std::optional<int> InternalCode(int internalEntry, int kindEntry)
{
    if (internalEntry == 0) {
        return signal_code::kRecordingEnd;
    }
    if (internalEntry >= 1 && internalEntry < kFirstConversionEntry) {
        if (kindEntry < 0 || kindEntry >= kKindCount) {
            return std::nullopt;
        }
        return kFormats[internalEntry - 1].format + 100 * (kindEntry + kFirstKind);
    }
    if (internalEntry >= kFirstConversionEntry && internalEntry < kInternalEntryCount) {
        return kConversionEntries[internalEntry - kFirstConversionEntry].code;
    }
    return std::nullopt;
}

std::optional<RecordingFormat> FindRecordingFormat(int format)
{
    const auto found = std::find_if(std::begin(kFormats), std::end(kFormats),
                                    [format](const RecordingFormat& entry) { return entry.format == format; });
    return found == std::end(kFormats) ? std::nullopt : std::optional<RecordingFormat>(*found);
}

std::optional<QString> OutputKindText(int kind)
{
    if (kind < kFirstKind || kind >= kFirstKind + kKindCount) {
        return std::nullopt;
    }
    return QString::fromUtf16(kKinds[kind - kFirstKind].listText);
}

} // namespace quillan
