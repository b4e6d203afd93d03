/*
 * Answers the free bytes for a folder by walking up from it to the nearest existing path and
 * asking QStorageInfo about that path.
 */
#include "free_space_provider.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

namespace quillan {

std::optional<qint64> StorageFreeSpace::bytesAvailable(const QString& folder) const
{
    if (folder.isEmpty()) {
        return std::nullopt;
    }
    QString existing = QFileInfo(folder).absoluteFilePath();
    while (!QFileInfo::exists(existing)) {
        const QString parent = QFileInfo(existing).absolutePath();
        // At the root the parent equals the path itself, so no existing folder was found.
        if (parent == existing) {
            return std::nullopt;
        }
        existing = parent;
    }
    const QStorageInfo storage(existing);
    // A storage that is invalid, not ready or reporting a negative count answers nothing.
    if (!storage.isValid() || !storage.isReady() || storage.bytesAvailable() < 0) {
        return std::nullopt;
    }
    return storage.bytesAvailable();
}

} // namespace quillan
