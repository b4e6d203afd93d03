// The flying and overrun dialog: applying seconds from the keyboard, the files and fire times.
#include "ui/fry_over.h"

#include "settings_dialog_driver.h"

#include "core/schedule.h"
#include "core/schedule_files.h"
#include "scheduler/next_occurrence.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>

namespace quillan {
namespace {

using test::Press;

// rig, dialog, openWith and child come from the SettingsDialogTest base, which this fixture uses
// for FryOver.
class FryOverTest : public test::SettingsDialogTest<FryOver>
{
protected:
    FryOverTest()
    {
        Schedule& schedule = rig.schedule();
        // System 1's name and system 2's five overrun seconds reappear in the list rows and in
        // OverRun.DAT.
        schedule.system(1).systemName = QStringLiteral("寝室ラジオ");
        schedule.system(2).overrunSeconds = 5;
        // Slot (1,1) runs from 21:00 to 22:00 on every weekday, with 3 remaining. ComputeFireTimes
        // fills its fire times, so the tests can see them move when seconds change.
        Reservation& r = schedule.at(1, 1);
        r.startTime = TimeCode{20240107210000};
        r.endTime = TimeCode{20240107220000};
        r.weekdays.fill(1);
        r.remaining = 3;
        ComputeFireTimes(schedule, 1, 1);
        // An empty slot keeps whatever it held; nothing computes its times.
        Reservation& empty = schedule.at(1, 2);
        empty.startTime = TimeCode{20240101100000};
        empty.endTime = TimeCode{20240101110000};
        // This copy is compared at the end to show that applying seconds left the empty slot
        // untouched.
        emptyBefore = empty;
    }

    FryOver& open() { return openWith(rig.session, rig.prompter); }
    QListWidget* listSys() { return child<QListWidget>(QStringLiteral("ListSys")); }
    QLineEdit* textTime() { return child<QLineEdit>(QStringLiteral("TextTime")); }

    // T is the shortcut of the "設定時間(T)" frame and moves focus to the field. Starting from "000",
    // the digits 1,2,0 end as "120", and 9,0 end as "090".
    void typeSeconds(std::initializer_list<Qt::Key> digits)
    {
        Press(Qt::Key_T);
        QCoreApplication::processEvents(); // the caret goes to the end, as between two key presses
        ASSERT_TRUE(textTime()->hasFocus());
        for (const Qt::Key digit : digits) {
            Press(digit);
        }
    }

