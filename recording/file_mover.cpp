/*
 * Moves a finished file to its place. A plain rename is tried first, and only when that fails
 * because the paths lie on different file systems is the file copied through a QSaveFile and then
 * removed from its first place. Every failing step returns its error text, and no answer means the
 * file is at `to`.
 */
#include "file_mover.h"

#include "core/log.h"

#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace quillan {
namespace {

constexpr qint64 kCopyChunkBytes = 1024 * 1024;

std::optional<QString> CopyReplacing(const QString& from, const QString& to)
{
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly)) {
        return source.errorString();
    }
    QSaveFile target(to);
    if (!target.open(QIODevice::WriteOnly)) {
        return target.errorString();
    }
    while (!source.atEnd()) {
        const QByteArray chunk = source.read(kCopyChunkBytes);
        // An empty chunk without an error just loops again, since atEnd is checked anew.
        if (chunk.isEmpty() && source.error() != QFileDevice::NoError) {
            // Cancelling makes the QSaveFile discard its temporary, so `to` stays untouched.
            target.cancelWriting();
            return source.errorString();
        }
        if (target.write(chunk) != chunk.size()) {
            target.cancelWriting();
            return target.errorString();
        }
    }
    if (!target.commit()) {
        return target.errorString();
    }
    return std::nullopt;
}

} // namespace

std::optional<QString> MoveFileReplacing(const QString& from, const QString& to)
{
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0) {
        return std::nullopt;
    }
    // errno is read straight after rename, before another call can change it; any error other than
    // a cross-device move is final.
    if (errno != EXDEV) {
        return QString::fromLocal8Bit(std::strerror(errno));
    }
    if (std::optional<QString> failure = CopyReplacing(from, to)) {
        return failure;
    }
    if (!QFile::remove(from)) {
        // The sound is safe at `to`; only the temporary copy stays behind.
        qCWarning(lcRecording) << "could not remove" << from << "after copying it to" << to;
    }
    return std::nullopt;
}

} // namespace quillan
