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
    logged.open(1);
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

// Whatever the program gets wrong shows up in protocolFaults, and a damaged signal is answered "E".
TEST(TessaroSimulatorTest, NotesWhereTheProgramBreaksTheProtocol)
{
    struct Action
    {
        bool rts;
        QByteArray bytes;
    };
    const QByteArray wakeAndArm("\x01\x72\x51", 3);
    struct Case
    {
        std::vector<Action> actions;
        QString fault;
        QByteArray reply;
    };
    const Case cases[] = {
        {{{false, QByteArray("\x72")}}, QStringLiteral("unexpected command 72"), {}},
        {{{false, wakeAndArm}, {true, LearnedSignal(65)}}, QStringLiteral("block of 65 bytes"), "E"},
        {{{false, wakeAndArm}, {true, LearnedSignal(40).left(10)}, {false, QByteArray("\x51")}},
         QStringLiteral("signal cut short after 10 bytes"),
         {}},
        {{{false, QByteArray("\x01")}, {true, LearnedSignal(5)}},
         QStringLiteral("data while not armed: 10 11 00 40 00"),
         {}},
    };
    for (const Case& c : cases) {
        TessaroSimulator unit;
        unit.setWakeDelay(0);
        unit.open(1);
        for (const Action& action : c.actions) {
            unit.setRts(action.rts);
            unit.write(action.bytes);
        }
        EXPECT_EQ(unit.protocolFaults(), QStringList{c.fault});
        EXPECT_EQ(unit.readAll(), c.reply) << c.fault.toStdString();
        EXPECT_TRUE(unit.transmitted().empty());
    }
}

TEST(TessaroSimulatorTest, PortErrorsCarryTheirNumbers)
{
    TessaroSimulator unit;
    EXPECT_FALSE(unit.write("x"));
    EXPECT_EQ(unit.lastError(), serial_error::kPortNotOpen);
    EXPECT_FALSE(unit.open(0));
    EXPECT_EQ(unit.lastError(), serial_error::kPortNotFound);
    EXPECT_TRUE(unit.open(3));
    EXPECT_EQ(unit.lastError(), serial_error::kNone);
    EXPECT_FALSE(unit.open(3));
    EXPECT_EQ(unit.lastError(), serial_error::kPortAlreadyOpen);

    unit.setRefuseDataRate(true);
    EXPECT_TRUE(unit.setSettings(QStringLiteral("9600,n,8,1")));
    for (const QString& refused : {QStringLiteral("38400,n,8,1"), QStringLiteral("9600,q,8,1")}) {
        EXPECT_FALSE(unit.setSettings(refused));
        EXPECT_EQ(unit.lastError(), serial_error::kInvalidSetting);
        EXPECT_EQ(unit.settings(), QStringLiteral("9600,n,8,1"));
    }
}

} // namespace
} // namespace quillan::test
