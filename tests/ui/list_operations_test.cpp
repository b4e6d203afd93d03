// The list operations on a reservation, driven by keys through the menu as a user would.
#include "ui/copy_edit.h"
#include "ui/edit_menu.h"
#include "ui/list_operation_seams.h"

#include "core/data_folder.h"
#include "core/schedule.h"
#include "session/session.h"
#include "support/fake_clock.h"
#include "support/scripted_prompter.h"
#include "support/temp_data_folder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QTimer>

#include <functional>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace quillan {
namespace {

using SlotRef = std::pair<int, int>;

// Calls `act` with the modal dialog of that name as soon as it is the one open and active, so
// keys typed into it reach the field that has its focus. Polls rather than waits, so a dialog
// that opens only after the current one has closed is met too.
void WhenModal(const QString& name, std::function<void(QWidget*)> act)
{
    // The timer has no parent, so it is freed with deleteLater once it has fired for its dialog.
    // It runs in whatever event loop is active, including the nested loop of a modal exec, which
    // is how it fires while openMenu is still blocked.
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, name, act] {
        QWidget* modal = QApplication::activeModalWidget();
        // Being the active modal widget is not enough: the dialog must also be shown and hold
        // window activation, or keys sent by act could go to the window underneath.
        if (modal != nullptr && modal->objectName() == name && modal->isVisible() && modal->isActiveWindow()) {
            // Stop first, because act often presses a key that opens another modal dialog whose
            // exec runs inside act. A still-running timer would fire in that nested loop and call
            // act again on the same dialog.
            poll->stop();
            // The timer cannot be deleted from inside its own timeout slot, so deletion is
            // deferred until control returns to an event loop.
            poll->deleteLater();
            act(modal);
        }
    });
    // With a 5 ms interval, a dialog is found within a few milliseconds of becoming active,
    // without sleeping the thread that must run its event loop.
    poll->start(5);
}

// A key typed where the dialog has its focus, as the keyboard delivers it.
void Press(QWidget* dialog, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // If focus lies outside the dialog, or nothing has focus, the key goes to the dialog itself so
    // its own shortcuts still see it.
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus != nullptr && dialog->isAncestorOf(focus) ? focus : dialog, static_cast<Qt::Key>(key),
                    modifiers);
}

// findChild searches recursively by objectName. A missing child records a non-fatal failure naming
// it and yields nullptr, so the test carries on and reports every missing name.
template <typename T> T* Child(QWidget* window, const QString& name)
{
    T* child = window->findChild<T*>(name);
    EXPECT_NE(child, nullptr) << name.toStdString();
    return child;
}

// An empty string stands in for a missing label, so the comparison fails with a readable value and
// the test still completes.
QString LabelText(QWidget* window, const QString& name)
{
    const QLabel* label = Child<QLabel>(window, name);
    return label != nullptr ? label->text() : QString();
}

class ListOperationsTest : public testing::Test
{
protected:
    // Members initialise in declaration order, so m_home exists before m_folder takes its path.
    // The clock starts two days before the Monday that place() uses.
    ListOperationsTest() : m_folder(m_home.path()), m_clock(TimeCode{20240106205959}) {}

    void SetUp() override
    {
        // The tests then see three systems, indices 0 to 2, as the three-row ListSys check shows.
        // This must be written before open() reads the folder.
        m_home.write(QStringLiteral("Sys_Max.DAT"), "3\r\n");
        // open() reports a failure as a value, so an empty optional means the session loaded.
        ASSERT_EQ(m_session.open(), std::nullopt);
        schedule().now = m_clock.now();
        // Only system 2 is named, which is why its ListSys row carries text after the number.
        schedule().system(2).systemName = QStringLiteral("録画");
        // These seams record which reservation the entry dialog and the overlap check would have
        // received, instead of opening real windows.
        m_seams.editReservation = [this](int system, int slot) { m_edited.emplace_back(system, slot); };
        m_seams.checkOverlap = [this](int system, int slot) { m_checked.emplace_back(system, slot); };
        // Each change notification logs the system on show at that moment. The exchange test uses
        // this to see which side the main list displayed, and in what order.
        QObject::connect(&m_session, &Session::reservationsChanged,
                         [this] { m_shownSystems.push_back(schedule().selectedSystem); });
    }

