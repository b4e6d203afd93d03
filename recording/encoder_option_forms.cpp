/*
 * Translates between the stored MP3 and WMA option texts and the choices the recorder settings
 * dialog shows. Two constant tables pair each dialog caption with the tag written into an option,
 * indexed by the dialog's position. ReadMp3Option and ReadWmaOption turn a stored text into a
 * form, and WriteMp3Option and WriteWmaOption turn a form back into text, passing typed text
 * through CleanUserOption. Easy MP3 options are written and parsed at fixed character positions,
 * which works only because every MP3 tag is exactly six characters long.
 */
#include "encoder_option_forms.h"

#include <array>

namespace quillan {
namespace {

const QString kEasyPrefix = QStringLiteral("Easy");
const QString kNoPsychoacoustics = QStringLiteral("-nopsy");
const QString kWma9Preset = QStringLiteral("-a_setting ");

// Where an "Easy" option holds its parts (counted from 0): the six-character bit-rate tag right
// after "Easy", then a blank and "-nopsy".
constexpr qsizetype kEasyTagAt = 4;
// Every tag in kMp3BitRates is six characters, from "-b 160" to " -b 32".
constexpr qsizetype kEasyTagLength = 6;
// 11 is the tag's start plus its six characters plus one blank: in "Easy-b 160 -nopsy" the tag
// fills characters 4 to 9, the blank is 10 and "-nopsy" starts at 11.
constexpr qsizetype kNoPsychoacousticsAt = 11;

// caption is what the dialog lists, and tag is the text that goes into the option.
struct Choice
{
    const char16_t* caption;
    const char16_t* tag;
};

// Two-digit rates carry a leading blank in both caption and tag, so the tag keeps six characters
// and the captions line up.
const std::array<Choice, kMp3BitRateCount> kMp3BitRates = {{
    {u"160Kbps", u"-b 160"},
    {u"128Kbps", u"-b 128"},
    {u"112Kbps", u"-b 112"},
    {u" 96Kbps", u" -b 96"},
    {u" 80Kbps", u" -b 80"},
    {u" 64Kbps", u" -b 64"},
    {u" 56Kbps", u" -b 56"},
    {u" 48Kbps", u" -b 48"},
    {u" 40Kbps", u" -b 40"},
    {u" 32Kbps", u" -b 32"},
}};

// WMA tags differ in length; they are only ever compared whole against an option, never read at
// fixed places.
const std::array<Choice, kWmaPresetCount> kWmaPresets = {{
    {u"Stereo 48KHz 192Kbps", u"192_48_2"}, {u"Stereo 48KHz 160Kbps", u"160_48_2"},
    {u"Stereo 48KHz 128Kbps", u"128_48_2"}, {u"Stereo 44KHz 192Kbps", u"192_44_2"},
    {u"Stereo 44KHz 160Kbps", u"160_44_2"}, {u"Stereo 44KHz 128Kbps", u"128_44_2"},
    {u"Stereo 44KHz  96Kbps", u"96_44_2"},  {u"Stereo 44KHz  80Kbps", u"80_44_2"},
    {u"Stereo 44KHz  64Kbps", u"64_44_2"},  {u"Stereo 44KHz  48Kbps", u"48_44_2"},
    {u"Stereo 44KHz  32Kbps", u"32_44_2"},  {u"Stereo 32KHz  48Kbps", u"48_32_2"},
    {u"Stereo 32KHz  40Kbps", u"40_32_2"},  {u"Stereo 32KHz  32Kbps", u"32_32_2"},
    {u"Stereo 22KHz  32Kbps", u"32_22_2"},  {u"Stereo 22KHz  22Kbps", u"22_22_2"},
    {u"Stereo 22KHz  20Kbps", u"20_22_2"},  {u"Stereo 16KHz  20Kbps", u"20_16_2"},
    {u"Stereo 16KHz  16Kbps", u"16_16_2"},  {u"Stereo  8KHz  12Kbps", u"12_8_2"},
    {u"Mono   44KHz  48Kbps", u"48_44_1"},  {u"Mono   44KHz  32Kbps", u"32_44_1"},
    {u"Mono   32KHz  20Kbps", u"20_32_1"},  {u"Mono   22KHz  20Kbps", u"20_22_1"},
    {u"Mono   22KHz  16Kbps", u"16_22_1"},  {u"Mono   16KHz  16Kbps", u"16_16_1"},
    {u"Mono   16KHz  12Kbps", u"12_16_1"},  {u"Mono   16KHz  10Kbps", u"10_16_1"},
    {u"Mono   11KHz  10Kbps", u"10_11_1"},  {u"Mono   11KHz   8Kbps", u"8_11_1"},
    {u"Mono    8KHz   8Kbps", u"8_8_1"},    {u"Mono    8KHz   6Kbps", u"6_8_1"},
    {u"Mono    8KHz   5Kbps", u"5_8_1"},
}};

template <std::size_t N> const Choice& At(const std::array<Choice, N>& choices, int index)
{
    // The index must lie in 0..N-1; the assertion checks it only in builds where Q_ASSERT is
    // active.
    Q_ASSERT(index >= 0 && static_cast<std::size_t>(index) < N);
    return choices[static_cast<std::size_t>(index)];
}

QString WithoutBlanks(QString text)
{
    return text.remove(u' ');
}

// Blanks are dropped on both sides so the padded tags match: "Easy -b 96" gives mid(4, 6) = " -b
// 96", then "-b96", which is index 3. A shorter option gives a shorter piece that matches nothing.
std::optional<int> Mp3BitRateOf(const QString& easyOption)
{
    const QString rate = WithoutBlanks(easyOption.mid(kEasyTagAt, kEasyTagLength));
    for (int index = 0; index < kMp3BitRateCount; ++index) {
        if (WithoutBlanks(Mp3BitRateTag(index)) == rate) {
            return index;
        }
    }
    return std::nullopt;
}

} // namespace

QString Mp3BitRateCaption(int index)
{
    return QString::fromUtf16(At(kMp3BitRates, index).caption);
}

QString Mp3BitRateTag(int index)
{
    return QString::fromUtf16(At(kMp3BitRates, index).tag);
}

QString WmaPresetCaption(int index)
{
    return QString::fromUtf16(At(kWmaPresets, index).caption);
}

QString WmaPresetTag(int index)
{
    return QString::fromUtf16(At(kWmaPresets, index).tag);
}

Mp3OptionForm ReadMp3Option(const QString& option)
{
    Mp3OptionForm form;
    // An empty option opens as encoder defaults and keeps the 128 kbps bit rate the form starts
    // with.
    if (option.isEmpty()) {
        return form;
    }
    // Any text not starting with "Easy" is the user's own and is shown as stored, without
    // cleaning.
    if (!option.startsWith(kEasyPrefix)) {
        form.choice = Mp3Choice::Detailed;
        form.userText = option;
        return form;
    }
    form.choice = Mp3Choice::Easy;
    // "Easy-b 128 -nopsy" yields "-nopsy" at 11 and turns the switch on; "Easy-b 128" yields an
    // empty piece and leaves it off.
    form.noPsychoacoustics = option.mid(kNoPsychoacousticsAt, kNoPsychoacoustics.size()) == kNoPsychoacoustics;
    // A rate no tag names replaces the default with no bit rate rather than keeping 128 kbps.
    form.bitRate = Mp3BitRateOf(option);
    return form;
}

QString WriteMp3Option(const Mp3OptionForm& form)
{
    switch (form.choice) {
    case Mp3Choice::EncoderDefaults:
        return QString();
    case Mp3Choice::Easy: {
        // Without a bit rate the option is just "Easy", which reads back as Easy with no bit rate.
        QString option = kEasyPrefix + (form.bitRate ? Mp3BitRateTag(*form.bitRate) : QString());
        if (form.noPsychoacoustics) {
            // After a six-character tag this puts "-nopsy" at character 11, where ReadMp3Option
            // looks for it.
            option += u' ' + kNoPsychoacoustics;
        }
        return option;
    }
    case Mp3Choice::Detailed:
        break;
    }
    return CleanUserOption(form.userText);
}

WmaOptionForm ReadWmaOption(const QString& option, int encoder)
{
    WmaOptionForm form;
    // An encoder number outside 0..2 leaves the form's Version8.
    if (encoder >= 0 && encoder < kWmaEncoderCount) {
        form.encoder = static_cast<WmaEncoder>(encoder);
    }
    // Both the plain and the "-a_setting " form of a tag match under any encoder, and the first
    // match wins; with no match the preset stays 0.
    for (int index = 0; index < kWmaPresetCount; ++index) {
        const QString tag = WmaPresetTag(index);
        if (option == tag || option == kWma9Preset + tag) {
            form.preset = index;
            break;
        }
    }
    // Only the user's own choice fills the text box, so a preset encoder opens with an empty box.
    if (form.encoder == WmaEncoder::Version9Own) {
        form.userText = option;
    }
    return form;
}

QString WriteWmaOption(const WmaOptionForm& form)
{
    switch (form.encoder) {
    case WmaEncoder::Version8:
        // The preset must be a valid index, as WmaPresetTag asserts on it.
        return WmaPresetTag(form.preset);
    case WmaEncoder::Version9Preset:
        return kWma9Preset + WmaPresetTag(form.preset);
    case WmaEncoder::Version9Own:
        break;
    }
    return CleanUserOption(form.userText);
}

QString CleanUserOption(const QString& text)
{
    QString cleaned = text;
    // Line breaks are removed wherever they are, so a pasted multi-line option becomes one line.
    cleaned.remove(u'\r');
    cleaned.remove(u'\n');
    qsizetype first = 0;
    // Only blanks are trimmed at the ends, not tabs: "  -b 192\r\n " becomes "-b 192".
    while (first < cleaned.size() && cleaned[first] == u' ') {
        ++first;
    }
    qsizetype end = cleaned.size();
    while (end > first && cleaned[end - 1] == u' ') {
        --end;
    }
    return cleaned.mid(first, end - first);
}

} // namespace quillan
