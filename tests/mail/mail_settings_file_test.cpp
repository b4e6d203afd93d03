/*
 * Checks LoadMailSettings and SaveMailSettings on Mail.DAT in a temporary data folder. The file
 * has twelve CRLF lines in a fixed order, with texts in double quotes and numbers bare. Loading
 * falls back line by line: a missing file gives empty texts, mail off, a one-hour interval and a
 * 00 to 23 window, and a damaged line loses only its own value. Saving writes the same layout,
 * turns a double quote into its full-width form, and leaves the file readable and writable by its
 * owner only.
 */
#include "mail/mail_settings_file.h"

#include "mail/mail_settings.h"

#include "core/data_folder.h"
#include "support/temp_data_folder.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace quillan {
namespace {

using test::TempDataFolder;

const QString kMailFile = QStringLiteral("Mail.DAT");

// The twelve lines of a Mail.DAT with the given interval and hours; every other value is fixed.
QByteArray MailFile(const QByteArray& interval, const QByteArray& firstHour, const QByteArray& lastHour)
{
    // In order: POP3 server, SMTP server, user, password, mail address, reservation password,
    // forward address, enabled flag, interval in minutes, first hour, last hour,
    // skip-while-recording flag.
    return QByteArray("\"pop.test\"\r\n\"smtp.test\"\r\n\"taro\"\r\n\"hunter2\"\r\n\"timer@example.test\"\r\n"
                      "\"yoyaku\"\r\n\"me@example.test\"\r\n1\r\n") +
           interval + "\r\n" + firstHour + "\r\n" + lastHour + "\r\n1\r\n";
}

TEST(MailSettingsFileTest, AMissingFileLeavesEmptyTextsAndTheDefaults)
{
    TempDataFolder temp;
    const MailSettings settings = LoadMailSettings(DataFolder(temp.path()));
    EXPECT_TRUE(settings.pop3Server.isEmpty());
    EXPECT_TRUE(settings.mailPassword.isEmpty());
    EXPECT_TRUE(settings.forwardAddress.isEmpty());
    EXPECT_EQ(settings.mailEnabled, 0);
    EXPECT_EQ(settings.skipWhileRecording, 0);
    EXPECT_EQ(settings.mailIntervalSeconds, 3600);
    EXPECT_EQ(settings.checkStartHour, QStringLiteral("00"));
    EXPECT_EQ(settings.checkEndHour, QStringLiteral("23"));
}

TEST(MailSettingsFileTest, ReadsEveryLineInOrder)
{
    TempDataFolder temp;
    temp.write(kMailFile, MailFile("5", "\"22\"", "\"06\""));
    const MailSettings settings = LoadMailSettings(DataFolder(temp.path()));
    EXPECT_EQ(settings.pop3Server, QStringLiteral("pop.test"));
    EXPECT_EQ(settings.smtpServer, QStringLiteral("smtp.test"));
    EXPECT_EQ(settings.mailUserId, QStringLiteral("taro"));
    EXPECT_EQ(settings.mailPassword, QStringLiteral("hunter2"));
    EXPECT_EQ(settings.mailAddress, QStringLiteral("timer@example.test"));
    EXPECT_EQ(settings.reservationPassword, QStringLiteral("yoyaku"));
    EXPECT_EQ(settings.forwardAddress, QStringLiteral("me@example.test"));
    EXPECT_EQ(settings.mailEnabled, 1);
    EXPECT_EQ(settings.mailIntervalSeconds, 300);
    EXPECT_EQ(settings.checkStartHour, QStringLiteral("22"));
    EXPECT_EQ(settings.checkEndHour, QStringLiteral("06"));
    EXPECT_EQ(settings.skipWhileRecording, 1);
}

TEST(MailSettingsFileTest, AnIntervalOutsideOneTo999MinutesBecomesAnHour)
{
    struct Case
    {
        QByteArray stored;
        int seconds;
    };
    // The interval is stored in minutes and loaded in seconds, so "30" gives 1800. A value outside
    // 1 to 999, a quoted number, a non-number or "99999999999" all give 3600.
    const Case kCases[] = {
        {"1", 60},    {"999", 59940},  {"1000", 3600}, {"1500", 3600}, {"0", 3600},
        {"-5", 3600}, {"\"5\"", 3600}, {"abc", 3600},  {"30", 1800},   {"99999999999", 3600},
    };
    for (const Case& c : kCases) {
        TempDataFolder temp;
        temp.write(kMailFile, MailFile(c.stored, "\"08\"", "\"20\""));
        EXPECT_EQ(LoadMailSettings(DataFolder(temp.path())).mailIntervalSeconds, c.seconds) << c.stored.constData();
    }
}

TEST(MailSettingsFileTest, AnHourOutsideTheDayBecomesTheWindowsEdge)
{
    struct Case
    {
        QByteArray stored;
        const char* first;
        const char* last;
    };
    // An hour must be quoted. Leading blanks and extra zeros are allowed, and trailing text after
    // the digits is ignored: "\"7\"" gives "07", "\" 9\"" gives "09" and "\"12x\"" gives "12". An
    // out-of-range, empty, negative, unquoted or full-width value falls back to 00 as the start
    // and 23 as the end.
    const Case kCases[] = {
        {"\"00\"", "00", "00"},   {"\"23\"", "23", "23"},  {"\"24\"", "00", "23"}, {"\"99\"", "00", "23"},
        {"\"\"", "00", "23"},     {"\"ab\"", "00", "23"},  {"\"-1\"", "00", "23"}, {"\"7\"", "07", "07"},
        {"\" 9\"", "09", "09"},   {"\"12x\"", "12", "12"}, {"12", "00", "23"},     {"\"0023\"", "23", "23"},
        {"\"１２\"", "00", "23"},
    };
    for (const Case& c : kCases) {
        TempDataFolder temp;
        temp.write(kMailFile, MailFile("5", c.stored, c.stored));
        const MailSettings settings = LoadMailSettings(DataFolder(temp.path()));
        EXPECT_EQ(settings.checkStartHour, QString::fromUtf8(c.first)) << c.stored.constData();
        EXPECT_EQ(settings.checkEndHour, QString::fromUtf8(c.last)) << c.stored.constData();
    }
}

TEST(MailSettingsFileTest, ADamagedLineCostsThatValueOnly)
{
    TempDataFolder temp;
    QByteArray bytes = MailFile("5", "\"08\"", "\"20\"");
    // Text after the closing quote spoils the user line, but the lines around it still load.
    bytes.replace("\"taro\"", "\"taro\" x");
    // Quoting the enabled flag makes it unreadable as a number, so mail stays off while the
    // interval on the next line still loads.
    bytes.replace("\r\n1\r\n5\r\n", "\r\n\"1\"\r\n5\r\n");
    temp.write(kMailFile, bytes);
    const MailSettings settings = LoadMailSettings(DataFolder(temp.path()));
    EXPECT_TRUE(settings.mailUserId.isEmpty());
    EXPECT_EQ(settings.mailEnabled, 0);
    EXPECT_EQ(settings.mailPassword, QStringLiteral("hunter2"));
    EXPECT_EQ(settings.mailIntervalSeconds, 300);
    EXPECT_EQ(settings.checkStartHour, QStringLiteral("08"));
}

TEST(MailSettingsFileTest, WhatIsSavedLoadsBackTheSame)
{
    MailSettings settings;
    settings.pop3Server = QStringLiteral("pop3s://pop.example.test");
    settings.smtpServer = QStringLiteral("smtp.example.test:587");
    settings.mailUserId = QStringLiteral("太郎");
    settings.mailPassword = QStringLiteral("p,a\"ss");
    settings.mailAddress = QStringLiteral("timer@example.test");
    settings.reservationPassword = QStringLiteral("予約 ①");
    settings.forwardAddress = QStringLiteral("me@example.test");
    settings.mailEnabled = 1;
    settings.mailIntervalSeconds = 999 * 60;
    settings.checkStartHour = QStringLiteral("22");
    settings.checkEndHour = QStringLiteral("06");
    settings.skipWhileRecording = 1;

    TempDataFolder temp;
    DataFolder folder(temp.path());
    ASSERT_TRUE(SaveMailSettings(settings, folder));
    // The interval of 999 × 60 seconds is written back as 999 minutes.
    EXPECT_TRUE(temp.read(kMailFile).startsWith("\"pop3s://pop.example.test\"\r\n\"smtp.example.test:587\"\r\n"));
    EXPECT_TRUE(temp.read(kMailFile).endsWith("\r\n1\r\n999\r\n\"22\"\r\n\"06\"\r\n1\r\n"));

    const MailSettings loaded = LoadMailSettings(folder);
    EXPECT_EQ(loaded.pop3Server, settings.pop3Server);
    EXPECT_EQ(loaded.smtpServer, settings.smtpServer);
    EXPECT_EQ(loaded.mailUserId, settings.mailUserId);
    // A double quote cannot stand in a stored text; it comes back full width.
    EXPECT_EQ(loaded.mailPassword, QStringLiteral("p,a＂ss"));
    EXPECT_EQ(loaded.mailAddress, settings.mailAddress);
    EXPECT_EQ(loaded.reservationPassword, settings.reservationPassword);
    EXPECT_EQ(loaded.forwardAddress, settings.forwardAddress);
    EXPECT_EQ(loaded.mailEnabled, 1);
    EXPECT_EQ(loaded.mailIntervalSeconds, 999 * 60);
    EXPECT_EQ(loaded.checkStartHour, settings.checkStartHour);
    EXPECT_EQ(loaded.checkEndHour, settings.checkEndHour);
    EXPECT_EQ(loaded.skipWhileRecording, 1);
}

TEST(MailSettingsFileTest, TheFileIsReadableByItsOwnerOnly)
{
    const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    // The User bits describe whoever runs the test, so they are masked out before comparing.
    const QFileDevice::Permissions userBits = QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser;
    // Starting states: no file, a file readable by group and others, and a file writable by them
    // as well. Each save must narrow the file to owner read and write.
    const QFileDevice::Permissions kBefore[] = {
        QFileDevice::Permissions{}, // no file yet
        ownerOnly | QFileDevice::ReadGroup | QFileDevice::ReadOther,
        ownerOnly | QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther,
    };
    for (const QFileDevice::Permissions before : kBefore) {
        TempDataFolder temp;
        const QString path = temp.filePath(kMailFile);
        if (before != QFileDevice::Permissions{}) {
            temp.write(kMailFile, QByteArray("\"old\"\r\n"));
            ASSERT_TRUE(QFile::setPermissions(path, before));
        }
        DataFolder folder(temp.path());
        ASSERT_TRUE(SaveMailSettings(MailSettings{}, folder));
        // The bits are read after the save, so they show what the save left rather than what the
        // file had before.
        EXPECT_EQ(QFileInfo(path).permissions() & ~userBits, ownerOnly) << before.toInt();
    }
}

} // namespace
} // namespace quillan
