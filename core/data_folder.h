#pragma once

#include "whole_file_writer.h"

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace quillan {

// The folder that holds the program's data files. Files are named without regard to letter
// case, as on the system the files come from: FRYING.DAT and Frying.DAT are one file. Names
// are bare file names; anything that would reach outside the folder is refused.
//
// A file that exists but cannot be read (no permission, a folder or a device under its name)
// is never written over or removed while the program runs: what could not be loaded would
// otherwise be replaced by defaults at the next save.
class DataFolder
{
public:
    explicit DataFolder(QString path);

    // The folder ChooseDataFolder picks for this program and user; the per-user folder is
    // created when it does not exist yet.
    static QString DefaultPath();

    const QString& path() const { return m_path; }

    // Nothing when no file of that name exists, or when it exists but cannot be read; the
    // latter goes on unreadableFiles().
    std::optional<QByteArray> read(const QString& name) const;
    // Replaces the file whole: the new content appears at once or not at all, so a failed
    // write leaves the old file. An existing file keeps the spelling it already has.
    // Refused for a file that exists but cannot be read.
    bool write(const QString& name, const QByteArray& bytes, FileAccess access = FileAccess::AsBefore);
    // True when a file of that name was removed; every spelling of the name goes. Refused,
    // removing nothing, when any spelling exists but cannot be read.
    bool remove(const QString& name);
    // True when anything of that name is in the folder, readable or not.
    bool exists(const QString& name) const;
    // The names of the files in the folder, as they are spelled there.
    QStringList fileNames() const;
    // The files found this session that exist but cannot be read, as spelled in the folder,
    // in a fixed order.
    QStringList unreadableFiles() const;

    // Deletes the temporary files that saves cut off by a crash left behind, and nothing
    // else. Returns how many were deleted.
    int removeStaleTemporaryFiles();

private:
    // Every spelling of the name present in the folder, in a fixed order.
    QStringList spellingsOf(const QString& name) const;
    // The entry the name stands for: the name as given when something has it, otherwise the
    // first spelling that differs only in letter case. A name spelled one way throughout (as
    // the program does) thus always meets the same file.
    std::optional<QString> existingSpelling(const QString& name) const;
    // True when the entry of that spelling exists but cannot be read; it is then remembered.
    bool isUnreadable(const QString& spelling) const;
    void markUnreadable(const QString& spelling, const QString& reason) const;

    QString m_path;
    // Spellings that could not be read this session. Reading is what finds them, so they are
    // kept even by the const readers.
    mutable QSet<QString> m_unreadable;
};

} // namespace quillan
