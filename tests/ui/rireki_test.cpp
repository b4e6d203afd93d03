// The history view, driven from the keyboard on a started session.
#include "ui/rireki.h"

#include "started_session.h"

#include "core/schedule.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace quillan {
namespace {

// Each test gets its own rig and opens its own Rireki on the rig's session and prompter, so
// history lines and queued answers must be set up before the dialog reacts to them.
class RirekiTest : public testing::Test
{
protected:
    // Five lines, an empty one at index 5, and text after it that is not shown.
    void fillHistory()
    {
        // The dialog's rows must come from this stored vector, so fillHistory() has to run before
        // open() for the lines to appear.
        std::vector<QString>& lines = rig.schedule().historyLines;
        for (int index = 0; index < 5; ++index) {
            // The day is 6 - index, so index 0 reads 2024/01/06 and index 4 reads 2024/01/02: the
            // rows run newest first.
            lines[static_cast<std::size_t>(index)] =
                QStringLiteral("2024/01/0%1 21:00:00 開始 003 ニュース").arg(6 - index);
        }
        // Index 5 is never written and keeps its empty value, so this line lies beyond the first
        // empty one.
        lines[6] = QStringLiteral("2023/12/31 21:00:00 終了 003 古い行");
    }

    Rireki& open()
    {
        // Assigning the unique_ptr destroys any dialog opened earlier in the same test, so a test
        // can open twice, for example before and after filling the history.
        dialog = std::make_unique<Rireki>(rig.session, rig.prompter);
        dialog->show();
        // Exposure and activation are awaited so that QApplication::focusWidget() points into this
        // dialog; until then press() falls back to the dialog itself.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        QApplication::setActiveWindow(dialog.get());
        QCoreApplication::processEvents();
        return *dialog;
    }

    // Looked up by object name on every call, so it always refers to the list of the dialog opened
    // last.
    QListWidget* list() { return dialog->findChild<QListWidget*>(QStringLiteral("LiRireki")); }

    void press(Qt::Key key)
    {
        // A key goes where a user's key would go: to the focused widget, or to the dialog when
        // nothing has focus.
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus != nullptr ? focus : dialog.get(), key);
    }

    QStringList rows()
    {
        QStringList shown;
        for (int row = 0; row < list()->count(); ++row) {
            shown.append(list()->item(row)->text());
        }
        return shown;
    }

    // Built anew for each test, so history edits, prompts and saved files never carry over from
    // one test to the next.
    test::StartedSession rig{TimeCode{20240106213450}};
    // Declared after rig, so the dialog is destroyed before the session and prompter that it uses.
    std::unique_ptr<Rireki> dialog;
};

TEST_F(RirekiTest, ListsTheLinesBeforeTheFirstEmptyOneAsStored)
{
    fillHistory();
    Rireki& view = open();
    EXPECT_EQ(view.windowTitle(), QStringLiteral("履歴の表示"));
    EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("Label1"))->text(),
              QStringLiteral("     日付         時間      CH  コメント                     (L)"));
    EXPECT_EQ(dialog->findChild<QPushButton*>(QStringLiteral("CoCancel"))->text(), QStringLiteral("戻る(Q)"));
    EXPECT_EQ(dialog->findChild<QPushButton*>(QStringLiteral("CoClear"))->text(), QStringLiteral("消去(C)"));
    const std::vector<QString>& lines = rig.schedule().historyLines;
    // The expected rows are the first five stored lines in stored order. The empty line at index 5
    // ends the listing, so the line at index 6 must not appear.
    EXPECT_EQ(rows(), QStringList(lines.begin(), lines.begin() + 5));
}

TEST_F(RirekiTest, LKeyFocusesTheListAndSelectsItsFirstRowOnlyWhenThereIsOne)
{
    // The first open has no history, so pressing L must still move focus to the list while its
    // zero rows leave nothing selected.
    open();
    press(Qt::Key_L);
    EXPECT_TRUE(list()->hasFocus());
    EXPECT_EQ(list()->count(), 0);
    EXPECT_TRUE(list()->selectedItems().isEmpty());

    fillHistory();
    open();
    press(Qt::Key_L);
    EXPECT_TRUE(list()->hasFocus());
    EXPECT_EQ(list()->currentRow(), 0);
    // A row the user chose stays chosen.
    QTest::keyClick(list(), Qt::Key_Down);
    QTest::keyClick(list(), Qt::Key_Down);
    // Focus is moved to another widget so that the second L comes from outside the list; after the
    // two Down keys, row 2 must remain current.
    dialog->findChild<QPushButton*>(QStringLiteral("CoClear"))->setFocus();
    press(Qt::Key_L);
    EXPECT_EQ(list()->currentRow(), 2);
}

