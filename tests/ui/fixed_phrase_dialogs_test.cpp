// The fixed-phrase editor and insert dialog, driven by keys.
#include "ui/fixed_shape_editor.h"
#include "ui/fixed_shape_insert.h"

#include "core/data_folder.h"
#include "core/fixed_phrases.h"
#include "core/sjis_codec.h"
#include "support/scripted_prompter.h"
#include "support/temp_data_folder.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace quillan {
namespace {

// Looks the widget up by type and object name. A miss records a non-fatal failure that carries the
// name, and null is still returned to the caller.
template <typename T> T* Child(QWidget* window, const char* name)
{
    T* child = window->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
}

// Moves the focus to a button with Tab, as the keyboard does, and presses it with the space bar.
void PressButtonByKeys(QWidget* dialog, const char* name)
{
    auto* button = Child<QPushButton>(dialog, name);
    // focusWidget reports a widget of the dialog only while the dialog is the active window, so
    // the Tab loop below depends on this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    // Each Tab is sent to whichever widget holds focus now. The cap of ten presses ends the loop
    // if the button is never reached, and the assertion that follows then names the button.
    for (int tabs = 0; tabs < 10 && QApplication::focusWidget() != button; ++tabs) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    ASSERT_EQ(QApplication::focusWidget(), button) << name;
    QTest::keyClick(button, Qt::Key_Space);
}

// Rows 0, 2 and 4 are filled and the others are left empty, so the tests can check a blank row (3)
// and edit a filled one (4). The leading space and symbols in row 2 come back unchanged from the
// insert dialog.
FixedPhrases SamplePhrases()
{
    FixedPhrases phrases;
    phrases.entries[0] = {QStringLiteral("ニュース"), QStringLiteral("毎日のニュース")};
    phrases.entries[2] = {QStringLiteral("メール"), QStringLiteral(" %mail$")};
    phrases.entries[4] = {QStringLiteral("旧"), QStringLiteral("古い文")};
    return phrases;
}

class FixedShapeEditorTest : public testing::Test
{
protected:
    // m_home is declared before m_folder, so the temporary folder exists before the DataFolder is
    // built on its path.
    FixedShapeEditorTest() : m_folder(m_home.path()), m_phrases(SamplePhrases()) {}

    void SetUp() override
    {
        // The dialog is shown and made active before any key is sent, because QTest key clicks
        // need it focused.
        m_editor.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_editor));
        m_list = Child<QListWidget>(&m_editor, "List_of_FixedShape");
        m_text1 = Child<QLineEdit>(&m_editor, "Text1");
        m_text2 = Child<QPlainTextEdit>(&m_editor, "Text2");
    }

    test::TempDataFolder m_home;
    DataFolder m_folder;
    test::ScriptedPrompter m_prompter;
    FixedPhrases m_phrases;
    // m_editor is declared after the phrases, folder and prompter it is built from, so they
    // already exist. Its edits reach m_phrases, which the refresh test compares with the file.
    Form_FixedShape m_editor{m_phrases, m_folder, m_prompter};
    QListWidget* m_list = nullptr;
    QLineEdit* m_text1 = nullptr;
    QPlainTextEdit* m_text2 = nullptr;
};

TEST_F(FixedShapeEditorTest, OpensOnTheFirstEntryOfTenRows)
{
    EXPECT_EQ(m_editor.windowTitle(), QStringLiteral("定型文の編集"));
    // Every one of the kFixedPhraseCount rows is listed, empty ones as blank text, such as row 3.
    ASSERT_EQ(m_list->count(), kFixedPhraseCount);
    EXPECT_EQ(m_list->item(2)->text(), QStringLiteral("メール"));
    EXPECT_EQ(m_list->item(3)->text(), QString());
    EXPECT_EQ(m_list->currentRow(), 0);
    EXPECT_EQ(m_text1->text(), QStringLiteral("ニュース"));
    EXPECT_EQ(m_text2->toPlainText(), QStringLiteral("毎日のニュース"));
    EXPECT_EQ(m_text1->maxLength(), 25);
}

