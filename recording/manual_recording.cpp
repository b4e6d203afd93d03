/*
 * Starts and finishes a recording made by hand from the dialog. Starting names the file by `now`,
 * copies the dialog's conversion choices into the settings, asks the controller to record in the
 * chosen format and sets the output kind. On failure the file name is cleared again. Finishing
 * hands over to the controller and then clears the name, so settings.currentWaveName holds a name
 * from start until failure or finish.
 */
#include "manual_recording.h"

#include "manual_recording_file.h"
#include "recording_controller.h"
#include "recording_file_name.h"
#include "recording_settings.h"

#include "core/log.h"
#include "core/recording_formats.h"

namespace quillan {
namespace {

// The dialog's conversion choices: 0 none, then fast, normal, high and very high quality.
Fs44Mode Fs44ModeOf(int choice)
{
    // Any number outside 1..4, including 0, means no conversion.
    switch (choice) {
    case 1:
        return Fs44Mode::Fast;
    case 2:
        return Fs44Mode::Normal;
    case 3:
        return Fs44Mode::High;
    case 4:
        return Fs44Mode::VeryHigh;
    default:
        return Fs44Mode::None;
    }
}

} // namespace

bool StartManualRecording(RecordingController& recorder, RecordingSettings& settings, TimeCode now,
                          const ManualRecordingChoices& choices)
{
    Q_ASSERT(!settings.recording());
    // The name is set before startRecording is called and cleared again if it does not start.
    settings.currentWaveName = BuildRecordingFileName(QString(), now, settings);
    ConversionChoices& conversion = settings.conversion;
    // The conversion choices are kept in the settings even when the recording does not start.
    conversion.fs44Mode = Fs44ModeOf(choices.fs44Choice);
    conversion.deEmphasis = choices.deEmphasis;
    conversion.normalize = choices.normalize;

    const std::span<const RecordingFormat> formats = RecordingFormats();
    // A format line outside the format table counts as no choice, so the recording is not started.
    const bool formatChosen = choices.formatLine >= 0 && choices.formatLine < static_cast<int>(formats.size());
    bool started = false;
    if (formatChosen) {
        const RecordingFormat& format = formats[static_cast<std::size_t>(choices.formatLine)];
        started = recorder.startRecording(format.sampleRate, format.channels, format.bits);
    }
    // Without a chosen kind the recording keeps the kind it would have had.
    if (choices.kindLine >= 0 && choices.kindLine < kOutputKindCount) {
        // The range check makes the cast valid; the kind is set even if the recording did not
        // start.
        conversion.outputKind = static_cast<OutputKind>(choices.kindLine);
    }
    if (!started) {
        qCWarning(lcRecording).noquote() << "the recording" << settings.currentWaveName
                                         << "started by hand did not start";
        // The name is cleared so a failed start leaves no file name behind.
        settings.currentWaveName.clear();
        return false;
    }
    qCInfo(lcRecording).noquote() << "recording by hand into" << settings.currentWaveName;
    return true;
}

void FinishManualRecording(RecordingController& recorder, RecordingSettings& settings)
{
    if (!settings.recording()) {
        return;
    }
    // The controller finishes before the name is cleared.
    recorder.finishRecording();
    settings.currentWaveName.clear();
}

} // namespace quillan