    Schedule& schedule() { return m_session.schedule(); }

    // A reservation at 21:00-22:00 on 2024-01-08 (a Monday), every weekday unless told.
    Reservation& place(int system, int slot, const QString& comment,
                       std::array<std::int16_t, 7> weekdays = {1, 1, 1, 1, 1, 1, 1})
    {
        // The reference is returned so a caller can adjust one field afterwards, as SkipTest does
        // with endTime and the copy test with running.
        Reservation& r = schedule().at(system, slot);
        r.startTime = TimeCode{20240108210000};
        r.endTime = TimeCode{20240108220000};
        r.weekdays = weekdays;
        // remaining is non-zero. The edit test treats a reservation set back to 0 as an emptied
        // slot.
        r.remaining = 3;
        r.channel = 5;
        r.comment = comment;
        return r;
    }

    // Slots are numbered from 1 to reservationMax inclusive. An empty slot contributes a null
    // QString, which compares equal to the {} entries in the expected lists, four per system here.
    QStringList comments(int system)
    {
        QStringList list;
        for (int slot = 1; slot <= schedule().reservationMax(); ++slot) {
            list.append(schedule().at(system, slot).isEmpty() ? QString() : schedule().at(system, slot).comment);
        }
        return list;
    }

    // OpenEditMenu blocks in the menu's exec until it closes, so each WhenModal must be registered
    // before this is called. It returns the slot to select afterwards, or nullopt.
    void openMenu(int slot) { m_slotToSelect = OpenEditMenu(m_session, m_prompter, slot, m_seams); }

    test::TempDataFolder m_home;
    DataFolder m_folder;
    test::FakeClock m_clock;
    test::ScriptedPrompter m_prompter;
    Session m_session{m_folder, m_clock, m_prompter};
    ListOperationSeams m_seams;
    std::vector<SlotRef> m_edited;
    std::vector<SlotRef> m_checked;
    std::vector<int> m_shownSystems;
    // -1 is neither a slot nor nullopt, so a test can tell an assigned result from none.
    std::optional<int> m_slotToSelect = -1;
};

TEST_F(ListOperationsTest, MenuShowsItsFiveOperationsAndQLeavesIt)
{
    place(0, 1, QStringLiteral("A"));
    QStringList captions;
    WhenModal(QStringLiteral("Editmenu"), [&captions](QWidget* menu) {
        EXPECT_EQ(menu->windowTitle(), QStringLiteral("予約の変更"));
        for (const char* name : {"CoCopyEdit", "CoSkip", "CoEdit", "CoExchange", "CoDelPgm", "CoCancel"}) {
            captions.append(Child<QAbstractButton>(menu, QString::fromLatin1(name))->text());
        }
        // Q closes the menu without any operation, so nothing may change, prompt or be written.
        Press(menu, Qt::Key_Q);
    });
    openMenu(1);
    EXPECT_EQ(captions,
              (QStringList{QStringLiteral("複写編集(C)"), QStringLiteral("スキップ(S)"), QStringLiteral("内容修正(E)"),
                           QStringLiteral("交換(X)"), QStringLiteral("削除(D)"), QStringLiteral("戻る(Q)")}));
    EXPECT_EQ(comments(0), (QStringList{QStringLiteral("A"), {}, {}, {}}));
    EXPECT_TRUE(m_prompter.prompts().empty());
    EXPECT_FALSE(m_home.exists(QStringLiteral("PGM0.DAT")));
}

TEST_F(ListOperationsTest, MenuDoesNotOpenForAnEmptyOrMissingSlot)
{
    place(0, 1, QStringLiteral("A"));
    QStringList opened;
    // Any modal dialog that does appear is logged and rejected, so a wrong opening fails the test
    // instead of hanging it.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&opened] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            opened.append(modal->objectName());
            if (auto* dialog = qobject_cast<QDialog*>(modal)) {
                dialog->reject();
            }
        }
    });
    closer.start(5);
    // Slot 0 and reservationMax + 1 are out of range, and slot 2 is in range but empty, since only
    // slot 1 was placed.
    for (const int slot : {0, 2, schedule().reservationMax() + 1}) {
        openMenu(slot);
    }
    EXPECT_TRUE(opened.isEmpty()) << opened.join(u',').toStdString();
}

