// The system names dialog: renaming, moving a system with everything it owns, keys and files.
#include "ui/mainform.h"
#include "ui/sysname.h"

#include "settings_dialog_driver.h"

#include "core/schedule.h"
#include "core/schedule_files.h"
#include "device/macro_files.h"
#include "device/macro_store.h"
#include "scheduler/next_occurrence.h"

#include <QDir>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>
#include <tuple>

namespace quillan {
namespace {

using test::Press;

// What a reservation file keeps of a reservation.
auto Stored(const Reservation& r)
{
    // A tuple of references to the fields the file keeps, so comparing two results compares only
    // those fields and leaves out fire times and other values computed in memory.
    return std::tie(r.startTime, r.endTime, r.running, r.remaining, r.channel, r.weekdays, r.comment);
}

// Everything a system owns that must move with it: its entry, reservation slots 1 and 2, and its
// start and end macros.
struct SystemData
{
    SystemEntry entry;
    Reservation first;
    Reservation second;
    Macro start;
    Macro end;
};

class SysnameTest : public test::SettingsDialogTest<Sysname>
{
protected:
    // Systems 0 and 1 get different data in every field; system 2 keeps the defaults of a fresh
    // session, and slot 0 of systems 0 and 1 is changed apart from them so tests can check that
    // slot 0 stays at its index.
    SysnameTest()
    {
        Schedule& schedule = rig.schedule();
        setUpSystem(0, QStringLiteral("居間テレビ"), 1, 30, 60, QStringLiteral("ニュース"), 20240107210000);
        // Groups 2 | 512 set two bits far apart, so a mask moved only in part would not match.
        setUpSystem(1, QStringLiteral("寝室ラジオ"), 2 | 512, 0, 10, QStringLiteral("朗読"), 20240108063000);
        schedule.at(0, 0).comment = QStringLiteral("作業中");
        schedule.at(1, 0).channel = 77;
        scratch0 = schedule.at(0, 0);
        scratch1 = schedule.at(1, 0);
        // System 2 is recorded now so tests can check that moving systems 0 and 1 leaves it alone.
        system2 = snapshot(2);
    }

    void setUpSystem(int system, const QString& name, std::int16_t groups, std::int16_t flying, std::int16_t overrun,
                     const QString& comment, std::int64_t start)
    {
        Schedule& schedule = rig.schedule();
        SystemEntry& entry = schedule.system(system);
        entry.systemName = name;
        entry.groupMask = groups;
        entry.flyingSeconds = flying;
        entry.overrunSeconds = overrun;
        for (int slot = 1; slot <= 2; ++slot) {
            Reservation& r = schedule.at(system, slot);
            // In a TimeCode, adding 1000000 moves the day by one and adding 10000 moves the hour
            // by one, so slot 2 is a day after slot 1 and each lasts one hour, for example 210000
            // to 220000.
            r.startTime = TimeCode{start + (slot - 1) * 1000000};
            r.endTime = TimeCode{start + (slot - 1) * 1000000 + 10000};
            r.weekdays = {0, 1, 1, 1, 1, 1, 0};
            // Remaining is system * 10 + slot, for example 12 for system 1 slot 2, so no two slots
            // share a value.
            r.remaining = static_cast<std::int16_t>(system * 10 + slot);
            // Channel is system + slot, so for example system 0 slot 2 and system 1 slot 1 both
            // use channel 2.
            r.channel = static_cast<std::int16_t>(system + slot);
            r.comment = comment + QString::number(slot);
            // Fire times are computed from the fields set above, so the snapshots hold them too.
            ComputeFireTimes(schedule, system, slot);
        }
        for (const MacroKind kind : {MacroKind::Start, MacroKind::End}) {
            Macro& macro = rig.session.macros().macro(system, kind);
            const QString kindName = kind == MacroKind::Start ? QStringLiteral("開始") : QStringLiteral("終了");
            macro.description = name + kindName;
            // Only the first step, 0, and the last step, 99, are set, so a move that copied part
            // of the table would leave one of them behind.
            macro.steps[0] = {static_cast<std::int16_t>(system + 1), 40, 500, kindName + QStringLiteral("電源")};
            macro.steps[99] = {2, 3, 100 + system, QStringLiteral("最後の手順")};
        }
    }

    SystemData snapshot(int system)
    {
        const Schedule& schedule = rig.schedule();
        const MacroTables& macros = rig.session.macros();
        return {schedule.system(system), schedule.at(system, 1), schedule.at(system, 2),
                macros.macro(system, MacroKind::Start), macros.macro(system, MacroKind::End)};
    }

