/*
 * Tests FormFrontend, the window that shows and drives a ConverterJob. Each test gets a temporary
 * root with a "program" folder for fake tools and a news.WAV recording, builds a command string
 * naming that file, and pumps the Qt event loop until the job ends. The checks cover layout, label
 * texts, self-hiding at the end, encoder progress shown mid-run, and a warning box when the tool
 * is missing. TearDown restores the working folder saved when the fixture was built, so a folder
 * change made during a test does not carry into the next one.
 */
#include "converter/form_frontend.h"

#include "converter/process_tool_starter.h"
#include "tests/converter/converter_test_support.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

namespace quillan {
namespace {

// Lets window events run until `done` holds; bounded so a broken run fails instead of hanging.
template <typename Condition> bool processEventsUntil(Condition done)
{
    // Up to 6000 rounds of at most 10 ms of events plus a 5 ms sleep, so at least 30 seconds
    // before giving up. The final done() call reports the state after the last round.
    for (int i = 0; i < 6000 && !done(); ++i) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
    return done();
}

class FormFrontendTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir(m_root.path()).mkpath(QStringLiteral("program")));
        // The recording is not a real WAVE file; these tests only check whether it is replaced or
        // removed.
        test::writeFile(m_root.filePath(QStringLiteral("news.WAV")), QByteArrayLiteral("the recording"));
    }
    void TearDown() override { QDir::setCurrent(m_startFolder); }

    QString programFolder() const { return m_root.filePath(QStringLiteral("program")); }
    // Builds the full command string with emph and gain set to 0 and an empty opti. Both path and
    // comp point at the root, so the output lands beside the recording; only fs44 and form vary
    // from test to test.
    QString text(const char* fs44, const char* kind) const
    {
        return test::commandString({{QStringLiteral("fs44"), QString::fromLatin1(fs44)},
                                    {QStringLiteral("emph"), QStringLiteral("0")},
                                    {QStringLiteral("gain"), QStringLiteral("0")},
                                    {QStringLiteral("wave"), QStringLiteral("news.WAV")},
                                    {QStringLiteral("path"), m_root.path()},
                                    {QStringLiteral("form"), QString::fromLatin1(kind)},
                                    {QStringLiteral("opti"), QString()},
                                    {QStringLiteral("comp"), m_root.path()}});
    }
    std::unique_ptr<FormFrontend> open(const QString& commandString)
    {
        // The tests that use open rely on the shown window running the job. LooksAsDesigned builds
        // the form without show and still expects its timer to be active.
        auto form = std::make_unique<FormFrontend>(commandString, programFolder(), m_tools, m_files);
        form->show();
        return form;
    }

    QTemporaryDir m_root;
    QString m_startFolder = QDir::currentPath();
    // m_root is declared before m_tools, so the temporary folder exists by the time its path is
    // taken here.
    ProcessToolStarter m_tools{m_root.filePath(QStringLiteral("program")), {}};
    LocalFiles m_files;
};

TEST_F(FormFrontendTest, LooksAsDesigned)
{
    test::writeFakeTool(programFolder(), QStringLiteral("waveconv.exe"));
    FormFrontend form(text("1", "WAVE"), programFolder(), m_tools, m_files);

    EXPECT_EQ(form.windowTitle(), QStringLiteral("変換中"));
    EXPECT_EQ(form.size(), QSize(421, 86));
    // Equal minimum and maximum sizes mean the window cannot be resized.
    EXPECT_EQ(form.minimumSize(), form.maximumSize());
    EXPECT_FALSE(form.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(form.palette().color(QPalette::Window), QColor(255, 192, 255));
    EXPECT_TRUE(form.autoFillBackground());
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The window centre must lie within one pixel of the centre of the primary screen's available
    // area, which allows for rounding with odd sizes.
    EXPECT_LE((form.geometry().center() - screen.center()).manhattanLength(), 1);

    const auto* labelMsg = form.findChild<QLabel*>(QStringLiteral("LabelMsg"));
    const auto* labelMsg2 = form.findChild<QLabel*>(QStringLiteral("LabelMsg2"));
    ASSERT_NE(labelMsg, nullptr);
    ASSERT_NE(labelMsg2, nullptr);
    EXPECT_EQ(labelMsg->geometry(), QRect(4, 8, 409, 17));
    EXPECT_EQ(labelMsg2->geometry(), QRect(4, 32, 409, 45));
    EXPECT_FALSE(labelMsg->autoFillBackground());
    EXPECT_EQ(labelMsg->text(), QStringLiteral("ＷＡＶＥファイルの処理中"));
    EXPECT_EQ(labelMsg2->text(), QString());

    const auto* timer = form.findChild<QTimer*>(QStringLiteral("TimerWaveConvert"));
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->interval(), 1000);
    EXPECT_TRUE(timer->isActive());
}