TEST_F(FixedShapeEditorTest, EditingEntryFourAndRefreshingThenReturningWritesItAsTheFifthLine)
{
    // Four Down presses from row 0 select row 4, the "旧" entry, and its fields follow the
    // selection.
    m_list->setFocus();
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(m_list, Qt::Key_Down);
    }
    EXPECT_EQ(m_text1->text(), QStringLiteral("旧"));
    m_text1->setFocus();
    m_text1->selectAll();
    // Letters are typed here, never taken as a button's key; the headline stops at 25 characters.
    QTest::keyClicks(m_text1, QStringLiteral("Tokyo FM morning show with a long title"));
    // Only the first 25 characters of the typed text are kept.
    EXPECT_EQ(m_text1->text(), QStringLiteral("Tokyo FM morning show wit"));
    m_text2->setFocus();
    m_text2->selectAll();
    // The straight quotes typed here come back as full-width ＂ after the refresh, while the record
    // itself is wrapped in straight quotes in the file.
    QTest::keyClicks(m_text2, QStringLiteral("line \"one\""));
    QTest::keyClick(m_text2, Qt::Key_Return);
    QTest::keyClicks(m_text2, QStringLiteral("two"));
    PressButtonByKeys(&m_editor, "Command_Refresh");
    EXPECT_EQ(m_list->item(4)->text(), QStringLiteral("Tokyo FM morning show wit"));
    EXPECT_EQ(m_list->currentRow(), 4);
    EXPECT_EQ(m_text2->toPlainText(), QStringLiteral("line ＂one＂\ntwo")); // shown as it is stored
    EXPECT_FALSE(m_home.exists(QStringLiteral("Fixed.DAT")));               // only "戻る" saves

    PressButtonByKeys(&m_editor, "Command_End");
    EXPECT_FALSE(m_editor.isVisible());
    // Records end in \r\n, so splitting on '\n' gives ten records, one extra line for the break
    // inside record 4, and an empty piece after the last newline: 12 in all.
    const QList<QByteArray> lines = m_home.read(QStringLiteral("Fixed.DAT")).split('\n');
    ASSERT_EQ(lines.size(), 12); // ten records, one with a line break inside, and the end
    // The file is Shift JIS, so the expected bytes are built with the same codec. The break inside
    // the text is stored as \r\n, which leaves \r at the end of this piece.
    EXPECT_EQ(lines[4], EncodeSjis(u"\"Tokyo FM morning show wit\",\"line ＂one＂\r"));
    // "two" and the closing quote are plain ASCII, so no encoding is needed here.
    EXPECT_EQ(lines[5], QByteArray("two\"\r"));
    EXPECT_EQ(lines[0], EncodeSjis(u"\"ニュース\",\"毎日のニュース\"\r"));
    const FixedPhrases stored = LoadFixedPhrases(m_folder);
    // The loaded text has \r\n where the editor showed \n.
    EXPECT_EQ(stored.entries[4].text, QStringLiteral("line ＂one＂\r\ntwo"));
    // The editor's in-memory phrases match what a later load reads from the file.
    EXPECT_EQ(stored.entries, m_phrases.entries);
    EXPECT_TRUE(m_prompter.prompts().empty());
}

TEST_F(FixedShapeEditorTest, MovingToAnotherRowDropsEditsNotRefreshed)
{
    m_text1->setFocus();
    // "X" is typed but not refreshed, so moving to row 1 and back restores the stored headline.
    // Neither the field nor m_phrases keeps the "X".
    QTest::keyClicks(m_text1, QStringLiteral("X"));
    m_list->setFocus();
    QTest::keyClick(m_list, Qt::Key_Down);
    QTest::keyClick(m_list, Qt::Key_Up);
    EXPECT_EQ(m_text1->text(), QStringLiteral("ニュース"));
    EXPECT_EQ(m_phrases.entries[0].headline, QStringLiteral("ニュース"));
    QTest::keyClick(m_list, Qt::Key_T); // no key bindings: the editor stays
    EXPECT_TRUE(m_editor.isVisible());
}

class FixedShapeInsertTest : public testing::Test
{
protected:
    // Runs the insert dialog as an entry dialog does, moving `downs` rows and pressing `button`.
    std::optional<QString> choose(int downs, const char* button)
    {
        // The lambda fills title and rows by reference. It runs before ChooseFixedPhrase returns,
        // so both are set when they are checked.
        QString title;
        int rows = 0;
        // A zero-delay timer queues the driving code, which then runs inside the modal loop that
        // ChooseFixedPhrase starts. A failed ASSERT inside it leaves only the lambda.
        QTimer::singleShot(0, [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            ASSERT_NE(dialog, nullptr);
            title = dialog->windowTitle();
            auto* list = Child<QListWidget>(dialog, "List_of_FixedShape");
            rows = list->count();
            for (int i = 0; i < downs; ++i) {
                QTest::keyClick(list, Qt::Key_Down);
            }
            PressButtonByKeys(dialog, button);
        });
        // This call blocks until the queued lambda presses a button that closes the dialog.
        const std::optional<QString> chosen = ChooseFixedPhrase(m_phrases);
        EXPECT_EQ(title, QStringLiteral("定型文の挿入"));
        EXPECT_EQ(rows, kFixedPhraseCount);
        return chosen;
    }

    FixedPhrases m_phrases = SamplePhrases();
};

TEST_F(FixedShapeInsertTest, InsertReturnsTheChosenTextAndCancelNothing)
{
    // Without Down presses, row 0 stays selected and its text is returned.
    EXPECT_EQ(choose(0, "Command_End"), QStringLiteral("毎日のニュース"));
    EXPECT_EQ(choose(2, "Command_End"), QStringLiteral(" %mail$"));
    EXPECT_EQ(choose(3, "Command_End"), QString()); // an empty entry adds nothing
    // Cancelling returns no value at all, unlike an empty entry, which returns an empty string.
    EXPECT_EQ(choose(2, "CoCancel"), std::nullopt);
}

} // namespace
} // namespace quillan