    // Fields are compared one at a time, so a failure shows which field of which system differs.
    void expectHolds(int system, const SystemData& data)
    {
        const SystemEntry& entry = rig.schedule().system(system);
        EXPECT_EQ(entry.systemName, data.entry.systemName) << system;
        EXPECT_EQ(entry.groupMask, data.entry.groupMask) << system;
        EXPECT_EQ(entry.flyingSeconds, data.entry.flyingSeconds) << system;
        EXPECT_EQ(entry.overrunSeconds, data.entry.overrunSeconds) << system;
        EXPECT_EQ(rig.schedule().at(system, 1), data.first) << system;
        EXPECT_EQ(rig.schedule().at(system, 2), data.second) << system;
        EXPECT_EQ(rig.session.macros().macro(system, MacroKind::Start), data.start) << system;
        EXPECT_EQ(rig.session.macros().macro(system, MacroKind::End), data.end) << system;
    }

    Sysname& open() { return openWith(rig.session, rig.prompter); }
    QListWidget* listSys() { return child<QListWidget>(QStringLiteral("ListSys")); }
    QLineEdit* textNewName() { return child<QLineEdit>(QStringLiteral("TextNewName")); }

    QStringList rows()
    {
        QStringList lines;
        for (int row = 0; row < listSys()->count(); ++row) {
            lines.append(listSys()->item(row)->text());
        }
        return lines;
    }

    // Text committed into the focused field as an input method delivers Japanese text.
    static void commitText(const QString& text)
    {
        // An input method event with a commit string inserts the text as a Japanese input method
        // would, which key clicks cannot do for these characters.
        QInputMethodEvent event;
        event.setCommitString(text);
        QCoreApplication::sendEvent(QApplication::focusWidget(), &event);
    }

