/*
 * Implements the case-insensitive data folder. Each operation first rejects names that are not
 * bare, then resolves the name to the spelling on disk through existingSpelling or spellingsOf.
 * Reads, writes and removals consult isUnreadable. It records every spelling that failed to open
 * in m_unreadable for the rest of the session, so later writes and removals of that spelling are
 * refused. Writes go through WriteWholeFile, and removeStaleTemporaryFiles deletes the temporary
 * files that whole-file writes leave behind.
 */
#include "data_folder.h"

#include "data_folder_location.h"
#include "log.h"
#include "whole_file_writer.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <utility>

namespace quillan {
namespace {

bool IsBareFileName(const QString& name)
{
    // Empty names, the dot entries, either slash and NUL are refused, so a name joined onto m_path
    // always names an entry directly inside the folder.
    return !name.isEmpty() && name != u"." && name != u".." && !name.contains(u'/') && !name.contains(u'\\') &&
           !name.contains(QChar(0));
}

QStringList EntryNames(const QString& folder, QDir::Filters filters)
{
    QStringList names;
    // Hidden is added so that dot-files are listed too. The . and .. entries are never returned.
    QDirIterator it(folder, filters | QDir::Hidden | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        names.append(it.fileName());
    }
    return names;
}

// Why the file at the path cannot be read, or nothing when it can. Only a regular file is
// opened: a FIFO would block the program.
std::optional<QString> WhyUnreadable(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        // An absent file is no fault, because write may create it. A dangling link counts as
        // unreadable, so it is neither written through nor removed.
        return info.isSymLink() ? std::optional<QString>(QStringLiteral("a link to nothing")) : std::nullopt;
    }
    // Folders, devices and FIFOs are reported without ever being opened.
    if (!info.isFile()) {
        return info.isDir() ? QStringLiteral("a folder") : QStringLiteral("not a regular file");
    }
    // The open only probes the file, which closes again when it goes out of scope.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return file.errorString();
    }
    return std::nullopt;
}

} // namespace

DataFolder::DataFolder(QString path) : m_path(std::move(path))
{}

QString DataFolder::DefaultPath()
{
    // QUILLAN_HOME wins. Next comes the executable's folder, if it already holds the program's
    // data. Otherwise the path is the generic data location plus "quillan".
    const QString path = ChooseDataFolder(qEnvironmentVariable("QUILLAN_HOME"), QCoreApplication::applicationDirPath(),
                                          QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
                                              .filePath(QStringLiteral("quillan")));
    // A failure is only logged, and the path is returned anyway.
    if (!QDir().mkpath(path)) {
        qCWarning(lcFiles) << "Cannot create the data folder" << path;
    }
    return path;
}

std::optional<QByteArray> DataFolder::read(const QString& name) const
{
    if (!IsBareFileName(name)) {
        return std::nullopt;
    }
    const std::optional<QString> spelling = existingSpelling(name);
    // Unreadable spellings are refused here, whether they are already in m_unreadable or found by
    // a fresh probe.
    if (!spelling || isUnreadable(*spelling)) {
        return std::nullopt;
    }
    QFile file(QDir(m_path).filePath(*spelling));
    if (!file.open(QIODevice::ReadOnly)) {
        markUnreadable(*spelling, file.errorString());
        return std::nullopt;
    }
    QByteArray bytes = file.readAll();
    // readAll can fail part-way. The partial bytes are then dropped and the spelling is marked, so
    // it is never overwritten.
    if (file.error() != QFileDevice::NoError) {
        markUnreadable(*spelling, file.errorString());
        return std::nullopt;
    }
    return bytes;
}

bool DataFolder::write(const QString& name, const QByteArray& bytes, FileAccess access)
{
    if (!IsBareFileName(name)) {
        return false;
    }
    // A new file takes the name as given, while an existing one keeps its spelling, so FRYING.DAT
    // is never created beside Frying.DAT.
    const QString spelling = existingSpelling(name).value_or(name);
    if (isUnreadable(spelling)) {
        qCWarning(lcFiles) << "Not writing" << spelling << "in" << m_path << "because it could not be read";
        return false;
    }
    return WriteWholeFile(QDir(m_path).filePath(spelling), bytes, access);
}

