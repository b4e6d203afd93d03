// The maxima dialog: the stored numbers, the range messages and the two files.
#include "ui/set_max.h"

#include "settings_dialog_driver.h"

#include "core/schedule.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>

namespace quillan {
namespace {

using test::Press;

// Each test opens a fresh SetMax on the started session, whose data folder holds Sys_Max.DAT with
// "3\r\n" and no PGM_Max.DAT, so every expected file content below is measured against that
// starting state.
class SetMaxTest : public test::SettingsDialogTest<SetMax>
{
protected:
    // openWith replaces the previous dialog held in `dialog`, so a loop can call open once per
    // case without closing the last one first.
    SetMax& open() { return openWith(rig.folder, rig.prompter); }
    QLineEdit* systems() { return child<QLineEdit>(QStringLiteral("TextSystemMax")); }
    QLineEdit* reservations() { return child<QLineEdit>(QStringLiteral("TextProgramMax")); }

    // Focuses a field by its letter and types two digits at its end.
    static void type(Qt::Key letter, Qt::Key tens, Qt::Key ones)
    {
        // The letter goes to whatever has the focus, and the dialog moves the focus to the field
        // the letter names; the digits that follow then land in that field.
        Press(letter);
        QCoreApplication::processEvents(); // the caret goes to the end, as between two key presses
        Press(tens);
        Press(ones);
    }

