/*
 * Loads and saves the recorder's option files, each holding one value a line, in the data folder
 * through RecordLayout records. Reads go through ReadSingle with one of three layouts, and each
 * loader falls back to a default when a value is missing or unreadable. The loaders here log a
 * repair only when a number was read but not allowed. Paired values (the two WMA options, the two
 * WMA encoders) are taken together or not at all. Each save rewrites a whole file from
 * RecordingSettings, and Saved logs any failure.
 */
#include "recording_option_files.h"

#include "recording_settings.h"

#include "core/data_folder.h"
#include "core/log.h"
#include "core/record_layout.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace quillan {
namespace {

const QString kFolderFile = QStringLiteral("FilePath.DAT");
const QString kMp3File = QStringLiteral("MP3_Opt.DAT");
const QString kWmaFile = QStringLiteral("WMA8_Opt.DAT");
const QString kBufferFile = QStringLiteral("Buffer.DAT");
const QString kMethodFile = QStringLiteral("Recorder.DAT");
const QString kShowFile = QStringLiteral("RecShow.DAT");
const QString kWmaEncoderFile = QStringLiteral("WMA_Enc.DAT");
const QString kFileNameFile = QStringLiteral("WaveName.DAT");

const QString kDefaultWmaOption = QStringLiteral("128_44_2");
constexpr int kBufferStepMs = 1000;
constexpr int kLongestBufferMs = 9000;

// Built once on first use as a function-local static, then shared by every text read and write in
// this file.
const RecordLayout<QString>& TextLayout()
{
    static const RecordLayout<QString> layout{{TextField<QString>(QStringLiteral("text"), kWholeValue)},
                                              OnDamage::KeepValues,
                                              QStringLiteral("default kept")};
    return layout;
}

const RecordLayout<std::int64_t>& NumberLayout()
{
    static const RecordLayout<std::int64_t> layout{{IntegerField<std::int64_t>(QStringLiteral("number"), kWholeValue)},
                                                   OnDamage::KeepValues,
                                                   QStringLiteral("default kept")};
    return layout;
}

// The encoder choices of WMA_Enc.DAT: 0 version 8, 1 version 9 preset, 2 version 9 own options.
const RecordLayout<std::int64_t>& WmaEncoderLayout()
{
    // Unlike NumberLayout, this field carries the bounds 0 and 2, which match the three encoder
    // choices.
    static const RecordLayout<std::int64_t> layout{
        {NumberField<std::int64_t>(QStringLiteral("WMA encoder"), 0, 2, kWholeValue)},
        OnDamage::KeepValues,
        QStringLiteral("both encoders taken as version 8")};
    return layout;
}

std::optional<QString> ReadText(const RecordFile& file, qsizetype line)
{
    return ReadSingle(file, line, TextLayout());
}

std::optional<std::int64_t> ReadNumber(const RecordFile& file, qsizetype line)
{
    return ReadSingle(file, line, NumberLayout());
}

void LogRepair(const QString& fileName, std::int64_t value, const QString& taken)
{
    qCWarning(lcFiles).noquote() << QStringLiteral("%1: %2 is not allowed; %3").arg(fileName).arg(value).arg(taken);
}

// An empty line counts as unset just like a missing one, so an empty stored path becomes the data
// folder's path.
QString FolderOrDefault(std::optional<QString> read, const DataFolder& folder)
{
    return read && !read->isEmpty() ? *read : folder.path();
}

void LoadFolderPaths(RecordingSettings& settings, const DataFolder& folder)
{
    const RecordFile file = RecordFile::load(folder, kFolderFile);
    settings.waveFolder = FolderOrDefault(ReadText(file, 0), folder);
    settings.mp3Folder = FolderOrDefault(ReadText(file, 1), folder);
    settings.wmaFolder = FolderOrDefault(ReadText(file, 2), folder);
}

void LoadMp3Options(RecordingSettings& settings, const DataFolder& folder)
{
    const RecordFile file = RecordFile::load(folder, kMp3File);
    // Missing lines leave the MP3 options empty; unlike the folders and the WMA options, there is
    // no other default here.
    settings.mp3OptionA = ReadText(file, 0).value_or(QString());
    settings.mp3OptionB = ReadText(file, 1).value_or(QString());
}

// The two settings are kept together: one that cannot be read resets both.
void LoadWmaOptions(RecordingSettings& settings, const DataFolder& folder)
{
    const RecordFile file = RecordFile::load(folder, kWmaFile);
    const std::optional<QString> a = ReadText(file, 0);
    const std::optional<QString> b = ReadText(file, 1);
    // Both lines must be readable. If only the first is, both options become 128_44_2 rather than
    // mixing a stored value with a default.
    settings.wmaOptionA = a && b ? *a : kDefaultWmaOption;
    settings.wmaOptionB = a && b ? *b : kDefaultWmaOption;
}

void LoadRecordBuffer(RecordingSettings& settings, const DataFolder& folder)
{
    const std::optional<std::int64_t> ms = ReadNumber(RecordFile::load(folder, kBufferFile), 0);
    // A stored 2500 or 10000 becomes 1000 and is logged, while 3000 is kept. A missing file gives
    // 1000 without a log entry, since nothing was replaced.
    settings.recordBufferMs = ms ? UsableRecordBufferMs(*ms) : kBufferStepMs;
    if (ms && settings.recordBufferMs != *ms) {
        LogRepair(kBufferFile, *ms, QStringLiteral("1000 ms taken"));
    }
}

// Recorder.DAT and RecShow.DAT: 1 switches the choice on, anything else leaves it off.
int ReadSwitch(const DataFolder& folder, const QString& fileName)
{
    const std::optional<std::int64_t> value = ReadNumber(RecordFile::load(folder, fileName), 0);
    if (value && *value != 0 && *value != 1) {
        LogRepair(fileName, *value, QStringLiteral("0 taken"));
    }
    // Comparing the optional with 1 is false when nothing was read, so a missing file also gives
    // 0, and silently.
    return value == 1 ? 1 : 0;
}

void LoadWmaEncoders(RecordingSettings& settings, const DataFolder& folder)
{
    const RecordFile file = RecordFile::load(folder, kWmaEncoderFile);
    const std::optional<std::int64_t> a = ReadSingle(file, 0, WmaEncoderLayout());
    const std::optional<std::int64_t> b = ReadSingle(file, 1, WmaEncoderLayout());
    // Both lines must be readable, as with the WMA options; otherwise both encoders fall back to
    // 0.
    settings.useWma9A = a && b ? static_cast<int>(*a) : 0;
    settings.useWma9B = a && b ? static_cast<int>(*b) : 0;
}

void LoadFileNameRule(RecordingSettings& settings, const DataFolder& folder)
{
    const RecordFile file = RecordFile::load(folder, kFileNameFile);
    // A default-constructed RecordingSettings supplies the fallbacks, so these defaults are
    // written down only in the struct. An empty line counts as unset, like a missing one.
    const RecordingSettings defaults;
    const auto textOr = [&file](qsizetype line, const QString& fallback) {
        const std::optional<QString> text = ReadText(file, line);
        return text && !text->isEmpty() ? *text : fallback;
    };
    settings.fileNameOrder = textOr(0, defaults.fileNameOrder);
    settings.yearDigits = textOr(1, defaults.yearDigits);
    settings.timeDigits = textOr(2, defaults.timeDigits);
}

// Passes the result through so callers can return it directly; only a failure is logged.
bool Saved(bool saved, const QString& fileName, const DataFolder& folder)
{
    if (!saved) {
        qCWarning(lcFiles).noquote() << "could not save" << fileName << "in" << folder.path();
    }
    return saved;
}

bool WriteTexts(DataFolder& folder, const QString& fileName, const std::vector<QString>& lines)
{
    return Saved(folder.write(fileName, WriteRecords(TextLayout(), lines)), fileName, folder);
}

bool WriteNumbers(DataFolder& folder, const QString& fileName, const std::vector<std::int64_t>& lines)
{
    return Saved(folder.write(fileName, WriteRecords(NumberLayout(), lines)), fileName, folder);
}

} // namespace

