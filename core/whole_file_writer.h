#pragma once

#include <QByteArray>
#include <QString>

namespace quillan {

// Who may read the file once it is written.
enum class FileAccess
{
    // An existing file keeps its permissions; a new one gets the default ones.
    AsBefore,
    // Readable and writable by its owner alone, whatever the file had before. The temporary file
    // is created that way, so the bytes are never readable by anyone else, not even for a moment.
    OwnerOnly
};

// Replaces the file at the path whole: the bytes go to a temporary file beside it, reach the
// disk, and then take the file's place in one rename. A crash or a full disk thus leaves the
// old file as it was.
bool WriteWholeFile(const QString& path, const QByteArray& bytes, FileAccess access = FileAccess::AsBefore);

// True for the names WriteWholeFile gives its temporary files, and for nothing else: only
// these may be deleted as leftovers of a save that was cut off.
bool IsWholeFileTemporaryName(const QString& fileName);

} // namespace quillan
