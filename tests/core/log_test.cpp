/*
 * Checks LogFile. Once installed, it appends messages from the logging categories to a file, and
 * it moves a full file aside to ".1" when the size limit is reached. Each test installs LogFile
 * into its own temporary folder, and TearDown uninstalls it again.
 */
#include "core/log.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quillan {
namespace {

class LogFileTest : public ::testing::Test
{
protected:
    void TearDown() override { LogFile::uninstall(); }

    QString path() const { return m_dir.filePath(QStringLiteral("quillan.log")); }

    // If the file cannot be opened, this gives an empty array, so a missing file reads as empty
    // instead of stopping the test.
    static QByteArray ReadAll(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir m_dir;
};

TEST_F(LogFileTest, WritesEachMessageWithItsCategoryAndLevel)
{
    LogFile::install(path());
    qCWarning(lcFiles) << "PGM0.DAT record 3 damaged";
    qCInfo(lcSession) << "started";

    const QByteArray text = ReadAll(path());
    // Each line holds a level letter and the category name in front of the message text.
    EXPECT_TRUE(text.contains(" W quillan.files: PGM0.DAT record 3 damaged\n")) << text.constData();
    EXPECT_TRUE(text.contains(" I quillan.session: started\n")) << text.constData();
}

TEST_F(LogFileTest, FullFileMovesAsideAndANewOneBegins)
{
    // The second argument is the size limit. Twenty messages of roughly forty bytes each go past
    // it several times.
    LogFile::install(path(), 200);
    for (int i = 0; i < 20; ++i) {
        qCWarning(lcDevice, "line %d of a long enough message", i);
    }

    const QByteArray current = ReadAll(path());
    const QByteArray older = ReadAll(path() + QStringLiteral(".1"));
    // Neither file grows far past the limit, and the newest line is in the current file.
    EXPECT_LT(current.size(), 200 + 100);
    EXPECT_LT(older.size(), 200 + 100);
    EXPECT_FALSE(older.isEmpty());
    EXPECT_TRUE(current.contains("line 19 of")) << current.constData();
    // Only one older file is kept: later rotations overwrite ".1" instead of numbering further.
    EXPECT_FALSE(QFile::exists(path() + QStringLiteral(".2")));
}

} // namespace
} // namespace quillan
