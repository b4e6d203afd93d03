#pragma once

#include <QString>

#include <optional>

namespace quillan {

// The encoder options of the settings a and b as the recorder settings dialog shows them, and
// the option texts they stand for.

// MP3 bit rates in the dialog's order, 160 kbps first. A tag is six characters ("-b 160",
// " -b 96"), so the option texts built from them keep their parts at fixed places.
inline constexpr int kMp3BitRateCount = 10;
// The bit rate the dialog selects before it reads an option: 128 kbps.
inline constexpr int kDefaultMp3BitRate = 1;
QString Mp3BitRateCaption(int index);
QString Mp3BitRateTag(int index);

// WMA presets, kbps_kHz_channels, in the dialog's order.
inline constexpr int kWmaPresetCount = 33;
QString WmaPresetCaption(int index);
QString WmaPresetTag(int index);

enum class Mp3Choice
{
    EncoderDefaults, // 設定無し（初期値）: an empty option
    Easy,            // 簡易設定: a bit rate and the psychoacoustic switch
    Detailed         // 詳細設定: the user's own text
};

struct Mp3OptionForm
{
    Mp3Choice choice = Mp3Choice::EncoderDefaults;
    // Nothing when no bit rate is selected.
    std::optional<int> bitRate = kDefaultMp3BitRate;
    bool noPsychoacoustics = false;
    QString userText;

    friend bool operator==(const Mp3OptionForm&, const Mp3OptionForm&) = default;
};

// The form an MP3 option opens as. An option starting "Easy" is read at the places the dialog
// writes to: the bit-rate tag at characters 5-10 (blanks ignored) and "-nopsy" at 12-17; a rate
// no tag names leaves no bit rate selected.
Mp3OptionForm ReadMp3Option(const QString& option);
// The option the form stands for: "" / "Easy" + tag (+ " -nopsy") / the user's text cleaned.
QString WriteMp3Option(const Mp3OptionForm& form);

// The WMA encoder choices, as WMA_Enc.DAT numbers them.
enum class WmaEncoder
{
    Version8 = 0,       // WMA Ver8: the preset tag
    Version9Preset = 1, // WMA Ver9以上（簡易設定）: "-a_setting " + the preset tag
    Version9Own = 2     // WMA Ver9以上（詳細設定）: the user's own text
};
inline constexpr int kWmaEncoderCount = 3;

struct WmaOptionForm
{
    WmaEncoder encoder = WmaEncoder::Version8;
    int preset = 0;
    QString userText;

    friend bool operator==(const WmaOptionForm&, const WmaOptionForm&) = default;
};

// The form a WMA option opens as under its encoder choice (0..2; anything else counts as 0):
// the first preset whose tag, alone or after "-a_setting ", is the option (else the first
// preset); the text box holds the option only for the user's own options.
WmaOptionForm ReadWmaOption(const QString& option, int encoder);
QString WriteWmaOption(const WmaOptionForm& form);

// A typed option as it is stored: line breaks removed, leading and trailing blanks removed.
QString CleanUserOption(const QString& text);

} // namespace quillan