bool DataFolder::remove(const QString& name)
{
    if (!IsBareFileName(name)) {
        return false;
    }
    const QStringList spellings = spellingsOf(name);
    // Every spelling is checked before any removal, so a single unreadable entry stops the whole
    // removal.
    for (const QString& spelling : spellings) {
        if (isUnreadable(spelling)) {
            qCWarning(lcFiles) << "Not removing" << name << "from" << m_path << "because" << spelling
                               << "could not be read";
            return false;
        }
    }
    bool removed = false;
    QDir dir(m_path);
    for (const QString& spelling : spellings) {
        // The removal comes before the ||, so each spelling is attempted even after an earlier one
        // succeeded. The result is true when at least one went.
        removed = dir.remove(spelling) || removed;
    }
    return removed;
}

bool DataFolder::exists(const QString& name) const
{
    return IsBareFileName(name) && existingSpelling(name).has_value();
}

QStringList DataFolder::fileNames() const
{
    return EntryNames(m_path, QDir::Files | QDir::System);
}

QStringList DataFolder::unreadableFiles() const
{
    // QSet keeps no order, so sorting gives the fixed order the header promises.
    QStringList names(m_unreadable.cbegin(), m_unreadable.cend());
    std::sort(names.begin(), names.end());
    return names;
}

int DataFolder::removeStaleTemporaryFiles()
{
    int removed = 0;
    QDir dir(m_path);
    // Only regular files are considered here, not links.
    for (const QString& name : EntryNames(m_path, QDir::Files | QDir::NoSymLinks)) {
        if (!IsWholeFileTemporaryName(name)) {
            continue;
        }
        if (dir.remove(name)) {
            qCInfo(lcFiles) << "Removed" << name << "from" << m_path << ", left by a save that was cut off";
            ++removed;
        } else {
            qCWarning(lcFiles) << "Cannot remove" << name << "from" << m_path << ", left by a save that was cut off";
        }
    }
    return removed;
}

QStringList DataFolder::spellingsOf(const QString& name) const
{
    QStringList spellings = EntryNames(m_path, QDir::AllEntries | QDir::System);
    // Keeps only the entries that differ from the name in letter case at most.
    spellings.removeIf([&name](const QString& found) { return found.compare(name, Qt::CaseInsensitive) != 0; });
    // Sorting keeps the front choice stable across calls. For example, FRYING.DAT sorts before
    // Frying.DAT because uppercase code units are smaller.
    std::sort(spellings.begin(), spellings.end());
    return spellings;
}

std::optional<QString> DataFolder::existingSpelling(const QString& name) const
{
    // The name as given is the usual case and needs no look through the folder.
    const QFileInfo given(QDir(m_path).filePath(name));
    // isSymLink also catches a dangling link, which exists() reports as false, so it still counts
    // as the entry.
    if (given.exists() || given.isSymLink()) {
        return name;
    }
    const QStringList spellings = spellingsOf(name);
    return spellings.isEmpty() ? std::nullopt : std::optional<QString>(spellings.front());
}

bool DataFolder::isUnreadable(const QString& spelling) const
{
    if (m_unreadable.contains(spelling)) {
        return true;
    }
    if (const std::optional<QString> reason = WhyUnreadable(QDir(m_path).filePath(spelling))) {
        markUnreadable(spelling, *reason);
        return true;
    }
    return false;
}

void DataFolder::markUnreadable(const QString& spelling, const QString& reason) const
{
    m_unreadable.insert(spelling);
    qCWarning(lcFiles) << spelling << "in" << m_path << "cannot be read (" << reason
                       << "); it will not be written over or removed while the program runs";
}

} // namespace quillan