TEST_F(FormFrontendTest, RunsTheJobAndClosesWhenItEnds)
{
    test::writeFakeTool(programFolder(), QStringLiteral("waveconv.exe"));
    const auto form = open(text("2", "WAVE"));

    // The fake waveconv.exe writes fakeSound to its second argument. Finding those bytes in
    // news.WAV shows that the tool's output replaced the recording.
    ASSERT_TRUE(processEventsUntil([&] { return form->job().hasEnded(); }));

    // The form hides itself once the job has ended.
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("LabelMsg"))->text(),
              QStringLiteral("Ｆｓ変換／ディエンファシス／ノーマライズ処理中"));
    EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("LabelMsg2"))->text(), form->job().fields().commandLine);
    EXPECT_TRUE(form->job().fields().commandLine.startsWith(QStringLiteral("waveconv.exe ")));
    EXPECT_EQ(test::readFile(m_root.filePath(QStringLiteral("news.WAV"))), test::fakeSound());
}

TEST_F(FormFrontendTest, TakesItsStepsWithoutWaitingForTheSecondTimer)
{
    // No tool is written for this test. The job is expected to finish within a few passes over
    // already-queued events, and its timer to be stopped afterwards.
    const auto form = open(text("9", "WAVE"));
    const auto* timer = form->findChild<QTimer*>(QStringLiteral("TimerWaveConvert"));

    // Only events already queued run here; the one-second timer has not come round.
    for (int i = 0; i < 5 && !form->job().hasEnded(); ++i) {
        QApplication::processEvents();
    }

    EXPECT_TRUE(form->job().hasEnded());
    EXPECT_FALSE(timer->isActive());
}

TEST_F(FormFrontendTest, ShowsTheEncodersProgressWhileItRuns)
{
    // Reports half done, then waits until the test lets it finish.
    const QString gogo = QDir(programFolder()).filePath(QStringLiteral("gogo.exe"));
    // The script writes a progress line to stderr ending in a carriage return instead of a
    // newline, then blocks until a "<script>.go" file appears, so the label can be seen mid-run.
    // '%%' prints a literal percent sign.
    test::writeFile(gogo, "#!/bin/sh\nprintf '  50/100    (50%%)|\\r' >&2\n"
                          "while [ ! -e \"$0.go\" ]; do sleep 0.05; done\n"
                          "for a in \"$@\"; do out=$a; done\nprintf x > \"$out\"\n");
    QFile::setPermissions(gogo, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const auto form = open(text("9", "MP3a"));
    const auto* labelMsg = form->findChild<QLabel*>(QStringLiteral("LabelMsg"));

    const bool shown = processEventsUntil([&] { return labelMsg->text() == QStringLiteral("ＭＰ３に変換中  50%"); });
    // The release file is written whether or not the label matched, so the script always ends and
    // the job can finish.
    test::writeFile(gogo + QStringLiteral(".go"), {});
    EXPECT_TRUE(shown) << labelMsg->text().toStdString();

    ASSERT_TRUE(processEventsUntil([&] { return form->job().hasEnded(); }));
    // After encoding, the recording is expected to be removed.
    EXPECT_FALSE(QFile::exists(m_root.filePath(QStringLiteral("news.WAV"))));
}

TEST_F(FormFrontendTest, ShowsAMissingToolInAWarningBoxThenCloses)
{
    // No gogo.exe exists here. The modal box would block until it is dismissed, so the closer
    // timer polls every 10 ms, copies the box's text, title and icon, and accepts it.
    const auto form = open(text("9", "MP3a"));
    QString boxText;
    QString boxTitle;
    QMessageBox::Icon boxIcon = QMessageBox::NoIcon;
    QTimer closer;
    closer.setInterval(10);
    QObject::connect(&closer, &QTimer::timeout, &closer, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            boxText = box->text();
            boxTitle = box->windowTitle();
            boxIcon = box->icon();
            box->accept();
        }
    });
    closer.start();

    ASSERT_TRUE(processEventsUntil([&] { return form->job().hasEnded() && !form->isVisible(); }));

    EXPECT_EQ(boxText, QStringLiteral("「ＭＰ３エンコーダ」を利用できる状態ではありません。"));
    EXPECT_EQ(boxTitle, QStringLiteral("ＭＰ３化でエラー"));
    EXPECT_EQ(boxIcon, QMessageBox::Warning);
    // The recording stays in place when the encoder could not run.
    EXPECT_TRUE(QFile::exists(m_root.filePath(QStringLiteral("news.WAV"))));
}

} // namespace
} // namespace quillan
