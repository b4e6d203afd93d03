#pragma once

#include <QString>
#include <QTemporaryFile>

namespace quillan {

// A message arriving from the mailbox, saved into a folder: it is written to a hidden file
// first and takes its final name ("received-….eml") only once it is whole and on disk, so no
// reader ever meets half a message. The file is readable by its owner only. Unless kept, the
// hidden file goes when this object does.
class IncomingMessageFile
{
public:
    explicit IncomingMessageFile(const QString& folder);

    bool isOpen() const { return m_file.isOpen(); }
    QString errorString() const { return m_file.errorString(); }
    QIODevice& device() { return m_file; }
    // The path of the finished file, or empty (with errorString()) when it could not be made.
    QString keep();

private:
    QString m_folder;
    QTemporaryFile m_file;
};

// The folder of `folder` where messages that cannot be read are kept.
QString UnreadableMailFolder(const QString& folder);

// Moves a saved message that cannot be read into UnreadableMailFolder(folder); its new path, or
// empty when it could not be moved.
QString SetAsideUnreadable(const QString& file, const QString& folder);

} // namespace quillan