int UsableRecordBufferMs(qint64 storedMs)
{
    // Allowed values are whole seconds from 1000 to 9000 inclusive; 0, negative values, 9500 and
    // 10000 all give 1000. The range is checked first, so the cast below only ever sees a value
    // between 1000 and 9000.
    const bool allowed = storedMs >= kBufferStepMs && storedMs <= kLongestBufferMs && storedMs % kBufferStepMs == 0;
    return allowed ? static_cast<int>(storedMs) : kBufferStepMs;
}

void LoadRecordingOptionFiles(RecordingSettings& settings, const DataFolder& folder)
{
    // Cleared before any file is read, so recording() stays false throughout start-up.
    settings.currentWaveName.clear();
    LoadFolderPaths(settings, folder);
    LoadMp3Options(settings, folder);
    LoadWmaOptions(settings, folder);
    LoadRecordBuffer(settings, folder);
    settings.recordMethod = ReadSwitch(folder, kMethodFile);
    settings.showRecorderWindow = ReadSwitch(folder, kShowFile);
    LoadWmaEncoders(settings, folder);
    LoadFileNameRule(settings, folder);
}

int StoredRecordMethod(const DataFolder& folder)
{
    // Reads Recorder.DAT anew on each call instead of the settings, so it sees what
    // SaveRecordMethod wrote after start-up.
    return ReadSwitch(folder, kMethodFile);
}