    // Opens the dialog, types both numbers and commits with T.
    void openAndCommit(const Qt::Key (&systemDigits)[2], const Qt::Key (&reservationDigits)[2])
    {
        open();
        type(Qt::Key_S, systemDigits[0], systemDigits[1]);
        type(Qt::Key_P, reservationDigits[0], reservationDigits[1]);
        // T is the shortcut of the commit button, so the dialog checks both typed numbers at this
        // point.
        Press(Qt::Key_T);
    }
};

TEST_F(SetMaxTest, ShowsTheStoredNumbersWithTwoDigits)
{
    open();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("最大数の設定"));
    EXPECT_EQ(child<QGroupBox>(QStringLiteral("Frame1"))->title(), QStringLiteral("システム(S)"));
    EXPECT_EQ(child<QGroupBox>(QStringLiteral("Frame2"))->title(), QStringLiteral("予約(P)"));
    EXPECT_EQ(child<QPushButton>(QStringLiteral("CoEnd"))->text(), QStringLiteral("決定(T)"));
    EXPECT_EQ(child<QPushButton>(QStringLiteral("CoCancel"))->text(), QStringLiteral("キャンセル(C)"));
    // The "3" in Sys_Max.DAT is shown padded to two digits, "03".
    EXPECT_EQ(systems()->text(), QStringLiteral("03"));
    EXPECT_EQ(reservations()->text(), QStringLiteral("00")); // PGM_Max.DAT is missing
    // Both fields accept three characters, though the stored numbers are shown with two.
    EXPECT_EQ(systems()->maxLength(), 3);
    EXPECT_EQ(reservations()->maxLength(), 3);
    EXPECT_TRUE(systems()->hasFocus());
    // A click at (2, 2) lands on the group box frame and not on the field inside it, so this
    // checks that the frame passes the focus to its field; the second click checks the other frame
    // the same way.
    QTest::mouseClick(child<QGroupBox>(QStringLiteral("Frame2")), Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_TRUE(reservations()->hasFocus());
    QTest::mouseClick(child<QGroupBox>(QStringLiteral("Frame1")), Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_TRUE(systems()->hasFocus());

    // The dialog is cancelled and PGM_Max.DAT is written only after that, so the 12 shown on
    // reopening proves that the file is read each time the dialog opens.
    Press(Qt::Key_C);
    rig.home.write(QStringLiteral("PGM_Max.DAT"), "12\r\n");
    open();
    EXPECT_EQ(reservations()->text(), QStringLiteral("12"));
}

// Each case is committed and refused: one warning naming the first wrong field, the dialog left
// open with the focus on that field, and neither file touched.
TEST_F(SetMaxTest, CountsOutsideTwoToNinetyNineAreRefused)
{
    struct Case
    {
        const char* name;
        Qt::Key systemDigits[2];
        Qt::Key reservationDigits[2];
        const char16_t* message;
        const char* focused;
    };
    const Case cases[] = {
        {"01 systems", {Qt::Key_0, Qt::Key_1}, {Qt::Key_0, Qt::Key_5}, u"システム数は２～９９です！", "TextSystemMax"},
        {"00 systems", {Qt::Key_0, Qt::Key_0}, {Qt::Key_0, Qt::Key_5}, u"システム数は２～９９です！", "TextSystemMax"},
        {"01 reservations",
         {Qt::Key_1, Qt::Key_0},
         {Qt::Key_0, Qt::Key_1},
         u"予約数は２～９９です！",
         "TextProgramMax"},
        // Both wrong: the number of systems is named first.
        {"both", {Qt::Key_0, Qt::Key_1}, {Qt::Key_0, Qt::Key_0}, u"システム数は２～９９です！", "TextSystemMax"},
    };
    for (const Case& c : cases) {
        // Prompts collect over the whole test, so the count is taken first and each case must add
        // exactly one.
        const std::size_t shown = rig.prompter.prompts().size();
        openAndCommit(c.systemDigits, c.reservationDigits);
        // ASSERT and not EXPECT, because back() would otherwise read the prompt of an earlier
        // case.
        ASSERT_EQ(rig.prompter.prompts().size(), shown + 1) << c.name;
        const test::ScriptedPrompter::Prompt& prompt = rig.prompter.prompts().back();
        EXPECT_EQ(prompt.title, QStringLiteral("設定誤り")) << c.name;
        EXPECT_EQ(prompt.text, QString::fromUtf16(c.message)) << c.name;
        EXPECT_EQ(prompt.icon, Prompter::Icon::Warning) << c.name;
        EXPECT_TRUE(dialog->isVisible()) << c.name;
        EXPECT_TRUE(child<QLineEdit>(QString::fromLatin1(c.focused))->hasFocus()) << c.name;
        // Sys_Max.DAT still holds the "3" written when the session started, so a refused commit
        // writes nothing.
        EXPECT_EQ(rig.home.read(QStringLiteral("Sys_Max.DAT")), QByteArray("3\r\n")) << c.name;
        EXPECT_FALSE(rig.home.exists(QStringLiteral("PGM_Max.DAT"))) << c.name;
        // C closes the refused dialog, and the check below shows that cancelling works even after
        // a warning.
        Press(Qt::Key_C);
        EXPECT_FALSE(dialog->isVisible()) << c.name;
    }
}

// 02 and 99 are taken: both files are written, the restart is announced, the tables keep their sizes.
TEST_F(SetMaxTest, TwoAndNinetyNineAreWrittenForTheNextStart)
{
    struct Case
    {
        Qt::Key systemDigits[2];
        Qt::Key reservationDigits[2];
        QByteArray systemFile;
        QByteArray reservationFile;
    };
    // Each field gets both bounds, 2 and 99, and the files store the number without the padding
    // zero, ending in CRLF.
    const Case cases[] = {
        {{Qt::Key_0, Qt::Key_2}, {Qt::Key_9, Qt::Key_9}, "2\r\n", "99\r\n"},
        {{Qt::Key_9, Qt::Key_9}, {Qt::Key_0, Qt::Key_2}, "99\r\n", "2\r\n"},
    };
    for (const Case& c : cases) {
        const std::size_t shown = rig.prompter.prompts().size();
        openAndCommit(c.systemDigits, c.reservationDigits);
        // Accepted and hidden: the commit closed the dialog after writing.
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
        EXPECT_FALSE(dialog->isVisible());
        ASSERT_EQ(rig.prompter.prompts().size(), shown + 1);
        const test::ScriptedPrompter::Prompt& prompt = rig.prompter.prompts().back();
        EXPECT_EQ(prompt.title, QStringLiteral("再起動して下さい!"));
        EXPECT_EQ(prompt.text, QStringLiteral("システム数と予約数の変更は、再起動後に有効となります。"));
        EXPECT_EQ(prompt.icon, Prompter::Icon::Warning);
        EXPECT_EQ(rig.home.read(QStringLiteral("Sys_Max.DAT")), c.systemFile);
        EXPECT_EQ(rig.home.read(QStringLiteral("PGM_Max.DAT")), c.reservationFile);
        // The schedule in memory keeps the sizes it started with, systemMax 2 and the default
        // reservationMax, because the new numbers take effect only after a restart.
        EXPECT_EQ(rig.schedule().systemMax(), 2);
        EXPECT_EQ(rig.schedule().reservationMax(), kDefaultReservationMax);
    }
}

// The two ways of closing without a commit share one body, run once for each.
TEST_F(SetMaxTest, CancelAndInactivityWriteNothing)
{
    for (const bool byInactivity : {false, true}) {
        open();
        // A 5 and a 0 are typed into the systems field first, so a close that saved the field
        // would show up in Sys_Max.DAT.
        type(Qt::Key_S, Qt::Key_5, Qt::Key_0);
        if (byInactivity) {
            test::FireInactivity(*dialog);
        } else {
            QTest::mouseClick(child<QPushButton>(QStringLiteral("CoCancel")), Qt::LeftButton);
        }
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(dialog->result(), QDialog::Rejected);
        EXPECT_EQ(rig.home.read(QStringLiteral("Sys_Max.DAT")), QByteArray("3\r\n"));
        EXPECT_FALSE(rig.home.exists(QStringLiteral("PGM_Max.DAT")));
    }
    // This is checked once after both runs: neither way of closing shows any prompt.
    EXPECT_TRUE(rig.prompter.prompts().empty());
}

} // namespace
} // namespace quillan