TEST_F(ListOperationsTest, DeleteAsksAndOnlyYesRemovesTheRowMovingTheRowsBelowUp)
{
    struct Case
    {
        bool yes;
        QStringList expected;
    };
    // The No case runs first because the fixture is shared. Had Yes run first, its PGM0.DAT would
    // already exist when No checks that nothing was written.
    const std::vector<Case> cases = {
        {false, {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), {}}},
        {true, {QStringLiteral("A"), QStringLiteral("C"), {}, {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.yes ? "Yes" : "No");
        // Re-placing rows 1 to 3 resets the list between cases. The No case leaves A, B, C in
        // place and slot 4 empty.
        place(0, 1, QStringLiteral("A"));
        place(0, 2, QStringLiteral("B"));
        place(0, 3, QStringLiteral("C"));
        // The prompter answers synchronously from its queue, so the answer must be queued before
        // the menu asks.
        m_prompter.queueAnswer(c.yes);
        const std::size_t promptsBefore = m_prompter.prompts().size();
        WhenModal(QStringLiteral("Editmenu"), [](QWidget* menu) { Press(menu, Qt::Key_D); });
        openMenu(2);
        // ASSERT stops the case before back() reads an older prompt.
        ASSERT_EQ(m_prompter.prompts().size(), promptsBefore + 1);
        const auto& question = m_prompter.prompts().back();
        EXPECT_TRUE(question.question);
        EXPECT_EQ(question.title, QStringLiteral("注意！"));
        EXPECT_EQ(question.text, QStringLiteral("削除しますか？"));
        EXPECT_EQ(comments(0), c.expected);
        // Only a deletion reaches the file.
        EXPECT_EQ(m_home.exists(QStringLiteral("PGM0.DAT")), c.yes);
    }
}

TEST_F(ListOperationsTest, EditOpensTheEntryDialogOnTheReservationAndCompactsAfterIt)
{
    place(2, 1, QStringLiteral("A"));
    place(2, 2, QStringLiteral("B"));
    // openMenu's slot is taken in the selected system, so the seam receives system 2, not 0.
    schedule().selectedSystem = 2;
    // This stands in for an entry dialog that cleared slot 1. After it returns, the list closes
    // the gap and B moves from slot 2 to slot 1.
    m_seams.editReservation = [this](int system, int slot) {
        m_edited.emplace_back(system, slot);
        schedule().at(system, 1).remaining = 0; // the entry dialog emptied the first slot
    };
    WhenModal(QStringLiteral("Editmenu"), [](QWidget* menu) { Press(menu, Qt::Key_E); });
    openMenu(1);
    EXPECT_EQ(m_edited, (std::vector<SlotRef>{{2, 1}}));
    EXPECT_EQ(comments(2), (QStringList{QStringLiteral("B"), {}, {}, {}}));
}

// Skip on a reservation ticked Monday and Thursday whose start is Monday 2024-01-08.
class SkipTest : public ListOperationsTest
{
protected:
    void SetUp() override
    {
        ListOperationsTest::SetUp();
        place(0, 1, QStringLiteral("A"));
        // Indices 1 and 4 are ticked, Monday and Thursday. The end is set to the 9th while the
        // start stays on the 8th, which gives the zero-skip test a stray end day to normalise.
        place(0, 2, QStringLiteral("ニュース"), {0, 1, 0, 0, 1, 0, 0}).endTime = TimeCode{20240109220000};
    }
};

TEST_F(SkipTest, ShowsTheLineAndTheBeforeAndAfterRowsAndTwoSkipsMoveToTheNextMonday)
{
    QStringList before;
    QStringList after;
    QString line;
    WhenModal(QStringLiteral("Editmenu"), [&](QWidget* menu) {
        // Registered inside the menu's act, before S is pressed, so this poller is already running
        // when the Skip dialog opens in the nested loop of that key press.
        WhenModal(QStringLiteral("Skip"), [&](QWidget* skip) {
            EXPECT_EQ(skip->windowTitle(), QStringLiteral("スキップ設定"));
            line = LabelText(skip, QStringLiteral("LaSonotaHyouji"));
            EXPECT_EQ(Child<QLineEdit>(skip, QStringLiteral("TeSkip"))->text(), QStringLiteral("0"));
            // A keypad digit is taken like a main-row digit.
            Press(skip, Qt::Key_2, Qt::KeypadModifier);
            EXPECT_EQ(Child<QLineEdit>(skip, QStringLiteral("TeSkip"))->text(), QStringLiteral("2"));
            // Row 1 shows the schedule before the skip and row 2 after it. Each row contributes
            // its date, then seven cells that join the weekday label with the start-day marker
            // label.
            for (int row = 1; row <= 2; ++row) {
                QStringList& shown = row == 1 ? before : after;
                shown.append(LabelText(skip, QStringLiteral("LaDate%1").arg(row)));
                for (int weekday = 1; weekday <= 7; ++weekday) {
                    shown.append(LabelText(skip, QStringLiteral("LaWeek%1_%2").arg(row).arg(weekday)) +
                                 LabelText(skip, QStringLiteral("LaStartDay%1_%2").arg(row).arg(weekday)));
                }
            }
            Press(skip, Qt::Key_T);
        });
        Press(menu, Qt::Key_S);
    });
    openMenu(2);

    EXPECT_EQ(line, QStringLiteral("21:00     22:00       5   3   ニュース"));
    // Unticked days show a dash, ticked days their name, and ▼ marks the start day, Monday, in
    // both rows.
    const QStringList mondayStart = {QStringLiteral("－"), QStringLiteral("月▼"), QStringLiteral("－"),
                                     QStringLiteral("－"), QStringLiteral("木"),  QStringLiteral("－"),
                                     QStringLiteral("－")};
    EXPECT_EQ(before, QStringList{QStringLiteral("24-01-08")} + mondayStart);
    // Skipping two ticked days from Monday the 8th passes the 8th and Thursday the 11th, landing
    // on Monday the 15th with the same 21:00 to 22:00 times.
    EXPECT_EQ(after, QStringList{QStringLiteral("24-01-15")} + mondayStart);

    const Reservation& r = schedule().at(0, 2);
    EXPECT_EQ(r.startTime, TimeCode{20240115210000});
    EXPECT_EQ(r.endTime, TimeCode{20240115220000});
    EXPECT_EQ(r.remaining, 3); // skipping uses up no occurrence
    EXPECT_EQ(r.fireStart, TimeCode{20240115210000});
    // Only the skipped reservation goes through the overlap check, and it stays selected at slot
    // 2.
    EXPECT_EQ(m_checked, (std::vector<SlotRef>{{0, 2}}));
    EXPECT_EQ(m_slotToSelect, 2);
    // The new start must have reached PGM0.DAT, not just the in-memory schedule.
    EXPECT_TRUE(m_home.read(QStringLiteral("PGM0.DAT")).contains("20240115210000"));
}

TEST_F(SkipTest, ZeroWritesTheReservationBackWithOnlyItsEndNormalized)
{
    WhenModal(QStringLiteral("Editmenu"), [](QWidget* menu) {
        WhenModal(QStringLiteral("Skip"), [](QWidget* skip) {
            Press(skip, Qt::Key_3);
            // The field keeps only the last digit typed, so 3 then 0 yields a skip count of 0, and
            // row 2's date stays the 8th.
            Press(skip, Qt::Key_0); // the last digit counts
            EXPECT_EQ(LabelText(skip, QStringLiteral("LaDate2")), QStringLiteral("24-01-08"));
            Press(skip, Qt::Key_T);
        });
        Press(menu, Qt::Key_S);
    });
    openMenu(2);
    const Reservation& r = schedule().at(0, 2);
    EXPECT_EQ(r.startTime, TimeCode{20240108210000});
    EXPECT_EQ(r.endTime, TimeCode{20240108220000}); // the stray end day is put right
    EXPECT_EQ(r.comment, QStringLiteral("ニュース"));
    EXPECT_EQ(r.remaining, 3);
    // Even a zero skip is written back and checked, unlike a cancel.
    EXPECT_EQ(m_checked, (std::vector<SlotRef>{{0, 2}}));
}

TEST_F(SkipTest, CancelLeavesTheReservationAndTheFileAlone)
{
    WhenModal(QStringLiteral("Editmenu"), [](QWidget* menu) {
        WhenModal(QStringLiteral("Skip"), [](QWidget* skip) {
            Press(skip, Qt::Key_2);
            // C cancels after a digit was typed, so the typed count must not be applied.
            Press(skip, Qt::Key_C);
        });
        Press(menu, Qt::Key_S);
    });
    openMenu(2);
    EXPECT_EQ(schedule().at(0, 2).startTime, TimeCode{20240108210000});
    EXPECT_TRUE(m_checked.empty());
    // Cancel gives no slot to select, and nothing is saved.
    EXPECT_EQ(m_slotToSelect, std::nullopt);
    EXPECT_FALSE(m_home.exists(QStringLiteral("PGM0.DAT")));
}

TEST_F(ListOperationsTest, ExchangeIntoAnEmptyRowOfAnotherSystemMovesItToTheFirstFreePosition)
{
    place(0, 1, QStringLiteral("A"));
    place(0, 2, QStringLiteral("B"));
    place(0, 3, QStringLiteral("C"));
    QString title;
    WhenModal(QStringLiteral("Editmenu"), [&](QWidget* menu) {
        WhenModal(QStringLiteral("Exchange"), [&](QWidget* exchange) {
            title = exchange->windowTitle();
            auto* listPgm = Child<QListWidget>(exchange, QStringLiteral("ListPgm"));
            // The list opens on the source system: row index 1 is slot 2, ending in B.
            EXPECT_EQ(listPgm->item(1)->text().right(1), QStringLiteral("B"));
            // Z must not change anything; 1 then switches the list to system 1, whose empty first
            // row shows only its number.
            Press(exchange, Qt::Key_Z); // typed letters are swallowed
            Press(exchange, Qt::Key_1);
            EXPECT_EQ(listPgm->item(0)->text(), QStringLiteral(" 1"));
            // L puts focus on the list at row 0, and two Downs reach row index 2, which is slot 3.
            Press(exchange, Qt::Key_L);
            EXPECT_EQ(listPgm->currentRow(), 0);
            Press(exchange, Qt::Key_Down);
            Press(exchange, Qt::Key_Down);
            Press(exchange, Qt::Key_Return); // row 3 of system 1, empty
        });
        Press(menu, Qt::Key_X);
    });
    openMenu(2);

    EXPECT_EQ(title, QStringLiteral("入れ替える予約を選択して下さい。"));
    // B is not placed at slot 3 but at system 1's first free slot, slot 1, and system 0 closes its
    // gap to A, C.
    EXPECT_EQ(comments(0), (QStringList{QStringLiteral("A"), QStringLiteral("C"), {}, {}}));
    EXPECT_EQ(comments(1), (QStringList{QStringLiteral("B"), {}, {}, {}}));
    EXPECT_EQ(schedule().selectedSystem, 1);
    // The main list showed the source side, then the destination side, and stays there.
    ASSERT_GE(m_shownSystems.size(), 2U);
    EXPECT_EQ(m_shownSystems.front(), 0);
    EXPECT_EQ(m_shownSystems.back(), 1);
    // Nothing came to the source position, so only the moved reservation is checked.
    EXPECT_EQ(m_checked, (std::vector<SlotRef>{{1, 1}}));
    EXPECT_EQ(m_slotToSelect, 1);
    EXPECT_TRUE(m_home.read(QStringLiteral("PGM1.DAT")).contains("\"B\""));
}

// Keypad 2 selects system 2. L and one Down pick slot 2, holding Y, which swaps with A in system 0
// slot 1. Both sides change, so both are checked, source first, and the selection follows to
// system 2 slot 2.
TEST_F(ListOperationsTest, ExchangeWithAFilledRowChecksBothSides)
{
    place(0, 1, QStringLiteral("A"));
    place(2, 1, QStringLiteral("X"));
    place(2, 2, QStringLiteral("Y"));
    WhenModal(QStringLiteral("Editmenu"), [](QWidget* menu) {
        WhenModal(QStringLiteral("Exchange"), [](QWidget* exchange) {
            Press(exchange, Qt::Key_2, Qt::KeypadModifier);
            Press(exchange, Qt::Key_L);
            Press(exchange, Qt::Key_Down);
            Press(exchange, Qt::Key_Enter);
        });
        Press(menu, Qt::Key_X);
    });
    openMenu(1);
    EXPECT_EQ(comments(0), (QStringList{QStringLiteral("Y"), {}, {}, {}}));
    EXPECT_EQ(comments(2), (QStringList{QStringLiteral("X"), QStringLiteral("A"), {}, {}}));
    EXPECT_EQ(m_checked, (std::vector<SlotRef>{{0, 1}, {2, 2}}));
    EXPECT_EQ(m_slotToSelect, 2);
    EXPECT_EQ(schedule().selectedSystem, 2);
}

// No digit is typed, so the list stays on the source system 0. L and one Down pick slot 2, the
// source itself.
TEST_F(ListOperationsTest, ExchangeWithItselfIsRefusedAndChangesNothing)
{
    place(0, 1, QStringLiteral("A"));
    place(0, 2, QStringLiteral("B"));
    WhenModal(QStringLiteral("Editmenu"), [](QWidget* menu) {
        WhenModal(QStringLiteral("Exchange"), [](QWidget* exchange) {
            Press(exchange, Qt::Key_L);
            Press(exchange, Qt::Key_Down);
            Press(exchange, Qt::Key_Return);
        });
        Press(menu, Qt::Key_X);
    });
    openMenu(2);
    ASSERT_EQ(m_prompter.prompts().size(), 1U);
    EXPECT_EQ(m_prompter.prompts()[0].text, QStringLiteral("交換元と交換先が同じです！"));
    EXPECT_EQ(m_prompter.prompts()[0].title, QStringLiteral("注意！"));
    EXPECT_EQ(m_prompter.prompts()[0].icon, Prompter::Icon::Warning);
    EXPECT_EQ(comments(0), (QStringList{QStringLiteral("A"), QStringLiteral("B"), {}, {}}));
    // The refusal warns and writes no file.
    EXPECT_FALSE(m_home.exists(QStringLiteral("PGM0.DAT")));
}

TEST_F(ListOperationsTest, CopyIntoAFullSystemIsRefused)
{
    place(0, 1, QStringLiteral("A"));
    // Every slot of system 1 is filled, so the copy has nowhere to go.
    for (int slot = 1; slot <= schedule().reservationMax(); ++slot) {
        place(1, slot, QStringLiteral("F%1").arg(slot));
    }
    const QStringList full = comments(1);
    WhenModal(QStringLiteral("Editmenu"), [](QWidget* menu) {
        WhenModal(QStringLiteral("Form_CopyEdit"), [](QWidget* copy) {
            EXPECT_EQ(copy->windowTitle(), QStringLiteral("複写編集"));
            Press(copy, Qt::Key_1);
            Press(copy, Qt::Key_T);
        });
        Press(menu, Qt::Key_C);
    });
    openMenu(1);
    ASSERT_EQ(m_prompter.prompts().size(), 1U);
    EXPECT_EQ(m_prompter.prompts()[0].text, QStringLiteral("複写先は予約が満杯です！"));
    EXPECT_EQ(m_prompter.prompts()[0].icon, Prompter::Icon::Warning);
    EXPECT_EQ(comments(1), full);
    EXPECT_EQ(comments(0), (QStringList{QStringLiteral("A"), {}, {}, {}}));
    EXPECT_TRUE(m_edited.empty());
    EXPECT_EQ(m_slotToSelect, std::nullopt);
    // The chosen system is remembered in CopyEdit.DAT even though the copy was refused.
    EXPECT_EQ(m_home.read(QStringLiteral("CopyEdit.DAT")), QByteArray("1\r\n"));
}

TEST_F(ListOperationsTest, CopyGoesFirstInTheChosenSystemIdleAndOpensForEditing)
{
    // The source is marked running. The copy must start idle while the source keeps its flag.
    place(0, 1, QStringLiteral("A")).running = 1;
    place(2, 1, QStringLiteral("X"));
    WhenModal(QStringLiteral("Editmenu"), [](QWidget* menu) {
        WhenModal(QStringLiteral("Form_CopyEdit"), [](QWidget* copy) {
            Press(copy, Qt::Key_2, Qt::KeypadModifier);
            Press(copy, Qt::Key_T);
        });
        Press(menu, Qt::Key_C);
    });
    openMenu(1);
    // The copy takes slot 1 of system 2 and pushes X down to slot 2. System 0 is unchanged.
    EXPECT_EQ(comments(2), (QStringList{QStringLiteral("A"), QStringLiteral("X"), {}, {}}));
    EXPECT_EQ(comments(0), (QStringList{QStringLiteral("A"), {}, {}, {}}));
    EXPECT_EQ(schedule().at(2, 1).startTime, schedule().at(0, 1).startTime);
    EXPECT_EQ(schedule().at(2, 1).running, 0);
    EXPECT_EQ(schedule().at(0, 1).running, 1);
    // The copy, not the source, is opened for editing, and the main list moves to its system.
    EXPECT_EQ(m_edited, (std::vector<SlotRef>{{2, 1}}));
    EXPECT_EQ(schedule().selectedSystem, 2);
    EXPECT_EQ(m_slotToSelect, 1);
    EXPECT_EQ(m_home.read(QStringLiteral("CopyEdit.DAT")), QByteArray("2\r\n"));
}

class CopyEditChoiceTest : public ListOperationsTest
{
protected:
    void SetUp() override
    {
        ListOperationsTest::SetUp();
        place(0, 1, QStringLiteral("A"));
    }
};

TEST_F(CopyEditChoiceTest, StoredIndexAboveTheHighestSystemPreselectsTheHighest)
{
    m_home.write(QStringLiteral("CopyEdit.DAT"), "7\r\n");
    // The dialog is built directly and shown non-modally, so keys can be sent without a nested
    // event loop and results read right after.
    Form_CopyEdit dialog(m_session, m_prompter, 1);
    dialog.show();
    auto* listSys = Child<QListWidget>(&dialog, QStringLiteral("ListSys"));
    // Three systems give three rows, and a stored 7 is clamped to the highest index, 2.
    ASSERT_EQ(listSys->count(), 3);
    EXPECT_EQ(listSys->item(2)->text(), QStringLiteral(" 2  録画"));
    EXPECT_EQ(listSys->currentRow(), 2);
    Press(&dialog, Qt::Key_C);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.copiedToSystem(), std::nullopt);
    // Cancelling still rewrites the stored choice, here as the clamped 2.
    EXPECT_EQ(m_home.read(QStringLiteral("CopyEdit.DAT")), QByteArray("2\r\n"));
}

