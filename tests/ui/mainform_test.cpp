/*
 * Tests the main window against a real Session over a temporary data folder, with a fake clock, a
 * scripted prompter and an idle macro runner. MainformTest writes a system-count file, opens the
 * session, fills slot 1 of system 1, starts the session and only then builds and starts the form.
 * The tests drive the form with key and mouse clicks on named child widgets, and replace the
 * form's dialog openers with lambdas that count or record calls. They then check schedule state,
 * prompts and the files written on close. A second fixture starts the form from whatever the
 * folder holds, and two plain tests cover the window placement arithmetic and the clock captions.
 */
#include "ui/clock_captions.h"
#include "ui/mainform.h"

#include "core/data_folder.h"
#include "core/schedule.h"
#include "core/schedule_files.h"
#include "session/session.h"
#include "support/fake_clock.h"
#include "support/idle_macro_runner.h"
#include "support/scripted_prompter.h"
#include "support/temp_data_folder.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

namespace quillan {
namespace {

class MainformTest : public testing::Test
{
protected:
    // m_home is declared first, so its path exists before m_folder is built from it. The clock
    // stands one second before reservation 1 starts.
    MainformTest() : m_folder(m_home.path()), m_clock(TimeCode{20240106205959}) {}

    void SetUp() override
    {
        // A count of 3 gives systems 0 to 2, as the three list rows show. Without the file there
        // are two, as NoFilesGiveTwoSystems checks.
        m_home.write(QStringLiteral("Sys_Max.DAT"), "3\r\n");
        // open reports an error through the optional, so nullopt means the folder loaded.
        ASSERT_EQ(m_session.open(), std::nullopt);
        Reservation& r = m_session.schedule().at(1, 1);
        r.startTime = TimeCode{20240106210000};
        r.endTime = TimeCode{20240106220000};
        // All seven weekday flags are set, so the reservation matches whatever weekday the clock
        // is on.
        r.weekdays = {1, 1, 1, 1, 1, 1, 1};
        r.remaining = 3;
        r.channel = 5;
        r.comment = QStringLiteral("ニュース");
        m_session.start(m_runner);
        m_form = std::make_unique<Mainform>(m_session, m_prompter);
        m_form->startUp();
    }

    Schedule& schedule() { return m_session.schedule(); }

    QListWidget* list(const char* name) { return m_form->findChild<QListWidget*>(QString::fromLatin1(name)); }

