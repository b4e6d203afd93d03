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

// What the converter reads for `keyword`: the text between the first "/" + keyword and the
// first "/#" + keyword that follows it, without leading and trailing spaces; empty when the
// markers are missing or out of order.
QString ReadConverterOption(const QString& command, const QString& keyword);
// The keywords the converter would read differently from how they were written: a folder or
// an option text that holds another option's marker (a folder named "/formats" holds "/form").
QStringList MisreadConverterOptions(const std::vector<ConverterOption>& options);

} // namespace quillan
