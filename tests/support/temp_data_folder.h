#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace quillan::test {

// A fresh, empty data folder for one test, removed afterwards.
class TempDataFolder
{
public:
    TempDataFolder();

    QString path() const { return m_dir.path(); }
    QString filePath(const QString& name) const { return m_dir.filePath(name); }
    void write(const QString& name, const QByteArray& bytes) const;
    QByteArray read(const QString& name) const;
    bool exists(const QString& name) const;

private:
    QTemporaryDir m_dir;
};

} // namespace quillan::test
