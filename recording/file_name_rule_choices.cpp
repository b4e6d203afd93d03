/*
 * Maps the three parts of the recording file-name rule between the dialog's choice index and the
 * tag the settings store. ChoicesOf picks the constant table for a part, and At indexes it under
 * an assertion. ReadFileNameRule looks up each stored tag and falls back to the defaults of
 * FileNameRuleChoices, while WriteFileNameRule stores the tags of the chosen indices.
 */
#include "file_name_rule_choices.h"

#include "recording_settings.h"

#include <span>

namespace quillan {
namespace {

struct Choice
{
    const char16_t* caption;
    const char16_t* tag;
};

constexpr Choice kOrders[] = {
    {u"時計のみ", u"Clock"},
    {u"コメント＋時計", u"Comment_Clock"},
    {u"時計＋コメント", u"Clock_Comment"},
};
constexpr Choice kYears[] = {{u"無し", u"0"}, {u"２桁", u"2"}, {u"４桁", u"4"}};
constexpr Choice kTimes[] = {{u"時＋分", u"hhmm"}, {u"時＋分＋秒", u"hhmmss"}};

std::span<const Choice> ChoicesOf(FileNameRulePart part)
{
    switch (part) {
    case FileNameRulePart::Year:
        return kYears;
    case FileNameRulePart::Time:
        return kTimes;
    case FileNameRulePart::Order:
        break;
    }
    // Order is handled after the switch, so any other enum value also gets the order table.
    return kOrders;
}

const Choice& At(FileNameRulePart part, int index)
{
    const std::span<const Choice> choices = ChoicesOf(part);
    Q_ASSERT(index >= 0 && static_cast<std::size_t>(index) < choices.size());
    return choices[static_cast<std::size_t>(index)];
}

// A linear, exact comparison: a stored year "4" gives index 2, while "04" or "" gives the
// fallback.
int IndexOfTag(FileNameRulePart part, const QString& tag, int fallback)
{
    for (int index = 0; index < FileNameRuleChoiceCount(part); ++index) {
        if (FileNameRuleTag(part, index) == tag) {
            return index;
        }
    }
    return fallback;
}

} // namespace

int FileNameRuleChoiceCount(FileNameRulePart part)
{
    return static_cast<int>(ChoicesOf(part).size());
}

QString FileNameRuleCaption(FileNameRulePart part, int index)
{
    return QString::fromUtf16(At(part, index).caption);
}

QString FileNameRuleTag(FileNameRulePart part, int index)
{
    return QString::fromUtf16(At(part, index).tag);
}

FileNameRuleChoices ReadFileNameRule(const RecordingSettings& settings)
{
    // A default-built FileNameRuleChoices supplies the fallbacks: order 2 (clock then comment),
    // year 0 and time 0.
    const FileNameRuleChoices fallback;
    return {IndexOfTag(FileNameRulePart::Order, settings.fileNameOrder, fallback.order),
            IndexOfTag(FileNameRulePart::Year, settings.yearDigits, fallback.year),
            IndexOfTag(FileNameRulePart::Time, settings.timeDigits, fallback.time)};
}

void WriteFileNameRule(const FileNameRuleChoices& choices, RecordingSettings& settings)
{
    // Each index must be valid for its part, as At asserts; the stored tags are exactly what Read
    // looks up.
    settings.fileNameOrder = FileNameRuleTag(FileNameRulePart::Order, choices.order);
    settings.yearDigits = FileNameRuleTag(FileNameRulePart::Year, choices.year);
    settings.timeDigits = FileNameRuleTag(FileNameRulePart::Time, choices.time);
}

} // namespace quillan