bool SaveFolderPaths(const RecordingSettings& settings, DataFolder& folder)
{
    return WriteTexts(folder, kFolderFile, {settings.waveFolder, settings.mp3Folder, settings.wmaFolder});
}

bool SaveMp3Options(const RecordingSettings& settings, DataFolder& folder)
{
    return WriteTexts(folder, kMp3File, {settings.mp3OptionA, settings.mp3OptionB});
}

bool SaveWmaOptions(const RecordingSettings& settings, DataFolder& folder)
{
    return WriteTexts(folder, kWmaFile, {settings.wmaOptionA, settings.wmaOptionB});
}

bool SaveRecordBuffer(int bufferMs, DataFolder& folder)
{
    return WriteNumbers(folder, kBufferFile, {bufferMs});
}

bool SaveRecordMethod(int method, DataFolder& folder)
{
    return WriteNumbers(folder, kMethodFile, {method});
}

bool SaveRecorderWindowChoice(const RecordingSettings& settings, DataFolder& folder)
{
    return WriteNumbers(folder, kShowFile, {settings.showRecorderWindow});
}

bool SaveWmaEncoders(const RecordingSettings& settings, DataFolder& folder)
{
    return WriteNumbers(folder, kWmaEncoderFile, {settings.useWma9A, settings.useWma9B});
}

bool SaveFileNameRule(const RecordingSettings& settings, DataFolder& folder)
{
    return WriteTexts(folder, kFileNameFile, {settings.fileNameOrder, settings.yearDigits, settings.timeDigits});
}

bool SaveRecordingOptionFiles(const RecordingSettings& settings, DataFolder& folder)
{
    // A braced initializer list evaluates its elements in order and has no short-circuit, so every
    // file is attempted even after one fails. Saved logs each failure.
    const std::array<bool, 8> saved{
        SaveFolderPaths(settings, folder),
        SaveMp3Options(settings, folder),
        SaveWmaOptions(settings, folder),
        SaveRecordBuffer(settings.recordBufferMs, folder),
        SaveRecordMethod(settings.recordMethod, folder),
        SaveRecorderWindowChoice(settings, folder),
        SaveWmaEncoders(settings, folder),
        SaveFileNameRule(settings, folder),
    };
    // True only when none of the eight saves returned false.
    return std::find(saved.begin(), saved.end(), false) == saved.end();
}

} // namespace quillan
