#pragma once

#include "core/schedule.h"
#include "device/tessaro_simulator.h"
#include "device/unit_protocol.h"
#include "scheduler/history_log.h"
#include "support/fake_clock.h"
#include "support/fake_event_pump.h"
#include "support/scripted_prompter.h"

#include <QByteArray>
#include <QStringList>

#include <span>

#include <gtest/gtest.h>

namespace quillan::test {

// A learned signal of the given length: filler bytes, then the end mark.
inline QByteArray LearnedSignal(int length)
{
    QByteArray signal;
    for (qsizetype i = 0; i < length - kEndMark.size(); ++i) {
        signal.append(static_cast<char>(0x10 + i % 0x30));
    }
    return signal + kEndMark;
}

// Opens the unit's port as start-up does: DTR and RTS on.
inline void OpenAsAtStartUp(TessaroSimulator& unit)
{
    unit.open(TessaroSimulator::kPortNumber);
    unit.setDtr(true);
    unit.setRts(true);
}

// The link on an open port with the simulated unit behind it, the unit in use, and a clock
// that moves only while the link lets events run.
class UnitLinkTest : public ::testing::Test
{
protected:
    UnitLinkTest()
    {
        OpenAsAtStartUp(unit);
        link.setUnitInUse(true);
    }

    void run(std::span<const UnitStep> steps)
    {
        for (const UnitStep& step : steps) {
            ASSERT_TRUE(link.runStep(step));
        }
    }
    void armForTransmitting() { run(ArmingSequence(ArmMode::Transmit)); }

    // The port events from the given index on, as text.
    QStringList traceFrom(qsizetype first) const { return unit.trace().mid(first); }
    qsizetype traceSize() const { return unit.trace().size(); }
    // The history tags written, newest last.
    QStringList historyTags() const
    {
        QStringList tags;
        for (const QString& line : schedule.historyLines) {
            if (!line.isEmpty()) {
                tags.prepend(line.section(u' ', 0, 0));
            }
        }
        return tags;
    }
    int countWrites(const QByteArray& bytes) const
    {
        int count = 0;
        for (const QByteArray& written : unit.writes()) {
            count += written == bytes ? 1 : 0;
        }
        return count;
    }

    FakeClock clock{TimeCode::fromParts(2024, 1, 8, 21, 0, 0)};
    FakeEventPump pump{clock};
    ScriptedPrompter prompter;
    Schedule schedule{1, 4};
    HistoryLog history{schedule};
    TessaroSimulator unit;
    UnitLink link{unit, clock, pump, prompter, history};
};

} // namespace quillan::test