    test::TempDataFolder m_home;
    DataFolder m_folder;
    test::FakeClock m_clock;
    test::ScriptedPrompter m_prompter;
    // Declared after the folder, clock and prompter it is built from, since members are
    // constructed in declaration order.
    Session m_session{m_folder, m_clock, m_prompter};
    test::IdleMacroRunner m_runner;
    std::unique_ptr<Mainform> m_form;
};

TEST_F(MainformTest, DigitKeysSelectExistingSystemsOnly)
{
    QListWidget* listSys = list("ListSys");
    QListWidget* listPgm = list("ListPgm");
    ASSERT_EQ(listSys->count(), 3);
    EXPECT_EQ(listSys->item(2)->text(), QStringLiteral(" 2  システム２"));
    // No system is chosen yet, so the program list shows only the slot number.
    EXPECT_EQ(listPgm->item(0)->text(), QStringLiteral(" 1"));

    QTest::keyClick(m_form.get(), Qt::Key_1);
    EXPECT_EQ(schedule().selectedSystem, 1);
    EXPECT_TRUE(listPgm->item(0)->text().startsWith(QStringLiteral(" 1 24-01-06")));

    // With systems 0 to 2, the digit 5 names no system and the selection stays at 1.
    QTest::keyClick(listSys, Qt::Key_5); // beyond the last system: nothing happens
    EXPECT_EQ(schedule().selectedSystem, 1);
    // Digits work from any child list, keypad digits included. System 2 has no reservations, so
    // row 1 goes back to the bare number.
    QTest::keyClick(listPgm, Qt::Key_2, Qt::KeypadModifier);
    EXPECT_EQ(schedule().selectedSystem, 2);
    EXPECT_EQ(listPgm->item(0)->text(), QStringLiteral(" 1"));
}

TEST_F(MainformTest, TickFiresReservationAndClockShowsTime)
{
    // Moving the clock to the start time lets the form's own tick run the macro. QTRY polls for up
    // to three seconds, because the tick comes from a timer.
    m_clock.set(TimeCode{20240106210000});
    QTRY_COMPARE_WITH_TIMEOUT(m_runner.runs, 1, 3000);
    EXPECT_EQ(schedule().at(1, 1).running, 1);
    QTRY_COMPARE_WITH_TIMEOUT(m_form->findChild<QLabel*>(QStringLiteral("LaTime"))->text(), QStringLiteral("21:00:00"),
                              3000);
    EXPECT_EQ(m_form->findChild<QLabel*>(QStringLiteral("LaDate"))->text(), QStringLiteral("2024-01-06（土）"));
    EXPECT_TRUE(schedule().historyLines[0].startsWith(QStringLiteral("開始 24-01-06 土 21:00   ")));
}

// On close the form writes the per-system schedule files, the quoted history lines, the window
// state (0 when not minimised) and the window position.
TEST_F(MainformTest, ClosingSavesScheduleHistoryAndWindowFiles)
{
    schedule().historyLines[0] = QStringLiteral("line");
    m_form->close();
    EXPECT_TRUE(m_home.exists(QStringLiteral("PGM0.DAT")));
    EXPECT_TRUE(m_home.exists(QStringLiteral("PGM2.DAT")));
    EXPECT_TRUE(m_home.read(QStringLiteral("RIREKI.DAT")).startsWith("\"line\"\r\n"));
    EXPECT_EQ(m_home.read(QStringLiteral("Wind_Sta.DAT")), QByteArray("0\r\n"));
    EXPECT_TRUE(m_home.exists(QStringLiteral("Wind_Pos.DAT")));
}

TEST_F(MainformTest, FullTableIsRefusedBeforeTheEntryDialogOpens)
{
    int opened = 0;
    m_form->setDialogOpener(Mainform::Button::New, [&opened] { ++opened; });
    EXPECT_TRUE(m_form->findChild<QPushButton*>(QStringLiteral("CoNew"))->isEnabled());
    EXPECT_FALSE(m_form->findChild<QPushButton*>(QStringLiteral("CoNenyoyaku"))->isEnabled());

    QTest::keyClick(m_form.get(), Qt::Key_1);
    QTest::keyClick(m_form.get(), Qt::Key_N);
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(m_prompter.prompts().empty());

    // Every slot of system 1 is given a remaining count and all weekdays, so the table counts as
    // full and N warns instead of opening the dialog.
    for (int slot = 1; slot <= schedule().reservationMax(); ++slot) {
        schedule().at(1, slot).remaining = 1;
        schedule().at(1, slot).weekdays.fill(1);
    }
    QTest::keyClick(m_form.get(), Qt::Key_N);
    EXPECT_EQ(opened, 1);
    ASSERT_EQ(m_prompter.prompts().size(), 1u);
    EXPECT_EQ(m_prompter.prompts()[0].title, QStringLiteral("注意！"));
    EXPECT_EQ(m_prompter.prompts()[0].text, QStringLiteral("予約が満杯です！"));
    // A key whose button has no dialog yet does nothing.
    QTest::keyClick(m_form.get(), Qt::Key_Y);
    EXPECT_EQ(m_prompter.prompts().size(), 1u);
}

TEST_F(MainformTest, HistoryAndSettingsHideTheWindowWhileOpen)
{
    bool visibleWhileOpen = true;
    // The opener records whether the form was visible while it ran. The form must hide before it
    // and show again after it.
    m_form->setDialogOpener(Mainform::Button::History, [&] { visibleWhileOpen = m_form->isVisible(); });
    QTest::keyClick(m_form.get(), Qt::Key_R);
    EXPECT_FALSE(visibleWhileOpen);
    EXPECT_TRUE(m_form->isVisible());
}

TEST_F(MainformTest, EditMenuOpensOnFilledRowsOnly)
{
    std::vector<int> slots;
    m_form->setEditMenuOpener([&slots](int slot) { slots.push_back(slot); });
    QListWidget* listPgm = list("ListPgm");
    QTest::keyClick(m_form.get(), Qt::Key_1);
    // L puts the focus in the program list at row 0. Row 0 holds slot 1 and row 1 is empty, so
    // only slot 1 reaches the edit menu.
    QTest::keyClick(m_form.get(), Qt::Key_L);
    ASSERT_EQ(listPgm->currentRow(), 0);
    QTest::keyClick(listPgm, Qt::Key_Return);
    listPgm->setCurrentRow(1);
    QTest::keyClick(listPgm, Qt::Key_Return);
    EXPECT_EQ(slots, (std::vector<int>{1}));
}

TEST_F(MainformTest, HeaderClicksFocusTheirLists)
{
    // Focus is reported only for an active window, so the test activates the form and waits before
    // clicking.
    QApplication::setActiveWindow(m_form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_form.get()));
    QListWidget* listPgm = list("ListPgm");
    QTest::mouseClick(m_form->findChild<QLabel*>(QStringLiteral("Label1")), Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), listPgm);
    EXPECT_EQ(listPgm->currentRow(), 0);
    QTest::mouseClick(m_form->findChild<QLabel*>(QStringLiteral("Label2")), Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), list("ListSys"));
}

