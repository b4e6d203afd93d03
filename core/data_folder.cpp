#include "data_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <utility>

namespace quillan {
namespace {

bool IsBareFileName(const QString& name)
{
    return !name.isEmpty() && name != u"." && name != u".." && !name.contains(u'/') && !name.contains(u'\\') &&
           !name.contains(QChar(0));
}

} // namespace

DataFolder::DataFolder(QString path) : m_path(std::move(path))
{}

QString DataFolder::DefaultPath()
{
    const QString home = qEnvironmentVariable("QUILLAN_HOME");
    return home.isEmpty() ? QCoreApplication::applicationDirPath() : home;
}

std::optional<QByteArray> DataFolder::read(const QString& name) const
{
    if (!IsBareFileName(name)) {
        return std::nullopt;
    }
    const std::optional<QString> spelling = existingSpelling(name);
    if (!spelling) {
        return std::nullopt;
    }
    QFile file(QDir(m_path).filePath(*spelling));
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    return file.readAll();
}

bool DataFolder::write(const QString& name, const QByteArray& bytes)
{
    if (!IsBareFileName(name)) {
        return false;
    }
    QSaveFile file(QDir(m_path).filePath(existingSpelling(name).value_or(name)));
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    // An uncommitted save file is discarded when it goes out of scope; the old file stays.
    return file.write(bytes) == bytes.size() && file.commit();
}

bool DataFolder::remove(const QString& name)
{
    if (!IsBareFileName(name)) {
        return false;
    }
    bool removed = false;
    QDir dir(m_path);
    for (const QString& spelling : spellingsOf(name)) {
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
    QStringList names;
    QDirIterator it(m_path, QDir::Files | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        it.next();
        names.append(it.fileName());
    }
    return names;
}

QStringList DataFolder::spellingsOf(const QString& name) const
{
    QStringList spellings = fileNames();
    spellings.removeIf([&name](const QString& found) { return found.compare(name, Qt::CaseInsensitive) != 0; });
    std::sort(spellings.begin(), spellings.end());
    return spellings;
}

std::optional<QString> DataFolder::existingSpelling(const QString& name) const
{
    // The name as given is the usual case and needs no look through the folder.
    if (QFileInfo(QDir(m_path).filePath(name)).isFile()) {
        return name;
    }
    const QStringList spellings = spellingsOf(name);
    return spellings.isEmpty() ? std::nullopt : std::optional<QString>(spellings.front());
}

} // namespace quillan