    Reservation emptyBefore;
};

TEST_F(FryOverTest, OpensOnTheFirstSystemWithZeroSeconds)
{
    open();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("フライング／オーバーラン時間の設定"));
    EXPECT_EQ(child<QLabel>(QStringLiteral("LaHeader"))->text(),
              QStringLiteral(" Frying  OverRun  システム                    (M)"));
    EXPECT_EQ(child<QGroupBox>(QStringLiteral("Frame1"))->title(), QStringLiteral("設定時間(T)"));
    EXPECT_EQ(child<QLabel>(QStringLiteral("Label1"))->text(), QStringLiteral("秒"));
    EXPECT_EQ(child<QPushButton>(QStringLiteral("CoSetFrying"))->text(), QStringLiteral("フライング適用(F)"));
    EXPECT_EQ(child<QPushButton>(QStringLiteral("CoSetOverRun"))->text(), QStringLiteral("オーバーラン適用(O)"));
    EXPECT_EQ(child<QPushButton>(QStringLiteral("CoEnd"))->text(), QStringLiteral("戻る(Q)"));
    // The field opens as "000" and holds at most four characters.
    EXPECT_EQ(textTime()->text(), QStringLiteral("000"));
    EXPECT_EQ(textTime()->maxLength(), 4);
    EXPECT_EQ(listSys()->currentRow(), 0);
    // There is one row per system, three here. Each row shows flying and overrun seconds
    // right-aligned before the name. System 2 has no name set and shows "システム２".
    ASSERT_EQ(listSys()->count(), 3);
    EXPECT_EQ(listSys()->item(1)->text(), QStringLiteral("   0 秒     0 秒  寝室ラジオ"));
    EXPECT_EQ(listSys()->item(2)->text(), QStringLiteral("   0 秒     5 秒  システム２"));
}

// Flying 120 on system 1 shows as 120 and " 秒" in its row, and "戻る(Q)" writes it and moves the
// start macro's firing 120 seconds earlier.
TEST_F(FryOverTest, FlyingOnSystemOneIsShownWrittenAndFiredBy)
{
    open();
    listSys()->setFocus();
    // One Down moves the selection from row 0 to row 1, system 1.
    Press(Qt::Key_Down);
    ASSERT_EQ(listSys()->currentRow(), 1);
    typeSeconds({Qt::Key_1, Qt::Key_2, Qt::Key_0});
    EXPECT_EQ(textTime()->text(), QStringLiteral("120"));
    // F applies the field to the selected system in memory only. The assertion on Frying.DAT below
    // shows that nothing is written yet.
    Press(Qt::Key_F);

    EXPECT_EQ(rig.schedule().system(1).flyingSeconds, 120);
    EXPECT_EQ(listSys()->item(1)->text(), QStringLiteral(" 120 秒     0 秒  寝室ラジオ"));
    EXPECT_EQ(listSys()->currentRow(), 1);
    EXPECT_EQ(textTime()->text(), QStringLiteral("120")); // kept for the next system
    EXPECT_FALSE(rig.home.exists(QStringLiteral("Frying.DAT")));

    Press(Qt::Key_Q);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    // Each file has one CRLF line per system. OverRun.DAT is written too, with its unchanged 5.
    EXPECT_EQ(rig.home.read(QStringLiteral("Frying.DAT")), QByteArray("0\r\n120\r\n0\r\n"));
    EXPECT_EQ(rig.home.read(QStringLiteral("OverRun.DAT")), QByteArray("0\r\n0\r\n5\r\n"));
    // The start fires 120 seconds early: 21:00:00 minus 120 s gives 20:58:00. The end stays put
    // because the overrun is 0.
    EXPECT_EQ(rig.schedule().at(1, 1).fireStart, TimeCode{20240107205800});
    EXPECT_EQ(rig.schedule().at(1, 1).fireEnd, TimeCode{20240107220000});
    EXPECT_EQ(rig.schedule().at(1, 2), emptyBefore);
    EXPECT_TRUE(rig.prompter.prompts().empty());
}

TEST_F(FryOverTest, OverrunKeepsTheFieldForTheNextSystem)
{
    open();
    // Row 0 is current on opening, so these 90 seconds are for system 0.
    typeSeconds({Qt::Key_9, Qt::Key_0});
    EXPECT_EQ(textTime()->text(), QStringLiteral("090"));
    Press(Qt::Key_O);
    // M is the list header's shortcut and returns focus to the list. The two Down presses then
    // reach row 2.
    Press(Qt::Key_M);
    ASSERT_TRUE(listSys()->hasFocus());
    Press(Qt::Key_Down);
    Press(Qt::Key_Down);
    // The field still holds "090", so clicking the overrun button gives system 2 the same 90.
    QTest::mouseClick(child<QPushButton>(QStringLiteral("CoSetOverRun")), Qt::LeftButton);
    EXPECT_EQ(rig.schedule().system(0).overrunSeconds, 90);
    EXPECT_EQ(rig.schedule().system(2).overrunSeconds, 90);
    // System 1 was skipped, and flying on system 0 is unaffected by an overrun.
    EXPECT_EQ(rig.schedule().system(1).overrunSeconds, 0);
    EXPECT_EQ(rig.schedule().system(0).flyingSeconds, 0);
    EXPECT_EQ(listSys()->item(2)->text(), QStringLiteral("   0 秒    90 秒  システム２"));
    EXPECT_EQ(listSys()->currentRow(), 2);
}

// Typed characters never search in the list; Enter and the frame's clicks lead to the field.
TEST_F(FryOverTest, ListIgnoresTypingAndLeadsToTheField)
{
    open();
    listSys()->setFocus();
    // Neither a digit nor a letter moves the selection, so the list has no type-ahead search.
    Press(Qt::Key_2);
    Press(Qt::Key_S);
    EXPECT_EQ(listSys()->currentRow(), 0);
    EXPECT_TRUE(listSys()->hasFocus());
    Press(Qt::Key_Return);
    EXPECT_TRUE(textTime()->hasFocus());
    Press(Qt::Key_M);
    // Clicking the "秒" label focuses the field, while clicking the header focuses the list.
    QTest::mouseClick(child<QLabel>(QStringLiteral("Label1")), Qt::LeftButton);
    EXPECT_TRUE(textTime()->hasFocus());
    QTest::mouseClick(child<QLabel>(QStringLiteral("LaHeader")), Qt::LeftButton);
    EXPECT_TRUE(listSys()->hasFocus());
    Press(Qt::Key_A); // letters never reach the digit field either
    // The click at (2,2) lands on the group box's frame, away from its children, and still leads
    // to the field.
    QTest::mouseClick(child<QGroupBox>(QStringLiteral("Frame1")), Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_TRUE(textTime()->hasFocus());
    // The "A" pressed earlier changed nothing in the field.
    EXPECT_EQ(textTime()->text(), QStringLiteral("000"));
}

// The inactivity close writes no file; the fire times follow the seconds kept in memory.
TEST_F(FryOverTest, InactivityCloseWritesNothing)
{
    open();
    listSys()->setFocus();
    Press(Qt::Key_Down);
    typeSeconds({Qt::Key_6, Qt::Key_0});
    Press(Qt::Key_O);
    // 60 seconds of overrun were applied to system 1 before the dialog was closed as inactive.
    test::FireInactivity(*dialog);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_FALSE(rig.home.exists(QStringLiteral("Frying.DAT")));
    EXPECT_FALSE(rig.home.exists(QStringLiteral("OverRun.DAT")));
    EXPECT_EQ(rig.schedule().system(1).overrunSeconds, 60);
    // The end fire time is recomputed from memory: 22:00:00 plus 60 s gives 22:01:00, though no
    // file was written.
    EXPECT_EQ(rig.schedule().at(1, 1).fireEnd, TimeCode{20240107220100});
}

} // namespace
} // namespace quillan
