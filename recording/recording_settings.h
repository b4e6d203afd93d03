#pragma once

#include "core/conversion_choices.h"

#include <QString>

namespace quillan {

// How the PC records and what a finished recording becomes. Lives for the whole run; the option
// files fill it at start-up and the recorder settings dialog changes it.
struct RecordingSettings
{
    // The file name (no folder) of the recording in progress; empty when nothing is recorded.
    // Being non-empty is the one flag for a recording in progress.
    QString currentWaveName;
    int recSampleRate = 0;
    int recChannels = 0;
    int recBits = 0;
    // What the recording in progress is converted to, as the macro's steps chose it.
    ConversionChoices conversion;

    // 0: the program records itself into a temporary file; 1: the outside recorder writes the
    // WAVE file directly.
    int recordMethod = 0;
    int showRecorderWindow = 0;
    int recordBufferMs = 1000;

    QString waveFolder;
    QString mp3Folder;
    QString wmaFolder;

    QString mp3OptionA;
    QString mp3OptionB;
    QString wmaOptionA = QStringLiteral("128_44_2");
    QString wmaOptionB = QStringLiteral("128_44_2");
    // 0: WMA version 8; 1: version 9 or later with a preset; 2: version 9 with the user's options.
    int useWma9A = 0;
    int useWma9B = 0;

    QString fileNameOrder = QStringLiteral("Clock_Comment");
    QString yearDigits = QStringLiteral("4");
    QString timeDigits = QStringLiteral("hhmmss");

    bool recording() const { return !currentWaveName.isEmpty(); }
};

} // namespace quillan
