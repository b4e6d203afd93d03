#pragma once

#include <QString>

namespace quillan {

struct RecordingSettings;

// The file-name rule of recordings as three choices of the recorder settings dialog: the order
// of clock and comment, the year's digits and the time's digits. Each choice has a caption and
// the tag the settings store.
enum class FileNameRulePart
{
    Order, // 時計のみ / コメント＋時計 / 時計＋コメント: "Clock", "Comment_Clock", "Clock_Comment"
    Year,  // 無し / ２桁 / ４桁: "0", "2", "4"
    Time   // 時＋分 / 時＋分＋秒: "hhmm", "hhmmss"
};

int FileNameRuleChoiceCount(FileNameRulePart part);
QString FileNameRuleCaption(FileNameRulePart part, int index);
QString FileNameRuleTag(FileNameRulePart part, int index);

struct FileNameRuleChoices
{
    int order = 2;
    int year = 0;
    int time = 0;

    friend bool operator==(const FileNameRuleChoices&, const FileNameRuleChoices&) = default;
};

// The choices whose tags the settings hold. A value no tag names leaves the dialog's own
// starting choice for that part: comment after the clock, no year, hours and minutes.
FileNameRuleChoices ReadFileNameRule(const RecordingSettings& settings);
void WriteFileNameRule(const FileNameRuleChoices& choices, RecordingSettings& settings);

} // namespace quillan
