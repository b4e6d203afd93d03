#include "whole_file_writer.h"

#include "log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <filesystem>
#include <system_error>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace quillan {
namespace {

// ".quillan-save.<8 random letters or digits>.<the file's own name>": hidden, and spelled so that
// no file of the user's is mistaken for one.
const QString kTemporaryPrefix = QStringLiteral(".quillan-save.");
constexpr int kRandomLength = 8;
constexpr int kCreateAttempts = 16;

QString RandomTag()
{
    static const QString kAlphabet = QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789");
    QString tag;
    for (int i = 0; i < kRandomLength; ++i) {
        tag.append(kAlphabet.at(static_cast<qsizetype>(QRandomGenerator::global()->bounded(kAlphabet.size()))));
    }
    return tag;
}

bool SyncToDisk(QFile& file)
{
#ifdef Q_OS_WIN
    return _commit(file.handle()) == 0;
#else
    return ::fsync(file.handle()) == 0;
#endif
}

// The rename itself is on disk only once the folder's entry is; a failure here costs nothing
// but the durability of that last step, so it is not reported as a failed write.
void SyncFolder(const QString& folder)
{
#ifndef Q_OS_WIN
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
#else
    Q_UNUSED(folder);
#endif
}

const QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

bool OpenNew(QFile& file, FileAccess access)
{
    const QIODevice::OpenMode mode = QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered;
    return access == FileAccess::OwnerOnly ? file.open(mode, kOwnerOnly) : file.open(mode);
}

// Opens a temporary file of a name nobody has yet, beside the target.
bool CreateTemporaryFile(QFile& file, const QFileInfo& target, FileAccess access)
{
    for (int attempt = 0; attempt < kCreateAttempts; ++attempt) {
        file.setFileName(target.dir().filePath(kTemporaryPrefix + RandomTag() + u'.' + target.fileName()));
        if (OpenNew(file, access)) {
            return true;
        }
        if (!QFileInfo::exists(file.fileName())) {
            break; // not a clash of names: the folder refuses new files
        }
    }
    qCWarning(lcFiles) << "Cannot create a temporary file beside" << target.filePath() << ':' << file.errorString();
    return false;
}

bool FillAndSync(QFile& file, const QFileInfo& target, const QByteArray& bytes, FileAccess access)
{
    if (access == FileAccess::AsBefore && target.exists() && !file.setPermissions(target.permissions())) {
        qCWarning(lcFiles) << "Cannot give" << file.fileName() << "the permissions of" << target.filePath();
        return false;
    }
    if (file.write(bytes) != bytes.size() || !SyncToDisk(file)) {
        qCWarning(lcFiles) << "Cannot write" << target.filePath() << ':' << file.errorString();
        return false;
    }
    file.close();
    return true;
}

} // namespace

bool WriteWholeFile(const QString& path, const QByteArray& bytes, FileAccess access)
{
    // A link is followed, so the file it points to is replaced and the link stays.
    const QFileInfo named(path);
    const QFileInfo target(named.isSymLink() && named.exists() ? named.canonicalFilePath() : path);
    QFile temporary;
    if (!CreateTemporaryFile(temporary, target, access)) {
        return false;
    }
    if (!FillAndSync(temporary, target, bytes, access)) {
        temporary.remove();
        return false;
    }
    std::error_code error;
    std::filesystem::rename(temporary.fileName().toStdU16String(), target.filePath().toStdU16String(), error);
    if (error) {
        qCWarning(lcFiles) << "Cannot put" << target.filePath()
                           << "in place:" << QString::fromStdString(error.message());
        temporary.remove();
        return false;
    }
    SyncFolder(target.absolutePath());
    return true;
}

bool IsWholeFileTemporaryName(const QString& fileName)
{
    static const QRegularExpression kPattern(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(kTemporaryPrefix) + QStringLiteral("[a-z0-9]{%1}\\..+").arg(kRandomLength)));
    return kPattern.match(fileName).hasMatch();
}

} // namespace quillan
