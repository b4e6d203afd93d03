#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace quillan {

// The folder that holds the program's data files. Files are named without regard to letter
// case, as on the system the files come from: FRYING.DAT and Frying.DAT are one file. Names
// are bare file names; anything that would reach outside the folder is refused.
class DataFolder
{
public:
    explicit DataFolder(QString path);

    // QUILLAN_HOME when it is set and not empty, otherwise the folder of the executable.
    static QString DefaultPath();

    const QString& path() const { return m_path; }

    std::optional<QByteArray> read(const QString& name) const;
    // Replaces the file whole: the new content appears at once or not at all, so a failed
    // write leaves the old file. An existing file keeps the spelling it already has.
    bool write(const QString& name, const QByteArray& bytes);
    // True when a file of that name was removed; every spelling of the name goes.
    bool remove(const QString& name);
    bool exists(const QString& name) const;
    // The names of the files in the folder, as they are spelled there.
    QStringList fileNames() const;

private:
    // Every spelling of the name present in the folder, in a fixed order.
    QStringList spellingsOf(const QString& name) const;
    // The file the name stands for: the name as given when a file has it, otherwise the first
    // spelling that differs only in letter case. A name spelled one way throughout (as the
    // program does) thus always meets the same file.
    std::optional<QString> existingSpelling(const QString& name) const;

    QString m_path;
};

} // namespace quillan
