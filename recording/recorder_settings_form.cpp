/*
 * Moves recorder settings between the RecordingSettings in use and the dialog's form. Reading
 * shows a missing folder as the data folder and the buffer as whole seconds. Saving copies each
 * group of fields back into the settings and writes that group to its own option file through
 * DataFolder, ignoring each save's result. It also rewrites the form's typed encoder options in
 * place, so the dialog then shows the cleaned text.
 */
#include "recorder_settings_form.h"

#include "recording_option_files.h"
#include "recording_settings.h"

#include "core/data_folder.h"

#include <QFileInfo>

namespace quillan {
namespace {

constexpr int kMsPerSecond = 1000;

// Divides the buffer that UsableRecordBufferMs allows by 1000 with integer division, so a usable
// 3000 ms gives "3" and 2500 ms would give "2".
QString BufferDigitOf(int bufferMs)
{
    return QString::number(UsableRecordBufferMs(bufferMs) / kMsPerSecond);
}

} // namespace

QString ShownFolder(const QString& folder, const QString& dataFolder)
{
    // An empty folder, or a path that is not an existing directory, yields dataFolder. The empty
    // check comes first, so QFileInfo is never asked about an empty path.
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : dataFolder;
}

RecorderSettingsForm ReadRecorderSettingsForm(const RecordingSettings& settings, int storedRecordMethod,
                                              const QString& dataFolder)
{
    RecorderSettingsForm form;
    form.waveFolder = ShownFolder(settings.waveFolder, dataFolder);
    form.mp3Folder = ShownFolder(settings.mp3Folder, dataFolder);
    form.wmaFolder = ShownFolder(settings.wmaFolder, dataFolder);
    form.mp3A = ReadMp3Option(settings.mp3OptionA);
    form.mp3B = ReadMp3Option(settings.mp3OptionB);
    form.wmaA = ReadWmaOption(settings.wmaOptionA, settings.useWma9A);
    form.wmaB = ReadWmaOption(settings.wmaOptionB, settings.useWma9B);
    form.bufferDigit = BufferDigitOf(settings.recordBufferMs);
    // Taken from the caller, not from settings.recordMethod, which keeps the method in use until
    // the next start.
    form.recordMethod = storedRecordMethod;
    form.showRecorderWindow = settings.showRecorderWindow != 0;
    form.fileNameRule = ReadFileNameRule(settings);
    return form;
}

void SaveRecorderSettingsForm(RecorderSettingsForm& form, RecordingSettings& settings, DataFolder& folder)
{
    // Each file is written on its own: one that fails leaves the others saved (and is logged).
    settings.waveFolder = form.waveFolder;
    settings.mp3Folder = form.mp3Folder;
    settings.wmaFolder = form.wmaFolder;
    (void)SaveFolderPaths(settings, folder);

    settings.mp3OptionA = WriteMp3Option(form.mp3A);
    settings.mp3OptionB = WriteMp3Option(form.mp3B);
    // Only a Detailed choice has its userText cleaned; other choices keep theirs as typed.
    for (Mp3OptionForm* mp3 : {&form.mp3A, &form.mp3B}) {
        if (mp3->choice == Mp3Choice::Detailed) {
            mp3->userText = CleanUserOption(mp3->userText);
        }
    }
    (void)SaveMp3Options(settings, folder);

    settings.useWma9A = static_cast<int>(form.wmaA.encoder);
    settings.useWma9B = static_cast<int>(form.wmaB.encoder);
    (void)SaveWmaEncoders(settings, folder);
    settings.wmaOptionA = WriteWmaOption(form.wmaA);
    settings.wmaOptionB = WriteWmaOption(form.wmaB);
    for (WmaOptionForm* wma : {&form.wmaA, &form.wmaB}) {
        if (wma->encoder == WmaEncoder::Version9Own) {
            wma->userText = CleanUserOption(wma->userText);
        }
    }
    (void)SaveWmaOptions(settings, folder);

    // An empty field stores 0 ms, which the next start reads as 1 second; the recorder in use
    // goes on with what that start would give, since it refuses a buffer of 0.
    const int storedBufferMs = form.bufferDigit.toInt() * kMsPerSecond;
    // For example, a field of "4" stores 4000 ms on file and puts the usable form of 4000 ms in
    // the settings in use.
    settings.recordBufferMs = UsableRecordBufferMs(storedBufferMs);
    (void)SaveRecordBuffer(storedBufferMs, folder);

    (void)SaveRecordMethod(form.recordMethod, folder);

    settings.showRecorderWindow = form.showRecorderWindow ? 1 : 0;
    (void)SaveRecorderWindowChoice(settings, folder);

    WriteFileNameRule(form.fileNameRule, settings);
    (void)SaveFileNameRule(settings, folder);
}

QString BufferFieldText(const QString& text)
{
    // Only the exact text "0" is replaced; an empty field and any other text pass through
    // unchanged.
    return text == QStringLiteral("0") ? QStringLiteral("1") : text;
}

} // namespace quillan
