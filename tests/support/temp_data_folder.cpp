/*
 * Wraps a temporary directory for one test. Writes check the open and the byte count with gtest
 * assertions, while reading a missing file returns an empty array.
 */
#include "temp_data_folder.h"

#include <QFile>

#include <gtest/gtest.h>

namespace quillan::test {

TempDataFolder::TempDataFolder()
{
    EXPECT_TRUE(m_dir.isValid());
}

void TempDataFolder::write(const QString& name, const QByteArray& bytes) const
{
    QFile file(filePath(name));
    // ASSERT in a void function returns early, so a failed open skips the write but fails the
    // test.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QByteArray TempDataFolder::read(const QString& name) const
{
    QFile file(filePath(name));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return file.readAll();
}

bool TempDataFolder::exists(const QString& name) const
{
    return QFile::exists(filePath(name));
}

} // namespace quillan::test
