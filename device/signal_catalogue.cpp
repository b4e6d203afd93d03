/*
 * Builds the display texts for device and signal codes and the editor's lists, and maps list rows
 * back to codes. The order of the preset TV and VTR tables fixes the device list rows, and the
 * learned remotes follow them. Signal texts come from names 1..40, a table of fixed codes, or a
 * recording start split into format (code % 100) and output kind (code / 100). The
 * internal-control list runs REC END, formats, then conversions, and InternalCode reads its rows
 * in that same order.
 */
#include "signal_catalogue.h"

#include "preset_codes.h"

#include <array>
#include <iterator>

namespace quillan {
namespace {

constexpr int kSignalTextWidth = 13;
constexpr int kMakerWidth = 8;
constexpr int kModelWidth = 4;
// Codes above REC END up to here that are not conversions show as recording starts.
constexpr int kLastRecordingStartCode = 10099;

// code is the unit's device code; maker and model are joined by PresetText.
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
// 17 TVs + 27 VTRs = 44, the row of learned remote 0.
constexpr int kRemoteEntry = kTvCount + kVtrCount; // the first learned remote's entry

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
constexpr int kFirstConversionEntry = 1 + kRecordingFormatCount;
constexpr int kInternalEntryCount = kFirstConversionEntry + static_cast<int>(std::size(kConversionEntries));

// Searches TVs, then VTRs, linearly; learned remotes, internal control and unknown codes give
// nullptr.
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
    // The maker is fitted to 8 columns and the model to 4, and "(Preset)" adds 8, so the text
    // takes 20 columns.
    return FitToColumns(QString::fromUtf16(preset.maker), kMakerWidth) +
           FitToColumns(QString::fromUtf16(preset.model), kModelWidth) + QStringLiteral("(Preset)");
}

// The short texts of a recording start: the format's (empty when unknown) and the kind's.
QString RecordingStartText(int signal)
{
    // Code 312 gives kind code 3 and format 12. An unknown kind gives an empty text; an unknown
    // format leaves only the kind's short text.
    const std::optional<OutputKind> kind = OutputKindFromCode(signal / 100);
    if (!kind) {
        return QString();
    }
    const std::optional<RecordingFormat> format = FindRecordingFormat(signal % 100);
    return (format ? format->shortText.toString() : QString()) + OutputKindShortText(*kind);
}

QString SignalListMarker(int signal)
{
    // A full-width space stands in for a missing ■ or ▲, so every marker takes the same columns.
    return QStringLiteral("●") + (PresetTvAccepts(signal) ? u'■' : u'　') + (PresetVtrAccepts(signal) ? u'▲' : u'　');
}

} // namespace

QString DeviceText(int device, const RemoteNames& remoteNames)
{
    // Presets are checked first, then the learned-remote range (the name at the code's offset),
    // then internal control, and anything else is undefined.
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
        // Names are fitted to 13 columns here, while the fixed texts below are stored already
        // padded.
        return FitToColumns(signalNames[static_cast<std::size_t>(signal - 1)], kSignalTextWidth);
    }
    // The fixed table is searched before the recording-start range, so a code inside that range
    // with a fixed text shows the fixed text.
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
    // Rows 0..16 are TVs, 17..43 are VTRs, and 44 onward are learned remotes, mapped to
    // kFirstLearnedRemote+0 onward. Negative rows and rows past the remotes give nothing.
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
    // Compares each row's code with the device. A miss returns 0, which is also the first TV's
    // row.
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
        // Row k holds signal k+1 with its marker; the channel rows follow at 40..43.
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
        // Rows 40..43 give kChannelDirect plus 0..3, taking the four channel codes as consecutive.
        return signal_code::kChannelDirect + entry - kSignalCount;
    }
    return std::nullopt;
}

QStringList InternalControlList()
{
    // Row 0 is REC END, rows 1..kRecordingFormatCount follow RecordingFormats' order, and the
    // conversions come last.
    QStringList list{QStringLiteral("REC END")};
    for (const RecordingFormat& format : RecordingFormats()) {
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
    for (int index = 0; index < kOutputKindCount; ++index) {
        // A row index is the OutputKind value itself, 0..kOutputKindCount-1.
        list.append(OutputKindText(static_cast<OutputKind>(index)));
    }
    return list;
}

std::optional<int> InternalCode(int internalEntry, int kindEntry)
{
    // A format row combines its format number with 100 times the kind code: format 12 with kind
    // code 3 gives 312, which RecordingStartText splits back. An invalid kind row or an
    // out-of-range row gives nothing.
    if (internalEntry == 0) {
        return signal_code::kRecordingEnd;
    }
    if (internalEntry >= 1 && internalEntry < kFirstConversionEntry) {
        if (kindEntry < 0 || kindEntry >= kOutputKindCount) {
            return std::nullopt;
        }
        const RecordingFormat& format = RecordingFormats()[static_cast<std::size_t>(internalEntry - 1)];
        return format.format + 100 * OutputKindCode(static_cast<OutputKind>(kindEntry));
    }
    if (internalEntry >= kFirstConversionEntry && internalEntry < kInternalEntryCount) {
        return kConversionEntries[internalEntry - kFirstConversionEntry].code;
    }
    return std::nullopt;
}

} // namespace quillan
