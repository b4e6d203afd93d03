#pragma once

#include <QByteArray>
#include <QString>

namespace quillan {

// Replaces the file at the path whole: the bytes go to a temporary file beside it, reach the
// disk, and then take the file's place in one rename. A crash or a full disk thus leaves the
// old file as it was. An existing file keeps its permissions; a new one gets the default ones.
bool WriteWholeFile(const QString& path, const QByteArray& bytes);

// True for the names WriteWholeFile gives its temporary files, and for nothing else: only
// these may be deleted as leftovers of a save that was cut off.
bool IsWholeFileTemporaryName(const QString& fileName);

} // namespace quillan
