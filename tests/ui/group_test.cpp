// The groups dialog: toggling groups from the keyboard, the list lines and Groups.DAT.
#include "ui/group.h"

#include "settings_dialog_driver.h"

#include "core/schedule.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>

namespace quillan {
namespace {

using test::Press;

class GroupTest : public test::SettingsDialogTest<Group>
{
protected:
    GroupTest()
    {
        // groupMask is a bit set with bit 0 for Ａ, so system 0 starts in group Ａ.
        rig.schedule().system(0).groupMask = 1;
        rig.schedule().system(1).systemName = QStringLiteral("寝室ラジオ");
    }

    Group& open() { return openWith(rig.session, rig.prompter); }
    QListWidget* listSys() { return child<QListWidget>(QStringLiteral("ListSys")); }
    std::int16_t mask(int system) { return rig.schedule().system(system).groupMask; }
};

TEST_F(GroupTest, OpensOnTheFirstSystemWithGroupLines)
{
    open();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("各システムのグループを設定します。"));
    EXPECT_EQ(
        child<QLabel>(QStringLiteral("LaHeader"))->text(),
        QStringLiteral("No  グループ　　　　　　　システム               (0-9,M)                            (0-9,M)"));
    EXPECT_EQ(listSys()->currentRow(), 0);
    ASSERT_EQ(listSys()->count(), 3);
    // The mask shows as ten full-width columns, Ａ to Ｊ, each a letter when its bit is set and －
    // otherwise.
    EXPECT_EQ(listSys()->item(0)->text(), QStringLiteral(" 0  Ａ－－－－－－－－－  システム０"));
    EXPECT_EQ(listSys()->item(1)->text(), QStringLiteral(" 1  －－－－－－－－－－  寝室ラジオ"));
    // Button 0 is "無(N)". Buttons 1 to 10 are Ａ to Ｊ, so button n toggles bit n-1.
    const QString captions[] = {QStringLiteral("無(N)"), QStringLiteral("Ａ"), QStringLiteral("Ｂ"),
                                QStringLiteral("Ｃ"),    QStringLiteral("Ｄ"), QStringLiteral("Ｅ"),
                                QStringLiteral("Ｆ"),    QStringLiteral("Ｇ"), QStringLiteral("Ｈ"),
                                QStringLiteral("Ｉ"),    QStringLiteral("Ｊ")};
    for (int button = 0; button <= 10; ++button) {
        EXPECT_EQ(child<QPushButton>(QStringLiteral("CoGroup(%1)").arg(button))->text(), captions[button]);
    }
    EXPECT_EQ(child<QPushButton>(QStringLiteral("CoEnd"))->text(), QStringLiteral("戻る(Q)"));
}

// B twice on a system in group Ａ: Ａ and Ｂ, then Ａ again; N: no group. The row stays selected.
TEST_F(GroupTest, LetterKeysToggleGroupsAndNClearsThem)
{
    open();
    // B toggles bit 1: 1 | 2 gives 3. The second B clears it again, back to 1.
    Press(Qt::Key_B);
    EXPECT_EQ(mask(0), 3);
    EXPECT_EQ(listSys()->item(0)->text(), QStringLiteral(" 0  ＡＢ－－－－－－－－  システム０"));
    EXPECT_EQ(listSys()->currentRow(), 0);
    Press(Qt::Key_B);
    EXPECT_EQ(mask(0), 1);
    EXPECT_EQ(listSys()->item(0)->text(), QStringLiteral(" 0  Ａ－－－－－－－－－  システム０"));
    // J is bit 9, worth 512.
    Press(Qt::Key_J);
    EXPECT_EQ(mask(0), 1 | 512);
    // N clears every bit of the selected system only. Systems 1 and 2 stay 0.
    Press(Qt::Key_N);
    EXPECT_EQ(mask(0), 0);
    EXPECT_EQ(listSys()->item(0)->text(), QStringLiteral(" 0  －－－－－－－－－－  システム０"));
    EXPECT_EQ(listSys()->currentRow(), 0);
    EXPECT_EQ(mask(1), 0);
    EXPECT_EQ(mask(2), 0);
}

TEST_F(GroupTest, DigitSelectsTheSystemTheButtonsThenChange)
{
    open();
    // A digit, here from the keypad, selects the system with that number.
    Press(Qt::Key_2, Qt::KeypadModifier);
    ASSERT_EQ(listSys()->currentRow(), 2);
    Press(Qt::Key_C);
    // C sets bit 2 (4), and button 5, Ｅ, sets bit 4 (16), giving 20.
    QTest::mouseClick(child<QPushButton>(QStringLiteral("CoGroup(5)")), Qt::LeftButton); // Ｅ
    EXPECT_EQ(mask(2), 4 | 16);
    EXPECT_EQ(listSys()->currentRow(), 2);
    EXPECT_EQ(listSys()->item(2)->text(), QStringLiteral(" 2  －－Ｃ－Ｅ－－－－－  システム２"));
    EXPECT_EQ(mask(0), 1);
    Press(Qt::Key_M);
    EXPECT_TRUE(listSys()->hasFocus());
    // There are only three systems, so 9 leaves row 2 selected.
    Press(Qt::Key_9); // no such system
    EXPECT_EQ(listSys()->currentRow(), 2);
}

TEST_F(GroupTest, BackWritesGroupsFileAndInactivityWritesNothing)
{
    open();
    // 1 selects system 1. A (1) and D (8) then give 9.
    Press(Qt::Key_1);
    Press(Qt::Key_A);
    Press(Qt::Key_D);
    test::FireInactivity(*dialog);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(rig.home.exists(QStringLiteral("Groups.DAT")));
    EXPECT_EQ(mask(1), 1 | 8); // kept in memory

    // A fresh open works on the mask kept in memory, so Q writes the 9 after an inactivity close
    // wrote nothing.
    open();
    Press(Qt::Key_Q);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    // Groups.DAT holds one CRLF line per system: 1, 9 and 0.
    EXPECT_EQ(rig.home.read(QStringLiteral("Groups.DAT")), QByteArray("1\r\n9\r\n0\r\n"));
    EXPECT_TRUE(rig.prompter.prompts().empty());
}

} // namespace
} // namespace quillan