    // Copies of slot 0 of systems 0 and 1, which must stay at their indices when the systems move.
    Reservation scratch0;
    Reservation scratch1;
    SystemData system2;
};

TEST_F(SysnameTest, OpensOnTheFirstSystemWithItsNameInTheField)
{
    open();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("システム名称の設定"));
    EXPECT_EQ(child<QLabel>(QStringLiteral("LaHeader"))->text(),
              QStringLiteral("システムNo. システム名称             (0-9,M)"));
    EXPECT_EQ(child<QGroupBox>(QStringLiteral("Frame1"))->title(), QStringLiteral("新しい名称(N)"));
    EXPECT_EQ(child<QPushButton>(QStringLiteral("CoUp"))->text(), QStringLiteral("↑上へ(U)"));
    EXPECT_EQ(child<QPushButton>(QStringLiteral("CoDown"))->text(), QStringLiteral("↓下へ(D)"));
    EXPECT_EQ(child<QPushButton>(QStringLiteral("CoSet"))->text(), QStringLiteral("更新(T)"));
    EXPECT_EQ(child<QPushButton>(QStringLiteral("CoEnd"))->text(), QStringLiteral("戻る(Q)"));
    EXPECT_EQ(rows(), (QStringList{QStringLiteral("システム０  居間テレビ"), QStringLiteral("システム１  寝室ラジオ"),
                                   QStringLiteral("システム２  システム２")}));
    EXPECT_EQ(listSys()->currentRow(), 0);
    EXPECT_TRUE(listSys()->hasFocus());
    EXPECT_EQ(textNewName()->text(), QStringLiteral("居間テレビ"));
    // The caret stands after the five characters of the name.
    EXPECT_EQ(textNewName()->cursorPosition(), 5);
    EXPECT_EQ(textNewName()->maxLength(), 30);
}

// System 0 moves down: everything it owns now stands at index 1, the main window shows the new
// order with its own selection kept, and "戻る(Q)" writes it all there.
TEST_F(SysnameTest, MovingSystemZeroDownTakesEverythingItOwnsIntoTheFiles)
{
    // A main window on the same session shows whether the move is redrawn there and whether its
    // selection follows the data.
    Mainform mainform(rig.session, rig.prompter);
    mainform.startUp();
    auto* mainSystems = mainform.findChild<QListWidget*>(QStringLiteral("ListSys"));
    auto* mainReservations = mainform.findChild<QListWidget*>(QStringLiteral("ListPgm"));
    // Row 1 of the main window is chosen, so the session's selectedSystem is 1 and the reservation
    // list shows system 1's slot 1.
    mainSystems->setCurrentRow(1);
    ASSERT_EQ(rig.schedule().selectedSystem, 1);
    ASSERT_TRUE(mainReservations->item(0)->text().endsWith(QStringLiteral("朗読1")));
    const SystemData was0 = snapshot(0);
    const SystemData was1 = snapshot(1);

    open();
    // D moves the selected system 0 down one row, swapping it with system 1.
    Press(Qt::Key_D);

    expectHolds(0, was1);
    expectHolds(1, was0);
    expectHolds(2, system2);
    // Slot 0 does not move: each index keeps its own.
    EXPECT_EQ(rig.schedule().at(0, 0), scratch0);
    EXPECT_EQ(rig.schedule().at(1, 0), scratch1);
    // The dialog's selection follows the moved system to row 1, and the field still shows its
    // name.
    EXPECT_EQ(listSys()->currentRow(), 1);
    EXPECT_EQ(textNewName()->text(), QStringLiteral("居間テレビ"));
    EXPECT_EQ(rows().mid(0, 2),
              (QStringList{QStringLiteral("システム０  寝室ラジオ"), QStringLiteral("システム１  居間テレビ")}));
    // The main window keeps row 1 selected, which now holds the moved system.
    EXPECT_EQ(mainSystems->item(0)->text(), QStringLiteral(" 0  寝室ラジオ"));
    EXPECT_EQ(mainSystems->item(1)->text(), QStringLiteral(" 1  居間テレビ"));
    EXPECT_EQ(mainSystems->currentRow(), 1);
    EXPECT_EQ(rig.schedule().selectedSystem, 1);
    EXPECT_TRUE(mainReservations->item(0)->text().endsWith(QStringLiteral("ニュース1")));
    EXPECT_FALSE(rig.home.exists(QStringLiteral("SYSNAME.DAT"))); // nothing written yet

    Press(Qt::Key_Q);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(rig.prompter.prompts().empty());

    // A fresh start reads every file back with the moved system at index 1.
    Schedule reloaded(2, kDefaultReservationMax);
    MacroTables macros(2);
    LoadSystemNames(reloaded, rig.folder);
    LoadGroups(reloaded, rig.folder);
    LoadFlyingSeconds(reloaded, rig.folder);
    LoadOverrunSeconds(reloaded, rig.folder);
    LoadMacros(macros, rig.folder);
    for (int system = 0; system <= 2; ++system) {
        // Each system's reservation file is read back, and each read must return 1.
        EXPECT_EQ(LoadReservationFile(reloaded, system, rig.folder), std::optional<int>(1)) << system;
    }
    for (const auto& [system, data] : {std::pair{0, was1}, std::pair{1, was0}, std::pair{2, system2}}) {
        EXPECT_EQ(reloaded.system(system).systemName, data.entry.systemName) << system;
        EXPECT_EQ(reloaded.system(system).groupMask, data.entry.groupMask) << system;
        EXPECT_EQ(reloaded.system(system).flyingSeconds, data.entry.flyingSeconds) << system;
        EXPECT_EQ(reloaded.system(system).overrunSeconds, data.entry.overrunSeconds) << system;
        // Only the fields the file keeps are compared, since values computed in memory are not
        // written to the file.
        EXPECT_TRUE(Stored(reloaded.at(system, 1)) == Stored(data.first)) << system;
        EXPECT_TRUE(Stored(reloaded.at(system, 2)) == Stored(data.second)) << system;
        EXPECT_EQ(macros.macro(system, MacroKind::Start), data.start) << system;
        EXPECT_EQ(macros.macro(system, MacroKind::End), data.end) << system;
    }
}

TEST_F(SysnameTest, UpOnTheFirstRowAndDownOnTheLastDoNothing)
{
    const SystemData was0 = snapshot(0);
    const SystemData was1 = snapshot(1);
    open();
    const QStringList before = rows();
    QSignalSpy redrawn(&rig.session, &Session::systemsChanged);

    // U on row 0 is ignored; then 2 selects the last row, where the Down button is ignored too,
    // and the spy confirms no change was announced.
    Press(Qt::Key_U);
    EXPECT_EQ(listSys()->currentRow(), 0);
    Press(Qt::Key_2);
    ASSERT_EQ(listSys()->currentRow(), 2);
    QTest::mouseClick(child<QPushButton>(QStringLiteral("CoDown")), Qt::LeftButton);
    EXPECT_EQ(listSys()->currentRow(), 2);

    EXPECT_EQ(redrawn.count(), 0);
    EXPECT_EQ(rows(), before);
    expectHolds(0, was0);
    expectHolds(1, was1);
    expectHolds(2, system2);
}

// Up from the last row, then down again: the order is back as it was.
TEST_F(SysnameTest, UpThenDownRestoresTheOrder)
{
    const SystemData was1 = snapshot(1);
    open();
    // 2 selects the last row; U swaps it with row 1 and D swaps it back, so each system ends at
    // its original index.
    Press(Qt::Key_2);
    Press(Qt::Key_U);
    EXPECT_EQ(listSys()->currentRow(), 1);
    expectHolds(2, was1);
    expectHolds(1, system2);
    Press(Qt::Key_D);
    EXPECT_EQ(listSys()->currentRow(), 2);
    expectHolds(1, was1);
    expectHolds(2, system2);
}

TEST_F(SysnameTest, NameOfTwentyFullWidthCharactersIsStoredAsItsFirstFifteen)
{
    open();
    // 1 selects system 1, and N moves the focus into the name field.
    Press(Qt::Key_1);
    Press(Qt::Key_N);
    ASSERT_TRUE(textNewName()->hasFocus());
    // Selecting all first makes the committed text replace the current name.
    textNewName()->selectAll();
    commitText(QStringLiteral("一二三四五六七八九十あいうえおかきくけこ"));
    ASSERT_EQ(textNewName()->text().size(), 20);
    Press(Qt::Key_Tab); // out of the field, where T types
    Press(Qt::Key_T);

    // The twenty characters take two bytes each, 40 in all; the cut to 30 bytes keeps the first
    // 15.
    const QString fifteen = QStringLiteral("一二三四五六七八九十あいうえお");
    EXPECT_EQ(rig.schedule().system(1).systemName, fifteen);
    EXPECT_EQ(listSys()->item(1)->text(), QStringLiteral("システム１  ") + fifteen);
    EXPECT_EQ(listSys()->currentRow(), 1);
    EXPECT_EQ(textNewName()->text(), fifteen);

    Press(Qt::Key_Q);
    Schedule reloaded(2, kDefaultReservationMax);
    LoadSystemNames(reloaded, rig.folder);
    EXPECT_EQ(reloaded.system(1).systemName, fifteen);
    // System 0's name in the file is unchanged by renaming system 1.
    EXPECT_EQ(reloaded.system(0).systemName, QStringLiteral("居間テレビ"));
}

// A double quote would end the quoted name in SYSNAME.DAT: it is held as ＂ (two bytes) from the
// start, so the name in memory, its 30-byte cut and the file agree.
TEST_F(SysnameTest, DoubleQuoteIsStoredFullWidthAndCountsItsTwoBytes)
{
    open();
    Press(Qt::Key_N);
    textNewName()->selectAll();
    // Each quote becomes ＂ of two bytes, so ＂News＂ plus a space is 9 bytes; the 30-byte cut then
    // keeps 21 of the 22 digits.
    commitText(QStringLiteral("\"News\" 1234567890123456789012"));
    Press(Qt::Key_Tab);
    Press(Qt::Key_T);

    const QString stored = QStringLiteral("＂News＂ 123456789012345678901");
    EXPECT_EQ(rig.schedule().system(0).systemName, stored);

    Press(Qt::Key_Q);
    Schedule reloaded(2, kDefaultReservationMax);
    LoadSystemNames(reloaded, rig.folder);
    EXPECT_EQ(reloaded.system(0).systemName, stored);
}

// Letters and digits are typed in the field; trailing blanks go when it loses the focus, so
// the stored name never ends in blanks.
TEST_F(SysnameTest, FieldTakesEveryKeyAndDropsTrailingBlanksOnLeaving)
{
    open();
    Press(Qt::Key_Return); // Enter on the list moves to the field
    ASSERT_TRUE(textNewName()->hasFocus());
    textNewName()->clear();
    // The typed text holds a digit and the letters D and Q, which act as shortcuts outside the
    // field; the checks below show they go in as text.
    QTest::keyClicks(textNewName(), QStringLiteral("TV2 DQ  "));
    // A full-width space committed at the end adds a third trailing blank.
    commitText(QStringLiteral("　"));
    EXPECT_EQ(listSys()->currentRow(), 0); // the digit did not select a system
    EXPECT_EQ(textNewName()->text(), QStringLiteral("TV2 DQ  　"));
    EXPECT_TRUE(dialog->isVisible());
    QTest::mouseClick(child<QPushButton>(QStringLiteral("CoSet")), Qt::LeftButton);

    // On leaving the field both trailing ASCII spaces and the full-width space are dropped, while
    // the space inside the name stays.
    EXPECT_EQ(textNewName()->text(), QStringLiteral("TV2 DQ"));
    EXPECT_EQ(rig.schedule().system(0).systemName, QStringLiteral("TV2 DQ"));
}

TEST_F(SysnameTest, KeysSelectAndFocus)
{
    open();
    // A keypad 2 selects row 2, and the field shows that system's default name.
    Press(Qt::Key_2, Qt::KeypadModifier);
    EXPECT_EQ(listSys()->currentRow(), 2);
    EXPECT_EQ(textNewName()->text(), QStringLiteral("システム２"));
    Press(Qt::Key_7); // no such system
    EXPECT_EQ(listSys()->currentRow(), 2);
    Press(Qt::Key_N);
    EXPECT_TRUE(textNewName()->hasFocus());
    Press(Qt::Key_Tab);
    // M moves the focus back to the system list.
    Press(Qt::Key_M);
    EXPECT_TRUE(listSys()->hasFocus());

    textNewName()->setFocus();
    // A click on the header label focuses the list, and a click on the frame focuses the name
    // field.
    QTest::mouseClick(child<QLabel>(QStringLiteral("LaHeader")), Qt::LeftButton);
    EXPECT_TRUE(listSys()->hasFocus());
    QTest::mouseClick(child<QGroupBox>(QStringLiteral("Frame1")), Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_TRUE(textNewName()->hasFocus());
    listSys()->setFocus();
    // A double click: the first click, then the second that makes it double.
    const QPoint row1 = listSys()->visualItemRect(listSys()->item(1)).center();
    QTest::mouseClick(listSys()->viewport(), Qt::LeftButton, {}, row1);
    QTest::mouseDClick(listSys()->viewport(), Qt::LeftButton, {}, row1);
    // The double click on row 1 selects it and puts its name in the field, with the focus there.
    EXPECT_TRUE(textNewName()->hasFocus());
    EXPECT_EQ(textNewName()->text(), QStringLiteral("寝室ラジオ"));
}

// Changes stay in memory; only "戻る(Q)" writes them.
TEST_F(SysnameTest, InactivityCloseWritesNothing)
{
    open();
    // D moves system 0 to index 1, where it is then renamed and committed with T, in memory only.
    Press(Qt::Key_D);
    Press(Qt::Key_N);
    textNewName()->setText(QStringLiteral("新しい名前"));
    Press(Qt::Key_Tab);
    Press(Qt::Key_T);
    // The timer's timeout signal closes the dialog at once, as rejected.
    test::FireInactivity(*dialog);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    // The new name stays in the schedule at index 1; only the files are left alone.
    EXPECT_EQ(rig.schedule().system(1).systemName, QStringLiteral("新しい名前"));
    // None of the files that Q would write exist yet.
    for (const char* name : {"SYSNAME.DAT", "Groups.DAT", "Frying.DAT", "OverRun.DAT", "Macro0S.DAT", "PGM0.DAT"}) {
        EXPECT_FALSE(rig.home.exists(QString::fromLatin1(name))) << name;
    }
}

// A file that cannot be written is named in a warning; the others are written all the same.
TEST_F(SysnameTest, FileThatCannotBeWrittenIsReported)
{
    // A directory with the file's name stops Groups.DAT from being written.
    ASSERT_TRUE(QDir(rig.home.path()).mkdir(QStringLiteral("Groups.DAT")));
    open();
    Press(Qt::Key_Q);
    // Exactly one warning, naming Groups.DAT and not SYSNAME.DAT, which was written anyway.
    ASSERT_EQ(rig.prompter.prompts().size(), 1u);
    EXPECT_EQ(rig.prompter.prompts()[0].title, QStringLiteral("注意！"));
    EXPECT_TRUE(rig.prompter.prompts()[0].text.contains(QStringLiteral("Groups.DAT")));
    EXPECT_FALSE(rig.prompter.prompts()[0].text.contains(QStringLiteral("SYSNAME.DAT")));
    EXPECT_TRUE(rig.home.exists(QStringLiteral("SYSNAME.DAT")));
    EXPECT_FALSE(dialog->isVisible());
}

} // namespace
} // namespace quillan