TEST_F(RirekiTest, FrameAndHeaderClicksFocusTheList)
{
    fillHistory();
    open();
    for (const char* name : {"Frame1", "Label1"}) {
        // Focus is put back on the cancel button in each round, so that a pass cannot come from
        // focus left by the click before.
        dialog->findChild<QPushButton*>(QStringLiteral("CoCancel"))->setFocus();
        // The click lands at (2, 2), inside the named widget near its top-left corner.
        QTest::mouseClick(dialog->findChild<QWidget*>(QString::fromLatin1(name)), Qt::LeftButton, {}, QPoint(2, 2));
        EXPECT_TRUE(list()->hasFocus()) << name;
    }
}

TEST_F(RirekiTest, ClearingAsksAndNoKeepsTheHistory)
{
    fillHistory();
    const std::vector<QString> kept = rig.schedule().historyLines;
    open();
    // The answer must be queued before C is pressed, because the question is asked while the key
    // is being handled.
    rig.prompter.queueAnswer(false);
    press(Qt::Key_C);
    ASSERT_EQ(rig.prompter.prompts().size(), 1U);
    const test::ScriptedPrompter::Prompt& asked = rig.prompter.prompts().back();
    EXPECT_TRUE(asked.question);
    EXPECT_EQ(asked.title, QStringLiteral("注意！"));
    EXPECT_EQ(asked.text, QStringLiteral("履歴を消去しますか？"));
    EXPECT_TRUE(dialog->isVisible());
    // A no answer leaves the stored lines and the five rows unchanged, and no RIREKI.DAT is
    // written in the rig's home.
    EXPECT_EQ(rig.schedule().historyLines, kept);
    EXPECT_EQ(list()->count(), 5);
    EXPECT_FALSE(rig.home.exists(QStringLiteral("RIREKI.DAT")));
}

TEST_F(RirekiTest, ClearingAnsweredYesEmptiesTheListAndSavesAThousandEmptyLines)
{
    fillHistory();
    open();
    rig.prompter.queueAnswer(true);
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("CoClear")), Qt::LeftButton);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(list()->count(), 0);
    // Clearing keeps kHistoryLineCount entries and makes each one empty; the vector does not
    // shrink.
    EXPECT_EQ(rig.schedule().historyLines, std::vector<QString>(kHistoryLineCount));
    QByteArray expected;
    for (int line = 0; line < kHistoryLineCount; ++line) {
        // Each saved line is an empty quoted field followed by CRLF, four bytes per line.
        expected.append("\"\"\r\n");
    }
    EXPECT_EQ(rig.home.read(QStringLiteral("RIREKI.DAT")), expected);
    auto* timer = dialog->findChild<QTimer*>(QStringLiteral("TiTimeOver"));
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive()); // started again after the question
}

TEST_F(RirekiTest, QAndInactivityCloseWithoutWriting)
{
    fillHistory();
    const std::vector<QString> kept = rig.schedule().historyLines;
    // Both ways of closing run against the same fixture. Each round calls open() again, which
    // replaces the dialog closed in the round before.
    const std::vector<std::pair<const char*, std::function<void()>>> closers = {
        {"Q", [this] { press(Qt::Key_Q); }},
        {"inactivity",
         [this] { QMetaObject::invokeMethod(dialog->findChild<QTimer*>(QStringLiteral("TiTimeOver")), "timeout"); }},
    };
    for (const auto& [name, close] : closers) {
        open();
        // 65000 ms is 65 seconds without input.
        EXPECT_EQ(dialog->findChild<QTimer*>(QStringLiteral("TiTimeOver"))->interval(), 65000);
        close();
        EXPECT_FALSE(dialog->isVisible()) << name;
        EXPECT_EQ(dialog->result(), QDialog::Rejected) << name;
        EXPECT_EQ(rig.schedule().historyLines, kept) << name;
        EXPECT_TRUE(rig.prompter.prompts().empty()) << name;
        EXPECT_FALSE(rig.home.exists(QStringLiteral("RIREKI.DAT"))) << name;
    }
}

// The main window's way in: modal, with the scheduler paused until it closes.
TEST_F(RirekiTest, EntryPointPausesTheSchedulerWhileOpen)
{
    fillHistory();
    // The starting values would fail the checks below, so a callback that never finds the visible
    // window makes the test fail.
    bool runningWhileOpen = true;
    int rowsShown = -1;
    // A zero-delay shot runs inside the modal loop of OpenHistory. It finds the window by object
    // name, records what it shows, and clicks the cancel button so that the call can return.
    QTimer::singleShot(0, [&] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->objectName() == QStringLiteral("Rireki") && window->isVisible()) {
                runningWhileOpen = rig.session.timersRunning();
                rowsShown = window->findChild<QListWidget*>(QStringLiteral("LiRireki"))->count();
                QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("CoCancel")), Qt::LeftButton);
            }
        }
    });
    // OpenHistory returns only after the dialog has closed; by then the session's timers must be
    // running again.
    OpenHistory(rig.session, rig.prompter);
    EXPECT_EQ(rowsShown, 5);
    EXPECT_FALSE(runningWhileOpen);
    EXPECT_TRUE(rig.session.timersRunning());
}

} // namespace
} // namespace quillan
