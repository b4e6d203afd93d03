// The record program as a process: what it accepts on its command line, and what it does when
// its name is taken.
#include <QCoreApplication>
#include <QLocalServer>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quillan {
namespace {

using namespace Qt::StringLiterals;

struct Outcome
{
    int exitCode = -1;
    QString errors;
};

// The program from the tests' folder, meeting quillan at `serverName`.
void StartRecord(QProcess& record, const QStringList& arguments, const QString& serverName)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"QUILLAN_RECORDER_SERVER"_s, serverName);
    record.setProcessEnvironment(environment);
    record.start(QCoreApplication::applicationDirPath() + u"/record"_s, arguments);
}

Outcome RunRecord(const QStringList& arguments, const QString& serverName)
{
    QProcess record;
    StartRecord(record, arguments, serverName);
    if (!record.waitForFinished(30000)) {
        record.kill();
        record.waitForFinished();
        return {};
    }
    return {record.exitStatus() == QProcess::NormalExit ? record.exitCode() : -1,
            QString::fromUtf8(record.readAllStandardError())};
}

TEST(RecordProgramTest, TakesExactlyOneArgumentZeroOrOne)
{
    QTemporaryDir folder;
    const QStringList refused[] = {{}, {u"2"_s}, {u""_s}, {u"01"_s}, {u"0"_s, u"1"_s}, {u"-h"_s}};
    for (const QStringList& arguments : refused) {
        const Outcome run = RunRecord(arguments, folder.filePath(u"recorder"_s));
        EXPECT_EQ(run.exitCode, 2) << arguments.join(u' ').toStdString();
        EXPECT_TRUE(run.errors.contains(u"usage: record 0|1"_s)) << run.errors.toStdString();
    }
}

TEST(RecordProgramTest, EndsWhenAnotherRecorderHoldsTheName)
{
    QTemporaryDir folder;
    const QString name = folder.filePath(u"recorder"_s);
    QLocalServer live;
    ASSERT_TRUE(live.listen(name));
    // The other recorder answers while this one tries, so its events must run meanwhile.
    QProcess record;
    StartRecord(record, {u"0"_s}, name);
    for (int round = 0; round < 3000 && record.state() != QProcess::NotRunning; ++round) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        record.waitForFinished(10);
    }
    ASSERT_EQ(record.state(), QProcess::NotRunning);
    EXPECT_EQ(record.exitCode(), 1);
    EXPECT_TRUE(QString::fromUtf8(record.readAllStandardError()).contains(u"already listens"_s));
    EXPECT_TRUE(live.isListening());
}

} // namespace
} // namespace quillan