// The window as a fresh start shows it, from whatever the data folder holds.
class MainformStartTest : public testing::Test
{
protected:
    // Each call builds a fresh Session and form from the folder's current files. This lets a test
    // close one form and start another that reads what the first one saved.
    std::unique_ptr<Mainform> start()
    {
        m_session = std::make_unique<Session>(m_folder, m_clock, m_prompter);
        EXPECT_EQ(m_session->open(), std::nullopt);
        m_session->start(m_runner);
        auto form = std::make_unique<Mainform>(*m_session, m_prompter);
        form->startUp();
        return form;
    }

    test::TempDataFolder m_home;
    DataFolder m_folder{m_home.path()};
    test::FakeClock m_clock{TimeCode{20240106205959}};
    test::ScriptedPrompter m_prompter;
    test::IdleMacroRunner m_runner;
    std::unique_ptr<Session> m_session;
};

TEST_F(MainformStartTest, NoFilesGiveTwoSystems)
{
    const std::unique_ptr<Mainform> form = start();
    QListWidget* listSys = form->findChild<QListWidget*>(QStringLiteral("ListSys"));
    ASSERT_EQ(listSys->count(), 2);
    EXPECT_EQ(listSys->item(0)->text(), QStringLiteral(" 0  システム０"));
    EXPECT_EQ(listSys->item(1)->text(), QStringLiteral(" 1  システム１"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Zevantor"));
}

TEST(MainWindowPositionTest, CentredOrSavedAndAlwaysOnTheScreen)
{
    struct Case
    {
        std::optional<std::int32_t> left;
        std::optional<std::int32_t> top;
        QSize window;
        QPoint expected;
    };
    const QSize screen(1280, 800);
    const Case cases[] = {
        {std::nullopt, std::nullopt, QSize(900, 500), QPoint(190, 150)}, // centred
        {-3000, -15, QSize(900, 500), QPoint(0, 0)},                     // negative edges become 0
        {999999, 4500, QSize(900, 500), QPoint(380, 300)},               // pulled back onto the screen
        {1500, 1500, QSize(900, 500), QPoint(100, 100)},                 // 15 twips a pixel
        {std::nullopt, std::nullopt, QSize(1400, 500), QPoint(0, 150)},  // wider than the screen
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MainWindowPosition(WindowPosition{c.left, c.top}, c.window, screen, 15), c.expected)
            << c.left.value_or(-1) << "," << c.top.value_or(-1);
    }
}

// A minimised window is saved as state 1 on close, and the next start restores it minimised.
TEST_F(MainformStartTest, ClosedMinimisedStartsMinimised)
{
    {
        const std::unique_ptr<Mainform> form = start();
        form->showMinimized();
        // Without a notification area the window stays minimised rather than hidden.
        QTRY_VERIFY(form->isMinimized());
        EXPECT_TRUE(form->isVisible());
        form->close();
    }
    EXPECT_EQ(m_home.read(QStringLiteral("Wind_Sta.DAT")), QByteArray("1\r\n"));
    const std::unique_ptr<Mainform> form = start();
    EXPECT_TRUE(form->isMinimized());
}

TEST(ClockCaptionsTest, TimeDropsLeadingZeroAndDateShowsWeekday)
{
    EXPECT_EQ(TimeCaption(TimeCode{20240106090507}), QStringLiteral("9:05:07"));
    EXPECT_EQ(TimeCaption(TimeCode{20240106000000}), QStringLiteral("0:00:00"));
    EXPECT_EQ(TimeCaption(TimeCode{20240106235959}), QStringLiteral("23:59:59"));
    EXPECT_EQ(DateCaption(TimeCode{20240107120000}), QStringLiteral("2024-01-07（日）"));
}

} // namespace
} // namespace quillan
