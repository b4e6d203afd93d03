/*
 * Checks QtProcessLauncher::startDetached. Arguments must reach the started program as given,
 * without a shell acting on them, and the program must run in the given working folder. A missing
 * program, a file that cannot be executed, or a missing working folder must make startDetached
 * return false. The started program is detached, so the test waits for the report file it writes
 * rather than for the process itself.
 */
#include "recording/qt_process_launcher.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace quillan {
namespace {

using namespace Qt::StringLiterals;

// The started program's report, once it has written it completely.
QString AwaitReport(const QString& path)
{
    // Polls every 10 ms for up to 10 seconds. The trailing "end" line tells a complete report from
    // one still being written; an empty result means the report never completed.
    QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            const QString text = QString::fromUtf8(file.readAll());
            if (text.endsWith(u"end\n"_s)) {
                return text;
            }
        }
        QThread::msleep(10);
    }
    return {};
}

TEST(QtProcessLauncherTest, ArgumentsArriveAsGivenInTheWorkingFolder)
{
    QTemporaryDir folder;
    // The started program prints its folder and each argument on a line of its own; the
    // arguments hold what a shell would act on.
    const QStringList arguments = {u"-c"_s,
                                   u"pwd > report; printf '%s\\n' \"$@\" end >> report"_s,
                                   u"sh"_s,
                                   u"$(touch injected)"_s,
                                   u"a b; touch injected2"_s,
                                   u"`id`|*"_s,
                                   u"録音"_s};
    QtProcessLauncher launcher;
    // sh -c takes "sh" as $0, so "$@" holds the four remaining arguments, each printed as written.
    ASSERT_TRUE(launcher.startDetached(u"/bin/sh"_s, arguments, folder.path()));
    const QString report = AwaitReport(folder.filePath(u"report"_s));
    // Uses canonicalPath because pwd prints the resolved folder, which can differ from the
    // temporary path through links.
    EXPECT_EQ(report, QDir(folder.path()).canonicalPath() +
                          u"\n$(touch injected)\na b; touch injected2\n`id`|*\n録音\nend\n"_s);
    // Neither marker file may exist, so no argument was run as a command.
    EXPECT_FALSE(QFile::exists(folder.filePath(u"injected"_s)));
    EXPECT_FALSE(QFile::exists(folder.filePath(u"injected2"_s)));
}

TEST(QtProcessLauncherTest, ProgramThatCannotStartIsReported)
{
    QTemporaryDir folder;
    QFile notExecutable(folder.filePath(u"record"_s));
    ASSERT_TRUE(notExecutable.open(QIODevice::WriteOnly));
    // The file is written with a shebang but is not made executable, so starting it fails even
    // though the file exists.
    notExecutable.write("#!/bin/sh\n");
    notExecutable.close();
    QtProcessLauncher launcher;
    EXPECT_FALSE(launcher.startDetached(folder.filePath(u"missing"_s), {u"0"_s}, folder.path()));
    EXPECT_FALSE(launcher.startDetached(notExecutable.fileName(), {u"0"_s}, folder.path()));
    // The program exists, but the working folder does not.
    EXPECT_FALSE(launcher.startDetached(u"/bin/true"_s, {}, folder.filePath(u"no-such-folder"_s)));
}

} // namespace
} // namespace quillan
