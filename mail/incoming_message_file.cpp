/*
 * Writes an arriving message to a hidden temporary file with a random name in the target folder.
 * keep then syncs it to disk and renames it to its final visible name. The two free functions move
 * unreadable messages into a subfolder of that folder.
 */
#include "incoming_message_file.h"

#include <QDir>
#include <QFileInfo>

#include <unistd.h>

namespace quillan {
namespace {

const QString kTemporaryPrefix = QStringLiteral(".quillan-mail-");

} // namespace

IncomingMessageFile::IncomingMessageFile(const QString& folder)
    : m_folder(folder), m_file(QDir(folder).filePath(kTemporaryPrefix + QStringLiteral("XXXXXXXX.part")))
{
    m_file.open();
}

QString IncomingMessageFile::keep()
{
    if (!m_file.flush() || ::fsync(m_file.handle()) != 0) {
        return {};
    }
    // The random part of the hidden name makes the final name one nobody has.
    const QString hidden = QFileInfo(m_file.fileName()).fileName();
    // The name without its prefix and ".part" is the random tag, so ".quillan-mail-Ab12Cd34.part"
    // becomes "received-Ab12Cd34.eml".
    const QString tag = hidden.mid(kTemporaryPrefix.size()).chopped(QStringLiteral(".part").size());
    const QString target = QDir(m_folder).filePath(QStringLiteral("received-%1.eml").arg(tag));
    m_file.close();
    if (!m_file.rename(target)) {
        return {};
    }
    // Without this, the temporary file object would delete the renamed message when it goes.
    m_file.setAutoRemove(false);
    return target;
}

QString UnreadableMailFolder(const QString& folder)
{
    return QDir(folder).filePath(QStringLiteral("unreadable-mail"));
}

QString SetAsideUnreadable(const QString& file, const QString& folder)
{
    const QString target = UnreadableMailFolder(folder);
    // mkpath also succeeds when the folder already exists; the moved file keeps its name.
    if (!QDir().mkpath(target)) {
        return {};
    }
    const QString moved = QDir(target).filePath(QFileInfo(file).fileName());
    return QFile::rename(file, moved) ? moved : QString();
}

} // namespace quillan
