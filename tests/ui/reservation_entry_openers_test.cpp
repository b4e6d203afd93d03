/*
 * Tests the functions that open the reservation dialogs on a live Session. The fixture opens the
 * session over a temporary folder, fills slot 1 of system 1 as a Monday reservation, starts the
 * session and selects system 1. The dialogs are modal, so each call blocks. whenShown therefore
 * queues a zero-delay timer beforehand that fires inside the dialog's event loop, checks which
 * dialog is open, records whether the session's timers were running, and types into it. The tests
 * then check each opener's result, the schedule, the saved file, and that the timers run again
 * afterwards.
 */
#include "ui/reservation_entry_openers.h"

#include "core/data_folder.h"
#include "core/schedule.h"
#include "session/session.h"
#include "support/fake_clock.h"
#include "support/idle_macro_runner.h"
#include "support/scripted_prompter.h"
#include "support/temp_data_folder.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace quillan {
namespace {

class EntryOpenerTest : public testing::Test
{
protected:
    EntryOpenerTest() : m_folder(m_home.path()), m_clock(TimeCode{20261213100000}) {}

    void SetUp() override
    {
        ASSERT_EQ(m_session.open(), std::nullopt);
        Reservation& mondays = m_session.schedule().at(1, 1);
        mondays.weekdays[1] = 1;
        mondays.startTime = TimeCode{20261214210000};
        mondays.endTime = TimeCode{20261214220000};
        mondays.remaining = 3;
        mondays.comment = QStringLiteral("news");
        m_session.start(m_runner);
        m_session.schedule().selectedSystem = 1;
    }

    // Acts on the modal dialog once it is shown, as the user would, and notes what it saw.
    void whenShown(const char* name, std::function<void(QDialog&)> act)
    {
        // Must be queued before the blocking opener call. The zero delay makes it fire once the
        // modal dialog's event loop is running.
        QTimer::singleShot(0, [this, name, act] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr || dialog->objectName() != QString::fromLatin1(name)) {
                ADD_FAILURE() << "expected " << name << " to be open";
                if (dialog != nullptr) {
                    // Closing an unexpected dialog lets the blocking opener return, so the test
                    // fails rather than waiting forever.
                    dialog->reject();
                }
                return;
            }
            timersRanWhileOpen = m_session.timersRunning();
            QApplication::setActiveWindow(dialog);
            act(*dialog);
        });
    }

    // To the field with the focus, as the user types.
    static void press(QDialog& dialog, Qt::Key key) { QTest::keyClick(dialog.focusWidget(), key); }

    test::TempDataFolder m_home;
    DataFolder m_folder;
    test::FakeClock m_clock;
    test::ScriptedPrompter m_prompter;
    Session m_session{m_folder, m_clock, m_prompter};
    test::IdleMacroRunner m_runner;
    // Starts true, so the false check passes only if the dialog really opened and saw the timers
    // stopped.
    bool timersRanWhileOpen = true;
};

TEST_F(EntryOpenerTest, EditorChangesTheSlotSavesAndPausesTheSchedulerWhileOpen)
{
    int selectedRow = -1;
    whenShown("YoyakuEd", [](QDialog& dialog) {
        dialog.findChild<QLineEdit*>(QStringLiteral("TeCh"))->setFocus();
        // The typed "042" in the channel field becomes channel 42, which the saved file then holds
        // as ",42,".
        QTest::keyClicks(dialog.focusWidget(), QStringLiteral("042"));
        press(dialog, Qt::Key_T);
    });

    // The second seam receives the list row to select. Slot 1 is row 0.
    EXPECT_TRUE(OpenReservationEditor(m_session, m_prompter, 1, 1,
                                      EntryOpenerSeams{{}, [&selectedRow](int row) { selectedRow = row; }}));

    EXPECT_FALSE(timersRanWhileOpen);
    EXPECT_TRUE(m_session.timersRunning());
    EXPECT_EQ(m_session.schedule().at(1, 1).channel, 42);
    EXPECT_EQ(selectedRow, 0);
    EXPECT_TRUE(m_home.read(QStringLiteral("PGM1.DAT")).contains(",42,"));
}

TEST_F(EntryOpenerTest, NewReservationCancelledByKeyChangesNothing)
{
    const Reservation before = m_session.schedule().at(1, 1);
    whenShown("YoyakuNen", [](QDialog& dialog) { press(dialog, Qt::Key_C); });

    // true opens the detailed new-reservation dialog and false the day-only one, as
    // NewByDayOpensTheShortDialog shows. C cancels, and the call returns false.
    EXPECT_FALSE(OpenNewReservation(m_session, m_prompter, true, {}));

    EXPECT_EQ(m_session.schedule().at(1, 1), before);
    EXPECT_TRUE(m_session.schedule().at(1, 2).isEmpty());
}

TEST_F(EntryOpenerTest, NewByDayOpensTheShortDialog)
{
    whenShown("YoyakuNw", [](QDialog& dialog) {
        dialog.findChild<QLineEdit*>(QStringLiteral("TeCount"))->setFocus();
        QTest::keyClicks(dialog.focusWidget(), QStringLiteral("1"));
        press(dialog, Qt::Key_T);
    });

    EXPECT_TRUE(OpenNewReservation(m_session, m_prompter, false, {}));

    EXPECT_TRUE(m_prompter.prompts().empty());
    // With only the count typed, the start defaults to 00:00 today. The new entry takes slot 1 and
    // pushes the Monday reservation down to slot 2.
    EXPECT_EQ(m_session.schedule().at(1, 1).startTime, TimeCode{20261213000000});
    EXPECT_EQ(m_session.schedule().at(1, 1).remaining, 1);
    EXPECT_EQ(m_session.schedule().at(1, 2).comment, QStringLiteral("news"));
}

TEST_F(EntryOpenerTest, EditorRefusesAnEmptySlotWithoutOpening)
{
    // An empty slot and system 7, which the schedule lacks, both give false without a dialog being
    // waited for.
    EXPECT_FALSE(OpenReservationEditor(m_session, m_prompter, 1, 2, {}));
    EXPECT_FALSE(OpenReservationEditor(m_session, m_prompter, 7, 1, {}));
}

} // namespace
} // namespace quillan
