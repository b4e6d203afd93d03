#pragma once

#include "encoder_option_forms.h"
#include "file_name_rule_choices.h"

#include <QString>

namespace quillan {

class DataFolder;
struct RecordingSettings;

// Every recorder setting as the recorder settings dialog shows it, and the one routine that
// stores the dialog's values (after each page change and when it closes).
struct RecorderSettingsForm
{
    // The folders the labels show, which are the ones saved.
    QString waveFolder;
    QString mp3Folder;
    QString wmaFolder;
    Mp3OptionForm mp3A;
    Mp3OptionForm mp3B;
    WmaOptionForm wmaA;
    WmaOptionForm wmaB;
    // The buffer in seconds, one digit; empty once the user deleted it.
    QString bufferDigit;
    // The method the next start takes.
    int recordMethod = 0;
    bool showRecorderWindow = false;
    FileNameRuleChoices fileNameRule;

    friend bool operator==(const RecorderSettingsForm&, const RecorderSettingsForm&) = default;
};

// A folder that is not there shows the data folder in its place.
QString ShownFolder(const QString& folder, const QString& dataFolder);

// The dialog's values as it opens: the settings in use, except the record method, which is the
// one on file for the next start.
RecorderSettingsForm ReadRecorderSettingsForm(const RecordingSettings& settings, int storedRecordMethod,
                                              const QString& dataFolder);

// Stores the form: the folders, the MP3 options, the WMA encoders and options, the buffer, the
// record method (on file only: the method in use stays until the next start), the recorder
// window and the file-name rule, each written to its option file. Typed options are stored
// cleaned, and the form takes the cleaned text as its boxes show it afterwards. Write failures
// are logged only.
void SaveRecorderSettingsForm(RecorderSettingsForm& form, RecordingSettings& settings, DataFolder& folder);

// The buffer field after a keystroke: "0" cannot be set and becomes "1".
QString BufferFieldText(const QString& text);

} // namespace quillan
