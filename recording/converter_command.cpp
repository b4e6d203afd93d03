/*
 * Builds the single argument the converter is started with after a recording. The settings decide
 * what processing is asked for: rate conversion only for 16-bit stereo at 48 or 32 kHz, level
 * processing for those and for 16-bit stereo at 44.1 kHz. They also decide which encoder option
 * and kind text go along and which folders are named. ConverterOptions gathers keyword and value
 * pairs in a fixed order, ConverterCommandString wraps and joins them, and MisreadConverterOptions
 * checks the same pairs for values the converter would not read back as written.
 */
#include "converter_command.h"

#include "recording_settings.h"

namespace quillan {
namespace {

constexpr int kFullRate = 48000;
constexpr int kCdRate = 44100;
constexpr int kBroadcastRate = 32000;
const QString kFs44None = QStringLiteral(" 9 ");
const QString kEasyPrefix = QStringLiteral("Easy");

// Only 16-bit stereo is processed; of it, 44.1 kHz needs no rate conversion.
bool IsStereo16(const RecordingSettings& settings)
{
    return settings.recBits == 16 && settings.recChannels == 2;
}

bool NeedsRateConversion(const RecordingSettings& settings)
{
    // For example, 16-bit stereo at 48000 or 32000 converts; at 44100 it does not, and an 8-bit or
    // mono format never does at any rate.
    return IsStereo16(settings) && (settings.recSampleRate == kFullRate || settings.recSampleRate == kBroadcastRate);
}

bool TakesLevelProcessing(const RecordingSettings& settings)
{
    // Level processing covers the rate-converted formats plus 16-bit stereo at 44100, so
    // de-emphasis and normalizing can apply without a rate change.
    return NeedsRateConversion(settings) || (IsStereo16(settings) && settings.recSampleRate == kCdRate);
}

bool UsesSettingsA(OutputKind kind)
{
    // The A kinds take their MP3 and WMA options and their WMA9 switch from the A settings; every
    // other kind uses the B settings.
    return kind == OutputKind::Mp3A || kind == OutputKind::WaveMp3A || kind == OutputKind::WmaA ||
           kind == OutputKind::WaveWmaA;
}

QString KindText(const RecordingSettings& settings)
{
    const OutputKind kind = settings.conversion.outputKind;
    QString text = OutputKindText(kind);
    // The WMA9 switch is read from set A or B to match the kind, and any nonzero value counts as
    // on.
    const int version9 = UsesSettingsA(kind) ? settings.useWma9A : settings.useWma9B;
    // Only WMA kinds are renamed; QString::replace changes every "WMA" in the text, and an MP3 or
    // WAVE kind keeps its text even with the switch on.
    if (CompressedFolder(kind) == OutputFolder::Wma && version9 != 0) {
        text.replace(QStringLiteral("WMA"), QStringLiteral("WMA9"));
    }
    return text;
}

QString EncoderOption(const RecordingSettings& settings)
{
    const OutputKind kind = settings.conversion.outputKind;
    QString option;
    // A WAVE kind has no compressed folder, so it falls to the Wave case and sends an empty
    // option.
    switch (CompressedFolder(kind).value_or(OutputFolder::Wave)) {
    case OutputFolder::Mp3:
        option = UsesSettingsA(kind) ? settings.mp3OptionA : settings.mp3OptionB;
        break;
    case OutputFolder::Wma:
        option = UsesSettingsA(kind) ? settings.wmaOptionA : settings.wmaOptionB;
        break;
    case OutputFolder::Wave:
        break;
    }
    // "Easy" marks an option made from the settings dialog's choices; the rest is the encoder's.
    return option.startsWith(kEasyPrefix) ? option.mid(kEasyPrefix.size()) : option;
}

} // namespace

std::optional<OutputFolder> CompressedFolder(OutputKind kind)
{
    switch (kind) {
    case OutputKind::Mp3A:
    case OutputKind::WaveMp3A:
    case OutputKind::Mp3B:
    case OutputKind::WaveMp3B:
        return OutputFolder::Mp3;
    case OutputKind::WmaA:
    case OutputKind::WaveWmaA:
    case OutputKind::WmaB:
    case OutputKind::WaveWmaB:
        return OutputFolder::Wma;
    case OutputKind::Wave:
        break;
    }
    return std::nullopt;
}

std::vector<ConverterOption> ConverterOptions(const RecordingSettings& settings)
{
    const ConversionChoices& choices = settings.conversion;
    const bool levels = TakesLevelProcessing(settings);
    // De-emphasis and normalizing are sent as on only when level processing applies, so a choice
    // made for an 8-bit or mono format goes out as off; fs44 gets the fixed kFs44None text when no
    // rate conversion is needed.
    std::vector<ConverterOption> options{
        {QStringLiteral("fs44"), NeedsRateConversion(settings) ? Fs44ModeText(choices.fs44Mode) : kFs44None},
        {QStringLiteral("emph"), SwitchText(levels && choices.deEmphasis)},
        {QStringLiteral("gain"), SwitchText(levels && choices.normalize)},
        {QStringLiteral("wave"), settings.currentWaveName},
        {QStringLiteral("path"), settings.waveFolder},
        {QStringLiteral("form"), KindText(settings)},
        {QStringLiteral("opti"), EncoderOption(settings)},
    };
    // comp is appended last and only for MP3 or WMA kinds, so a WAVE recording sends seven
    // options.
    if (const std::optional<OutputFolder> compressed = CompressedFolder(choices.outputKind)) {
        options.emplace_back(QStringLiteral("comp"),
                             *compressed == OutputFolder::Mp3 ? settings.mp3Folder : settings.wmaFolder);
    }
    return options;
}

QString ConverterCommandString(const std::vector<ConverterOption>& options)
{
    QString command;
    for (const auto& [keyword, value] : options) {
        // No separator sits between keyword and value: ("wave", "a.wav") becomes
        // "/wavea.wav/#wave", and the pairs follow one another directly.
        command += u'/' + keyword + value + QStringLiteral("/#") + keyword;
    }
    return command;
}

QString ConverterCommandString(const RecordingSettings& settings)
{
    return ConverterCommandString(ConverterOptions(settings));
}

QStringList MisreadConverterOptions(const std::vector<ConverterOption>& options)
{
    QStringList misread;
    for (const auto& [keyword, value] : options) {
        // Only the file and folder names are checked for surrounding blanks, since the converter's
        // trimming changes only those values in a way that matters.
        const bool names = keyword == u"wave" || keyword == u"path" || keyword == u"comp";
        // For example, a path "D:/x/#path/y" ends early at its own marker, and a wave name "
        // a.wav" loses its blank; each adds its keyword once.
        if (value.contains(QStringLiteral("/#") + keyword) || (names && value != value.trimmed())) {
            misread.append(keyword);
        }
    }
    return misread;
}

} // namespace quillan
