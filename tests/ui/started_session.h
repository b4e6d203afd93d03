#pragma once

#include "core/data_folder.h"
#include "session/session.h"
#include "support/fake_clock.h"
#include "support/idle_macro_runner.h"
#include "support/scripted_prompter.h"
#include "support/temp_data_folder.h"

#include <gtest/gtest.h>

namespace quillan::test {

// A session started on an empty data folder of three systems, with a clock that stands still
// and a prompter that answers from a script; the dialogs under test work on it.
class StartedSession
{
public:
    explicit StartedSession(TimeCode now) : clock(now)
    {
        home.write(QStringLiteral("Sys_Max.DAT"), "3\r\n");
        EXPECT_EQ(session.open(), std::nullopt);
        session.start(runner);
    }

    Schedule& schedule() { return session.schedule(); }

    TempDataFolder home;
    DataFolder folder{home.path()};
    FakeClock clock;
    ScriptedPrompter prompter;
    IdleMacroRunner runner; // outlives the session that runs it
    Session session{folder, clock, prompter};
};

} // namespace quillan::test
