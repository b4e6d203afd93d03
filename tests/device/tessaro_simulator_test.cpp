#include "unit_link_fixture.h"

#include <QFile>
#include <QTemporaryDir>

namespace quillan::test {
namespace {

TEST_F(UnitLinkTest, SimulatorLogsEveryTransmittedSignalToItsFile)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString logPath = folder.filePath(QStringLiteral("unit.log"));
    TessaroSimulator logged(logPath);
    OpenAsAtStartUp(logged);
    UnitLink loggedLink(logged, clock, pump, prompter, history);
    loggedLink.setUnitInUse(true);
    for (const UnitStep& step : ArmingSequence(ArmMode::Transmit)) {
        loggedLink.runStep(step);
    }

    loggedLink.sendInitialisationBlock();
    logged.scriptReplies(1, "V"); // not sent: no line
    loggedLink.SendLearnedSignal(LearnedSignal(5));
    loggedLink.setRts(false);
    loggedLink.SendCommandByte(unit_command::kPreset);
    loggedLink.setRts(true);
    loggedLink.SendPresetCode(72, 35);

    QFile log(logPath);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(log.readAll(), QByteArrayLiteral("learned 4 0C 00 40 00\npreset 72 18\n"));
    ASSERT_EQ(logged.transmitted().size(), 2u);
}

// What a test does to the unit's port, one write or one look at the output buffer at a time.
struct PortAction
{
    enum class Kind
    {
        Command, // RTS off, then the bytes at `rate`
        Data,    // RTS on, then the bytes at `rate`
        Drain    // looks at the output buffer until it is empty
    };
    Kind kind;
    QByteArray bytes;
    int rate = 0;
};

PortAction Command(const QByteArray& bytes, int rate = 9600)
{
    return {PortAction::Kind::Command, bytes, rate};
}
PortAction Data(const QByteArray& bytes, int rate = 38400)
{
    return {PortAction::Kind::Data, bytes, rate};
}
const PortAction kDrain{PortAction::Kind::Drain, {}};

void Perform(TessaroSimulator& unit, const std::vector<PortAction>& actions)
{
    for (const PortAction& action : actions) {
        if (action.kind == PortAction::Kind::Drain) {
            while (unit.outBufferCount() > 0) {
            }
            continue;
        }
        // Lines and rate change only where they must, as the program's sequences do.
        if (const bool data = action.kind == PortAction::Kind::Data; unit.rts() != data) {
            unit.setRts(data);
        }
        if (const QString settings = QStringLiteral("%1,n,8,1").arg(action.rate); unit.settings() != settings) {
            unit.setSettings(settings);
        }
        unit.write(action.bytes);
    }
}

// Whatever the program gets wrong shows up in protocolFaults, and a damaged signal is answered "E".
TEST(TessaroSimulatorTest, NotesWhereTheProgramBreaksTheProtocol)
{
    const PortAction wakeAndArm = Command(QByteArray("\x01\x72\x51", 3));
    const QByteArray preset("\x48\x12", 2);
    struct Case
    {
        std::vector<PortAction> actions;
        QString fault;
        QByteArray reply;
        bool dtr = true;
    };
    const Case cases[] = {
        {{Command("\x72")}, QStringLiteral("unexpected command 72"), {}},
        {{wakeAndArm, Data(LearnedSignal(65)), kDrain}, QStringLiteral("block of 65 bytes"), "E"},
        {{wakeAndArm, Data(LearnedSignal(40).left(10)), kDrain, Command("\x51")},
         QStringLiteral("signal cut short after 10 bytes"),
         {}},
        {{Command("\x01"), Data(LearnedSignal(5)), kDrain}, QStringLiteral("data while not armed: 10 11 00 40 00"), {}},
        // A learned signal ends the announcement: the next needs its own Q, a preset code its 1.
        {{wakeAndArm, Data(LearnedSignal(4)), kDrain, Data(preset), kDrain},
         QStringLiteral("data that no Q or 1 announced: 48 12"),
         "P"},
        {{wakeAndArm, Command("\x31", 38400), Data(preset), kDrain}, QStringLiteral("command 31 at 38400 bit/s"), {}},
        {{wakeAndArm, Command("\x31"), Data(preset, 9600), kDrain}, QStringLiteral("data at 9600 bit/s"), "F"},
        {{wakeAndArm, Data(LearnedSignal(64).left(32)), Data(LearnedSignal(64).mid(32)), kDrain},
         QStringLiteral("data written before the previous data left the port"),
         "E"},
        {{wakeAndArm, Data(LearnedSignal(5)), Command("\x51")},
         QStringLiteral("RTS changed before the data left the port"),
         "P"},
        {{Command("\x01\x40")}, QStringLiteral("answered while DTR was off"), "OK", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault.toStdString());
        TessaroSimulator unit;
        unit.setWakeDelay(0);
        unit.open(TessaroSimulator::kPortNumber);
        unit.setDtr(c.dtr);
        Perform(unit, c.actions);
        EXPECT_EQ(unit.protocolFaults(), QStringList{c.fault});
        EXPECT_EQ(unit.readAll(), c.reply);
    }
}

// The unit reads written data only once the port's output buffer has drained.
TEST(TessaroSimulatorTest, DataReachesTheUnitOnlyOnceTheOutputHasDrained)
{
    TessaroSimulator unit;
    unit.setWakeDelay(0);
    unit.setDrainLooks(2);
    unit.open(TessaroSimulator::kPortNumber);
    unit.setDtr(true);
    Perform(unit, {Command(QByteArray("\x01\x72\x51", 3)), Data(LearnedSignal(6))});
    EXPECT_EQ(unit.outBufferCount(), 6);
    EXPECT_EQ(unit.outBufferCount(), 6);
    EXPECT_TRUE(unit.readAll().isEmpty());
    EXPECT_EQ(unit.outBufferCount(), 0);
    EXPECT_EQ(unit.readAll(), QByteArrayLiteral("P"));
    EXPECT_TRUE(unit.protocolFaults().isEmpty());

    // Discarded output never reaches the unit.
    Perform(unit, {Command("\x51"), Data(LearnedSignal(6))});
    unit.discardOutput();
    EXPECT_EQ(unit.outBufferCount(), 0);
    EXPECT_TRUE(unit.readAll().isEmpty());
    EXPECT_EQ(unit.transmitted().size(), 1u);
}

TEST(TessaroSimulatorTest, RecordsStayBoundedOnALongRun)
{
    TessaroSimulator unit;
    unit.setWakeDelay(0);
    unit.setBlockBusyLooks(0);
    unit.open(TessaroSimulator::kPortNumber);
    unit.setDtr(true);
    const std::size_t kept = TessaroSimulator::kKeptRecords;
    Perform(unit, {Command(QByteArray("\x01\x72", 2))});
    for (std::size_t n = 0; n < 2 * kept + 5; ++n) {
        // A signal, then a byte no Q announced: a fault.
        Perform(unit, {Command("\x51"), Data(LearnedSignal(4)), kDrain, Data("\x01"), kDrain});
    }
    for (const std::size_t size :
         {unit.events().size(), unit.transmitted().size(), static_cast<std::size_t>(unit.protocolFaults().size())}) {
        EXPECT_GE(size, kept);
        EXPECT_LT(size, 2 * kept);
    }
    // The newest entries are the ones kept.
    EXPECT_EQ(unit.trace().back(), QStringLiteral("write 01"));
    EXPECT_EQ(unit.transmitted().back().bytes, LearnedSignal(4));
    EXPECT_EQ(unit.protocolFaults().back(), QStringLiteral("data that no Q or 1 announced: 01"));
}

TEST(TessaroSimulatorTest, RefusedDataRateKeepsTheCommandRate)
{
    TessaroSimulator unit;
    unit.open(TessaroSimulator::kPortNumber);
    unit.setRefuseDataRate(true);
    EXPECT_TRUE(unit.setSettings(QStringLiteral("9600,n,8,1")));
    EXPECT_FALSE(unit.setSettings(QStringLiteral("38400,n,8,1")));
    EXPECT_EQ(unit.lastError(), serial_error::kInvalidSetting);
    EXPECT_EQ(unit.settings(), QStringLiteral("9600,n,8,1"));
}

} // namespace
} // namespace quillan::test
