/*
 * Loads and saves the manual-recording dialog's five choices in ManuRec.DAT, one number per line
 * in a fixed order: format line, output kind line, rate-conversion choice, de-emphasis and
 * normalize. Loading reads each line against its own range, and a line that cannot be read leaves
 * that field of ManualRecordingChoices as it was built. Saving writes all five values in the same
 * order, without ranges.
 */
#include "manual_recording_file.h"

#include "core/data_folder.h"
#include "core/log.h"
#include "core/record_layout.h"
#include "core/recording_formats.h"

#include <cstdint>

namespace quillan {
namespace {

const QString kFileName = QStringLiteral("ManuRec.DAT");
// Five choices, 0 to 4, the numbers the recording start turns into a rate-conversion mode.
constexpr int kFs44Choices = 5;

RecordLayout<std::int64_t> NumberIn(const QString& name, std::int64_t high)
{
    // Each line is read as one whole number from 0 up to `high`.
    return {{NumberField<std::int64_t>(name, 0, high, kWholeValue)}, OnDamage::KeepValues, QStringLiteral("kept")};
}

void ReadChoice(const RecordFile& file, qsizetype line, const RecordLayout<std::int64_t>& layout, int& into)
{
    // When ReadSingle answers nothing, `into` keeps its value, so the struct's default stays.
    if (const std::optional<std::int64_t> value = ReadSingle(file, line, layout)) {
        into = static_cast<int>(*value);
    }
}

void ReadSwitch(const RecordFile& file, qsizetype line, const QString& name, bool& into)
{
    if (const std::optional<std::int64_t> value = ReadSingle(file, line, NumberIn(name, 1))) {
        // The range is 0..1 and only 1 turns the switch on.
        into = *value == 1;
    }
}

} // namespace

ManualRecordingChoices LoadManualRecordingChoices(const DataFolder& folder)
{
    const RecordFile file = RecordFile::load(folder, kFileName);
    ManualRecordingChoices choices;
    // The highest allowed number is the count less one, so a line read here indexes an existing
    // format or kind.
    ReadChoice(file, 0, NumberIn(QStringLiteral("format line"), kRecordingFormatCount - 1), choices.formatLine);
    ReadChoice(file, 1, NumberIn(QStringLiteral("output kind line"), kOutputKindCount - 1), choices.kindLine);
    ReadChoice(file, 2, NumberIn(QStringLiteral("rate conversion"), kFs44Choices - 1), choices.fs44Choice);
    ReadSwitch(file, 3, QStringLiteral("de-emphasis"), choices.deEmphasis);
    ReadSwitch(file, 4, QStringLiteral("normalize"), choices.normalize);
    return choices;
}

bool SaveManualRecordingChoices(const ManualRecordingChoices& choices, DataFolder& folder)
{
    const RecordLayout<std::int64_t> layout{
        {IntegerField<std::int64_t>(QStringLiteral("value"), kWholeValue)}, OnDamage::KeepValues, QString()};
    const bool saved = folder.write(kFileName, WriteRecords(layout, std::vector<std::int64_t>{
                                                                        choices.formatLine,
                                                                        choices.kindLine,
                                                                        choices.fs44Choice,
                                                                        choices.deEmphasis ? 1 : 0,
                                                                        choices.normalize ? 1 : 0,
                                                                    }));
    // A failed write is logged and reported to the caller; nothing is retried.
    if (!saved) {
        qCWarning(lcFiles).noquote() << "could not save" << kFileName << "in" << folder.path();
    }
    return saved;
}

} // namespace quillan
