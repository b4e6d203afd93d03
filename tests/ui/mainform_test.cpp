#include "ui/clock_captions.h"
#include "ui/mainform.h"

#include "core/data_folder.h"
#include "core/schedule.h"
#include "scheduler/macro_runner.h"
#include "session/session.h"
#include "support/fake_clock.h"
#include "support/scripted_prompter.h"
#include "support/temp_data_folder.h"

#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace quillan {
namespace {

class CountingRunner final : public MacroRunner
{
public:
    MacroOutcome run(const MacroRequest&) override
    {
        ++runs;
        return MacroOutcome::Done;
    }
    int runs = 0;
};

class MainformTest : public testing::Test
{
protected:
    MainformTest() : m_folder(m_home.path()), m_clock(TimeCode{20240106205959}) {}

    void SetUp() override
    {
        m_home.write(QStringLiteral("Sys_Max.DAT"), "3\r\n");
        ASSERT_EQ(m_session.open(), std::nullopt);
        Reservation& r = m_session.schedule().at(1, 1);
        r.startTime = TimeCode{20240106210000};
        r.endTime = TimeCode{20240106220000};
        r.weekdays = {1, 1, 1, 1, 1, 1, 1};
        r.remaining = 3;
        r.channel = 5;
        r.comment = QStringLiteral("ニュース");
        m_session.start(m_runner);
        m_form = std::make_unique<Mainform>(m_session);
        m_form->startUp();
    }

    Schedule& schedule() { return m_session.schedule(); }

    QListWidget* list(const char* name) { return m_form->findChild<QListWidget*>(QString::fromLatin1(name)); }

    test::TempDataFolder m_home;
    DataFolder m_folder;
    test::FakeClock m_clock;
    test::ScriptedPrompter m_prompter;
    Session m_session{m_folder, m_clock, m_prompter};
    CountingRunner m_runner;
    std::unique_ptr<Mainform> m_form;
};

TEST_F(MainformTest, DigitKeysSelectExistingSystemsOnly)
{
    QListWidget* listSys = list("ListSys");
    QListWidget* listPgm = list("ListPgm");
    ASSERT_EQ(listSys->count(), 3);
    EXPECT_EQ(listSys->item(2)->text(), QStringLiteral(" 2  システム２"));
    EXPECT_EQ(listPgm->item(0)->text(), QStringLiteral(" 1"));

    QTest::keyClick(m_form.get(), Qt::Key_1);
    EXPECT_EQ(schedule().selectedSystem, 1);
    EXPECT_TRUE(listPgm->item(0)->text().startsWith(QStringLiteral(" 1 24-01-06")));

    QTest::keyClick(listSys, Qt::Key_5); // beyond the last system: nothing happens
    EXPECT_EQ(schedule().selectedSystem, 1);
    QTest::keyClick(listPgm, Qt::Key_2, Qt::KeypadModifier);
    EXPECT_EQ(schedule().selectedSystem, 2);
    EXPECT_EQ(listPgm->item(0)->text(), QStringLiteral(" 1"));
}

TEST_F(MainformTest, TickFiresReservationAndClockShowsTime)
{
    m_clock.set(TimeCode{20240106210000});
    QTRY_COMPARE_WITH_TIMEOUT(m_runner.runs, 1, 3000);
    EXPECT_EQ(schedule().at(1, 1).running, 1);
    QTRY_COMPARE_WITH_TIMEOUT(m_form->findChild<QLabel*>(QStringLiteral("LaTime"))->text(), QStringLiteral("21:00:00"),
                              3000);
    EXPECT_EQ(m_form->findChild<QLabel*>(QStringLiteral("LaDate"))->text(), QStringLiteral("2024-01-06（土）"));
    EXPECT_TRUE(schedule().historyLines[0].startsWith(QStringLiteral("開始 24-01-06 土 21:00   ")));
}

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

TEST(ClockCaptionsTest, TimeDropsLeadingZeroAndDateShowsWeekday)
{
    EXPECT_EQ(TimeCaption(TimeCode{20240106090507}), QStringLiteral("9:05:07"));
    EXPECT_EQ(TimeCaption(TimeCode{20240106000000}), QStringLiteral("0:00:00"));
    EXPECT_EQ(TimeCaption(TimeCode{20240106235959}), QStringLiteral("23:59:59"));
    EXPECT_EQ(DateCaption(TimeCode{20240107120000}), QStringLiteral("2024-01-07（日）"));
}

} // namespace
} // namespace quillan