TEST_F(CopyEditChoiceTest, CommitWithNoSystemSelectedDoesNothingUntilOneIs)
{
    // A missing file, a negative number and a non-number all leave nothing preselected.
    for (const QByteArray& stored : {QByteArray(), QByteArray("-1\r\n"), QByteArray("x\r\n")}) {
        SCOPED_TRACE(stored.toStdString());
        if (!stored.isEmpty()) {
            m_home.write(QStringLiteral("CopyEdit.DAT"), stored);
        }
        Form_CopyEdit dialog(m_session, m_prompter, 1);
        dialog.show();
        auto* listSys = Child<QListWidget>(&dialog, QStringLiteral("ListSys"));
        EXPECT_TRUE(listSys->selectedItems().isEmpty());
        // T with no system selected neither closes the dialog nor copies.
        Press(&dialog, Qt::Key_T);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(comments(0), (QStringList{QStringLiteral("A"), {}, {}, {}}));
        // 9 names no existing system, so the selection stays empty.
        Press(&dialog, Qt::Key_9); // no such system: still nothing selected
        EXPECT_TRUE(listSys->selectedItems().isEmpty());
        Press(&dialog, Qt::Key_C);
        EXPECT_FALSE(dialog.isVisible());
        // With nothing selected, -1 is what gets stored on close.
        EXPECT_EQ(m_home.read(QStringLiteral("CopyEdit.DAT")), QByteArray("-1\r\n"));
    }
    // None of the three stored values produce any message.
    EXPECT_TRUE(m_prompter.prompts().empty());
}

} // namespace
} // namespace quillan
