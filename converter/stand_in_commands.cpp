/*
 * Translates the argument vectors of the Windows tools into arguments for SoX and FFmpeg, the
 * programs that run in their place. soxArguments reads waveconv's positional input and output and
 * its s44, d and a flags, then builds a SoX effects chain in a fixed order; ffmpegArguments picks
 * out -input, -output and -a_setting and passes other words on. Both return nullopt when no input
 * or output is named, while unknown flags or values are logged and fall back to defaults instead
 * of failing.
 */
#include "converter/stand_in_commands.h"

#include "converter/converter_log.h"
#include "converter/wave_info.h"

namespace quillan {

namespace {

constexpr int kCdRate = 44100;

// Maps quality 0 to 3 onto SoX's rate flags from quickest to very high, e.g. "2" gives -h; text
// that is not a number in that range is logged and gives -h.
QString soxQualityFlag(const QString& quality)
{
    static const QStringList flags = {QStringLiteral("-q"), QStringLiteral("-m"), QStringLiteral("-h"),
                                      QStringLiteral("-v")};
    bool ok = false;
    const int level = quality.toInt(&ok);
    if (!ok || level < 0 || level >= flags.size()) {
        qCWarning(lcConverter) << "unknown resampling quality" << quality << "; using high quality";
        return QStringLiteral("-h");
    }
    return flags.at(level);
}

QStringList resampleTo(int rate, const QString& qualityFlag)
{
    // Example: rate 44100 with quality flag -h gives the SoX effect "rate -h 44100".
    return {QStringLiteral("rate"), qualityFlag, QString::number(rate)};
}

// The sample rate that the kHz part of a setting tag stands for.
int rateOfKiloHertz(int kiloHertz)
{
    // Tags give rates in whole kHz, so the three CD-family rates are spelled out; others are
    // multiplied, e.g. 48 gives 48000 and 16 gives 16000.
    switch (kiloHertz) {
    case 44:
        return 44100;
    case 22:
        return 22050;
    case 11:
        return 11025;
    default:
        return kiloHertz * 1000;
    }
}

// "128_44_2" → -b:a 128k -ar 44100 -ac 2; nothing for a tag of another shape.
QStringList ffmpegSetting(const QString& tag)
{
    const QStringList parts = tag.split(QLatin1Char('_'));
    bool bitsOk = false;
    bool rateOk = false;
    bool channelsOk = false;
    // A part is read only when there are exactly three; otherwise its ok flag stays false and the
    // tag is rejected below.
    const int kbps = parts.size() == 3 ? parts.at(0).toInt(&bitsOk) : 0;
    const int kiloHertz = parts.size() == 3 ? parts.at(1).toInt(&rateOk) : 0;
    const int channels = parts.size() == 3 ? parts.at(2).toInt(&channelsOk) : 0;
    // The rate is not checked against a list; kbps must be positive and channels 1 or 2, so
    // "128_44_3" is rejected.
    if (!bitsOk || !rateOk || !channelsOk || kbps <= 0 || kiloHertz <= 0 || channels < 1 || channels > 2) {
        qCWarning(lcConverter) << "not a WMA setting:" << tag << "; using the encoder's defaults";
        return {};
    }
    return {QStringLiteral("-b:a"), QString::number(kbps) + QLatin1Char('k'),
            QStringLiteral("-ar"),  QString::number(rateOfKiloHertz(kiloHertz)),
            QStringLiteral("-ac"),  QString::number(channels)};
}

} // namespace

std::optional<QStringList> soxArguments(const QStringList& waveconvArguments)
{
    if (waveconvArguments.size() < 2) {
        return std::nullopt;
    }
    const QString& input = waveconvArguments.at(0);
    const QString& output = waveconvArguments.at(1);
    std::optional<QString> quality;
    bool deemphasis = false;
    bool normalise = false;
    // Flags start at index 2; s44 takes the next word only when it starts with "p", so "s44 p2"
    // gives quality "2", while an s44 without such a word is logged as unknown.
    for (qsizetype i = 2; i < waveconvArguments.size(); ++i) {
        const QString& word = waveconvArguments.at(i);
        if (word == QLatin1String("s44") && i + 1 < waveconvArguments.size() &&
            waveconvArguments.at(i + 1).startsWith(QLatin1Char('p'))) {
            // The pre-increment consumes the quality word so the loop does not take it for a flag.
            quality = waveconvArguments.at(++i).mid(1);
        } else if (word == QLatin1String("d")) {
            deemphasis = true;
        } else if (word == QLatin1String("a")) {
            normalise = true;
        } else {
            qCWarning(lcConverter) << "ignoring the sample-rate converter's unknown flag" << word;
        }
    }

    // The guard keeps resampling and de-emphasis from clipping; normalising comes last so it sees
    // the final level.
    QStringList arguments = {
        QStringLiteral("-G"),  input, QStringLiteral("-b"), QStringLiteral("16"), QStringLiteral("-t"),
        QStringLiteral("wav"), output};
    // Resampling comes first, so de-emphasis below works on 44100 Hz material.
    if (quality) {
        arguments << resampleTo(kCdRate, soxQualityFlag(*quality));
    }
    if (deemphasis) {
        // SoX de-emphasises 44.1 and 48 kHz material only; other rates go through 44.1 kHz and back.
        const std::optional<WaveInfo> info = readWaveInfo(input);
        // With resampling the rate is already 44100; otherwise it comes from the input's header,
        // and is 0 when that cannot be read, in which case deemph runs without a round trip.
        const int rate = quality ? kCdRate : (info ? info->sampleRate : 0);
        // Example: a 22050 Hz input without s44 gives "rate -v 44100", "deemph", "rate -v 22050".
        const bool roundTrip = rate > 0 && rate != kCdRate && rate != 48000;
        if (roundTrip) {
            arguments << resampleTo(kCdRate, QStringLiteral("-v"));
        }
        arguments << QStringLiteral("deemph");
        if (roundTrip) {
            arguments << resampleTo(rate, QStringLiteral("-v"));
        }
    }
    if (normalise) {
        arguments << QStringLiteral("gain") << QStringLiteral("-n");
    }
    return arguments;
}

std::optional<QStringList> ffmpegArguments(const QStringList& wmaToolArguments)
{
    QString input;
    QString output;
    QStringList setting;
    QStringList passedOn;
    qsizetype i = 0;
    // The script's name is compared without regard to case, so "WMCmd.vbs" is skipped as well.
    if (!wmaToolArguments.isEmpty() &&
        wmaToolArguments.first().compare(QLatin1String("wmcmd.vbs"), Qt::CaseInsensitive) == 0) {
        ++i;
    }
    for (; i < wmaToolArguments.size(); ++i) {
        const QString& word = wmaToolArguments.at(i);
        // A switch that is the very last word has no value and goes to passedOn like any other
        // word.
        const bool hasValue = i + 1 < wmaToolArguments.size();
        if (word == QLatin1String("-input") && hasValue) {
            input = wmaToolArguments.at(++i);
        } else if (word == QLatin1String("-output") && hasValue) {
            output = wmaToolArguments.at(++i);
        } else if (word == QLatin1String("-a_setting") && hasValue) {
            // An unreadable tag gives an empty list, so FFmpeg keeps its own defaults; a later
            // -a_setting replaces an earlier one.
            setting = ffmpegSetting(wmaToolArguments.at(++i));
        } else {
            passedOn << word;
        }
    }
    if (input.isEmpty() || output.isEmpty()) {
        return std::nullopt;
    }
    // -nostdin: never wait for an answer on the terminal; -y: the tool replaces an older file.
    QStringList arguments = {QStringLiteral("-nostdin"),
                             QStringLiteral("-hide_banner"),
                             QStringLiteral("-loglevel"),
                             QStringLiteral("error"),
                             QStringLiteral("-y"),
                             QStringLiteral("-i"),
                             input,
                             QStringLiteral("-vn"),
                             QStringLiteral("-c:a"),
                             QStringLiteral("wmav2")};
    // Both lists come after the codec choice and before the output name, so FFmpeg applies them to
    // the output file.
    arguments << setting << passedOn;
    // -progress pipe:1 writes key=value reports to standard output for the FfmpegProgress parser,
    // -nostats drops the usual status line, and -f asf fixes the container whatever the output's
    // extension.
    arguments << QStringLiteral("-progress") << QStringLiteral("pipe:1") << QStringLiteral("-nostats")
              << QStringLiteral("-f") << QStringLiteral("asf") << output;
    return arguments;
}

} // namespace quillan
