#pragma once

#include "recording_folders.h"

#include "core/recording_formats.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

namespace quillan {

struct RecordingSettings;

// One named option of the converter's command: "/" + keyword + value + "/#" + keyword.
using ConverterOption = std::pair<QString, QString>;

// The folder a kind's compressed file goes to; nothing for a kind that stays a WAVE file.
std::optional<OutputFolder> CompressedFolder(OutputKind kind);

// The options for the finished recording, in the order they are written: fs44, emph, gain,
// wave, path, form, opti and, for a kind that is compressed, comp. Folders go in as stored.
std::vector<ConverterOption> ConverterOptions(const RecordingSettings& settings);
// The options joined into the one argument the converter is started with.
QString ConverterCommandString(const std::vector<ConverterOption>& options);
QString ConverterCommandString(const RecordingSettings& settings);

// The keywords the converter cannot read back as written. It reads the options one after the
// other, each up to its own closing marker, and trims the values: a value holding its own
// closing marker (a folder ".../#path/...") ends early, and a file or folder name loses leading
// and trailing spaces. Another option's marker inside a value ("/formats") is harmless.
QStringList MisreadConverterOptions(const std::vector<ConverterOption>& options);

} // namespace quillan
