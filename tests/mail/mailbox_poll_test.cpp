/*
 * Tests for the mailbox poll, driven through a scripted mail library whose STAT, SAVD, read and
 * send answers are queued in advance and whose calls are recorded as strings. Each test queues
 * answers and calls CheckMailbox once or more. It then checks the recorded calls, the sent bodies,
 * the history lines in use, the files left in the data folder and the schedule. The fake clock
 * starts at 2024-01-10 12:00:00, and history times after that show how long the poll waited before
 * logging. The poll shares the world's sender, library, schedule and clock, and it reports a
 * registration through the counting save action.
 */
#include "mail/mailbox_poll.h"

#include "core/schedule.h"
#include "scheduler/history_log.h"
#include "sending_world.h"
#include "support/temp_data_folder.h"

#include <gtest/gtest.h>

namespace quillan {
namespace {

using test::FakeClock;
using test::FakeEventPump;
using test::ScriptedMailLibrary;

// The reservation example, one CR LF per line: marker 9999, system 2, start date 01/31, weekday
// mask selecting Friday, 21:00 to 22:30, comment News, channel 12, five runs.
const QString kBody = QStringLiteral("9999\r\n2\r\n0131\r\n0000010\r\n2100\r\n2230\r\nNews\r\n12\r\n5\r\n");
// Date line carried by every scripted read answer; the forward test expects it copied into the
// forwarded body unchanged.
const QString kDate = QStringLiteral("date: Wed, 10 Jan 2024 11:59:00 +0900");
// Name of the saved message file; tests check that it is deleted after handling or moved under
// unreadable-mail.
const QString kMessageFile = QStringLiteral("msg1.eml");

class MailboxPollTest : public ::testing::Test
{
protected:
    // The password decides which subjects are reservations, the forward address receives all other
    // mail, and naming system 2 "BS" makes it appear as "2:BS" in the reply summary.
    MailboxPollTest()
    {
        // 2024-01-10 is a Wednesday.
        clock.set(TimeCode::fromParts(2024, 1, 10, 12, 0, 0));
        // A subject equal to this after trimming spaces is a reservation; the comparison keeps
        // letter case, as the YOYAKU test shows.
        settings.reservationPassword = QStringLiteral("yoyaku");
        settings.forwardAddress = QStringLiteral("fwd@example.test");
        schedule.system(2).systemName = QStringLiteral("BS");
    }

    // One message in the mailbox, saved as a file of the data folder, read as given.
    void queueMessage(const QString& subject, const QString& from, const QString& replyTo, const QString& body)
    {
        // A STAT answer of "+OK" and " 1 2048" reports one message waiting.
        library.queueStat(QStringList{QStringLiteral("+OK"), QStringLiteral(" 1 2048")});
        // The file's content is never parsed because the read answer is scripted; the file exists
        // only so tests can see it deleted or moved.
        home.write(kMessageFile, "Subject: x\r\n\r\nbody\r\n");
        library.queueSaved(QStringList{home.filePath(kMessageFile)});
        // Read answers come as five entries in the order of the requested headers, then the body;
        // an empty reply-to is given as "reply-to:" with no value, which the poll treats as
        // absent.
        library.queueRead(QStringList{
            QStringLiteral("subject: ") + subject, QStringLiteral("from: ") + from,
            replyTo.isEmpty() ? QStringLiteral("reply-to:") : QStringLiteral("reply-to: ") + replyTo, kDate, body});
    }
    // The sender carries a display name, so the reply's SendMail call shows the name stripped to
    // the bare address.
    void queueReservation(const QString& subject = QStringLiteral("yoyaku"))
    {
        queueMessage(subject, QStringLiteral("Taro <taro@example.jp>"), QString(), kBody);
    }

    // Only history lines in use, so an empty list means the poll logged nothing.
    QStringList history() const { return UsedHistoryLines(schedule); }
    // Keeps only SendMail calls, dropping the RcvMail and ReadMail calls recorded alongside them.
    QStringList sends() const { return library.calls().filter(QStringLiteral("SendMail")); }
    // True when the message was moved, under the same name, into the unreadable-mail subfolder.
    bool kept() const { return home.exists(QStringLiteral("unreadable-mail/") + kMessageFile); }

    // Members are built in declaration order, so home and world must come before poll, which takes
    // their references and home.path() at construction.
    test::TempDataFolder home;
    test::SendingWorld world;
    MailSettings& settings = world.settings;
    FakeClock& clock = world.clock;
    FakeEventPump& pump = world.pump;
    ScriptedMailLibrary& library = world.library;
    Schedule& schedule = world.schedule;
    MailSender& sender = world.sender;
    // Counts calls of the save action; a value of 1 means a reservation was registered, 0 that
    // nothing was stored.
    int saves = 0;
    // Only the save action is set; the other two actions are left empty.
    SettleActions registration{[this] { ++saves; }, {}, {}};
    MailboxPoll poll{sender, library, schedule, clock, home.path(), registration};
};

// With no message waiting the poll stops after STAT: no SAVD, no history entry, no wait.
TEST_F(MailboxPollTest, EmptyMailboxEndsThePollWithoutAWord)
{
    library.queueStat(QStringList{QStringLiteral("+OK"), QStringLiteral(" 0 0")});
    poll.CheckMailbox();
    EXPECT_EQ(library.calls(), QStringList{QStringLiteral("RcvMail pop.test taro STAT")});
    EXPECT_TRUE(history().isEmpty());
    // Zero elapsed pump time shows that no wait ran when the mailbox was empty.
    EXPECT_EQ(pump.elapsedMilliseconds(), 0);
}

TEST_F(MailboxPollTest, ReservationMailIsRegisteredAndAnsweredWithItsSummary)
{
    // Spaces around the subject are trimmed before it is compared with the password.
    queueReservation(QStringLiteral("  yoyaku "));
    // An empty send answer is a success; a non-empty string is a failure whose text gets logged.
    library.queueSend(QString());

    poll.CheckMailbox();

    // The call order is STAT, then SAVD of message 1, then ReadMail with the header list, then the
    // reply to the bare sender address with the acceptance subject.
    EXPECT_EQ(library.calls(),
              (QStringList{QStringLiteral("RcvMail pop.test taro STAT"), QStringLiteral("RcvMail pop.test taro SAVD 1"),
                           QStringLiteral("ReadMail %1 subject:from:reply-to:date:").arg(home.filePath(kMessageFile)),
                           QStringLiteral("SendMail smtp.test taro@example.jp timer@example.test 予約受理")}));
    // Two waits of five to six seconds: after the login and after the message was taken.
    EXPECT_EQ(library.sentBodies(),
              QStringList{QStringLiteral("2024-01-10 12:00:12\r\n予約完了\r\n\r\n2:BS\r\n01/31\r\n－－－－－金－\r\n"
                                         "21:00:00-22:30:00\r\nCh=012\r\nRepeat=5\r\nNews")});
    // History lines read "Mail", a two-digit-year date, the weekday, the time and the text;
    // 12:00:12 reflects the two waits.
    EXPECT_EQ(history(), QStringList{QStringLiteral("Mail 24-01-10 水 12:00:12 予約受理通知を送信")});
    // The reservation lands in slot 1 of system 2, starting 2024-02-02, the first Friday on or
    // after 01/31.
    EXPECT_EQ(schedule.at(2, 1).startTime, TimeCode::fromParts(2024, 2, 2, 21, 0, 0));
    EXPECT_EQ(saves, 1);
    // The saved message file is removed once the message has been handled.
    EXPECT_FALSE(home.exists(kMessageFile));
    // A successful reply leaves no mail pending in the sender.
    EXPECT_FALSE(sender.pending().pending());
}

TEST_F(MailboxPollTest, RefusedReservationIsAnsweredAsAFailure)
{
    // A body without the 9999 marker is refused; the failure reply carries "NG", the reason, and
    // then the body as received.
    queueMessage(QStringLiteral("yoyaku"), QStringLiteral("taro@example.jp"), QString(), QStringLiteral("hello"));
    library.queueSend(QString());

    poll.CheckMailbox();

    EXPECT_EQ(sends(), QStringList{QStringLiteral("SendMail smtp.test taro@example.jp timer@example.test 予約失敗")});
    EXPECT_EQ(library.sentBodies(), QStringList{QStringLiteral("2024-01-10 12:00:12\r\nNG\r\nヘッダが無い\r\nhello")});
    EXPECT_EQ(history(), QStringList{QStringLiteral("Mail 24-01-10 水 12:00:12 予約失敗通知を送信")});
    // A refused reservation stores nothing, so the save action never runs.
    EXPECT_EQ(saves, 0);
}

TEST_F(MailboxPollTest, ReplyGoesToTheReplyToAddressWhenThereIsOne)
{
    // A reply-to value wins over from, and its display name is stripped as well.
    queueMessage(QStringLiteral("yoyaku"), QStringLiteral("taro@example.jp"),
                 QStringLiteral("Hanako <hanako@example.jp>"), kBody);
    library.queueSend(QString());
    poll.CheckMailbox();
    EXPECT_EQ(sends(), QStringList{QStringLiteral("SendMail smtp.test hanako@example.jp timer@example.test 予約受理")});
}

TEST_F(MailboxPollTest, OtherMailIsForwardedWithItsHeaderLines)
{
    // The subject differs from the password in letter case only.
    queueMessage(QStringLiteral("YOYAKU"), QStringLiteral("taro@example.jp"), QString(), QStringLiteral("本文\r\n"));
    library.queueSend(QString());

    poll.CheckMailbox();

    EXPECT_EQ(sends(),
              QStringList{QStringLiteral("SendMail smtp.test fwd@example.test timer@example.test Fw: YOYAKU")});
    // The forward body is the from, reply-to and date lines joined by CR LF, followed by the
    // original body; the subject goes only into the "Fw: " subject.
    EXPECT_EQ(library.sentBodies(), QStringList{QStringLiteral("from: taro@example.jp\r\nreply-to:\r\n") + kDate +
                                                QStringLiteral("\r\n本文\r\n")});
    EXPECT_EQ(history(), QStringList{QStringLiteral("Mail 24-01-10 水 12:00:12 転送メールを送信")});
    EXPECT_EQ(saves, 0);
    EXPECT_FALSE(home.exists(kMessageFile));
}

// With an empty password, an empty subject does not count as a reservation either; it is forwarded
// with the subject "Fw: ".
TEST_F(MailboxPollTest, EmptyPasswordMakesNoMailAReservation)
{
    settings.reservationPassword.clear();
    queueMessage(QString(), QStringLiteral("taro@example.jp"), QString(), kBody);
    library.queueSend(QString());
    poll.CheckMailbox();
    EXPECT_EQ(sends(), QStringList{QStringLiteral("SendMail smtp.test fwd@example.test timer@example.test Fw: ")});
    EXPECT_EQ(saves, 0);
}

TEST_F(MailboxPollTest, LineBreakInASubjectCannotAddAHeaderToTheForward)
{
    // CR and LF each become a space, so "Hi\r\nBcc" turns into "Hi  Bcc" with two spaces and no
    // new header line.
    queueMessage(QStringLiteral("Hi\r\nBcc: all@example.jp"), QStringLiteral("taro@example.jp"), QString(), QString());
    library.queueSend(QString());
    poll.CheckMailbox();
    EXPECT_EQ(sends(), QStringList{QStringLiteral(
                           "SendMail smtp.test fwd@example.test timer@example.test Fw: Hi  Bcc: all@example.jp")});
}

// A reply-to holding a list, a reply-to holding a line break, and an empty forward address all
// leave the message kept, send nothing, and log one entry naming the address at fault.
TEST_F(MailboxPollTest, UnusableAddressKeepsTheMessageAndSendsNothing)
{
    struct Case
    {
        const char* name;
        QString subject;
        QString replyTo;
        QString forwardAddress;
        QString entry;
    };
    const Case cases[] = {
        {"reply to a list", QStringLiteral("yoyaku"), QStringLiteral("a@example.jp, b@example.jp"),
         QStringLiteral("fwd@example.test"), QStringLiteral("返信先のアドレスが正しくないため、メールを保存しました")},
        {"reply with a header in it", QStringLiteral("yoyaku"), QStringLiteral("a@example.jp\nBcc: b@example.jp"),
         QStringLiteral("fwd@example.test"), QStringLiteral("返信先のアドレスが正しくないため、メールを保存しました")},
        {"no forwarding address", QStringLiteral("hello"), QString(), QString(),
         QStringLiteral("転送先のアドレスが正しくないため、メールを保存しました")},
    };
    for (const Case& c : cases) {
        // History is cleared each round so the size check counts only this round's entries.
        ClearHistory(schedule);
        // The first two cases keep a valid forward address so that only the reply address is at
        // fault.
        settings.forwardAddress = c.forwardAddress;
        queueMessage(c.subject, QStringLiteral("taro@example.jp"), c.replyTo, kBody);

        poll.CheckMailbox();

        EXPECT_TRUE(sends().isEmpty()) << c.name;
        ASSERT_EQ(history().size(), 1) << c.name;
        EXPECT_TRUE(history().at(0).endsWith(u' ' + c.entry)) << c.name;
        EXPECT_TRUE(kept()) << c.name;
        EXPECT_EQ(saves, 0) << c.name;
        // A reservation whose reply cannot be sent is not registered either.
        EXPECT_TRUE(schedule.at(2, 1).isEmpty()) << c.name;
    }
}

TEST_F(MailboxPollTest, UnreadableMessageIsKeptAndLogged)
{
    // "1 10" without a leading space is read as one message as well.
    library.queueStat(QStringList{QStringLiteral("+OK"), QStringLiteral("1 10")});
    home.write(kMessageFile, "garbage");
    library.queueSaved(QStringList{home.filePath(kMessageFile)});
    // A single-string read answer is a failure, and its text is logged as given.
    library.queueRead(QStringLiteral("cannot parse the message"));

    poll.CheckMailbox();

    // 12:00:06 is one wait later than the start, against 12:00:12 when the message is also
    // answered.
    EXPECT_EQ(history(), QStringList{QStringLiteral("Mail 24-01-10 水 12:00:06 cannot parse the message")});
    EXPECT_TRUE(kept());
    EXPECT_EQ(home.read(QStringLiteral("unreadable-mail/") + kMessageFile), QByteArray("garbage"));
    // The file is moved, not copied: it is gone from the data folder.
    EXPECT_FALSE(home.exists(kMessageFile));
    EXPECT_TRUE(sends().isEmpty());

    // A second message of the same name does not replace the first.
    library.queueStat(QStringList{QStringLiteral("+OK"), QStringLiteral("1 10")});
    home.write(kMessageFile, "second");
    library.queueSaved(QStringList{home.filePath(kMessageFile)});
    library.queueRead(QStringLiteral("cannot parse the message"));
    poll.CheckMailbox();
    EXPECT_EQ(home.read(QStringLiteral("unreadable-mail/") + kMessageFile), QByteArray("garbage"));
    // A name clash in unreadable-mail adds "-1" before the extension, so msg1.eml becomes
    // msg1-1.eml and the first file stays unchanged.
    EXPECT_EQ(home.read(QStringLiteral("unreadable-mail/msg1-1.eml")), QByteArray("second"));
}

// The login (STAT) is tried 20 times and the save (SAVD) 5 times; when every try fails, only the
// last failure's text is logged.
TEST_F(MailboxPollTest, LibraryFailuresAreRetriedAsCountedThenLogged)
{
    struct Case
    {
        const char* name;
        int statFailures;
        int saveFailures;
        QStringList calls;
        QString entry;
    };
    QStringList twentyStats;
    for (int i = 0; i < 20; ++i) {
        twentyStats.append(QStringLiteral("RcvMail pop.test taro STAT"));
    }
    QStringList fiveSaves{QStringLiteral("RcvMail pop.test taro STAT")};
    for (int i = 0; i < 5; ++i) {
        fiveSaves.append(QStringLiteral("RcvMail pop.test taro SAVD 1"));
    }
    const Case cases[] = {
        {"login", 20, 0, twentyStats, QStringLiteral("failure 20")},
        {"saving", 0, 5, fiveSaves, QStringLiteral("failure 5")},
    };
    for (const Case& c : cases) {
        // The library keeps calls from earlier cases, so only calls made after this point are
        // compared.
        const qsizetype callsBefore = library.calls().size();
        ClearHistory(schedule);
        for (int i = 1; i <= c.statFailures; ++i) {
            library.queueStat(QStringLiteral("failure %1").arg(i));
        }
        // In the saving case STAT must succeed with one message so that SAVD is reached.
        if (c.statFailures == 0) {
            library.queueStat(QStringList{QStringLiteral("+OK"), QStringLiteral("1 10")});
        }
        for (int i = 1; i <= c.saveFailures; ++i) {
            library.queueSaved(QStringLiteral("failure %1").arg(i));
        }

        poll.CheckMailbox();

        // The exact lists show no try beyond the count and no SAVD after a failed login.
        EXPECT_EQ(library.calls().mid(callsBefore), c.calls) << c.name;
        ASSERT_EQ(history().size(), 1) << c.name;
        // One entry, with the text of the last failure: "failure 20" or "failure 5".
        EXPECT_TRUE(history().at(0).endsWith(u' ' + c.entry)) << c.name;
    }
}

TEST_F(MailboxPollTest, SavedMessageWithoutAFileIsLogged)
{
    library.queueStat(QStringList{QStringLiteral("+OK"), QStringLiteral("1 10")});
    // A successful SAVD that names no file is logged, and no ReadMail follows: the only calls are
    // STAT and SAVD.
    library.queueSaved(QStringList{});
    poll.CheckMailbox();
    EXPECT_EQ(history(), QStringList{QStringLiteral("Mail 24-01-10 水 12:00:06 受信したメールのファイルがありません")});
    EXPECT_EQ(library.calls().size(), 2);
}

// Each send is tried 7 times. A reply that fails stays pending in the sender, and a forward that
// fails later replaces it, so one mail is pending at a time.
TEST_F(MailboxPollTest, FailedReplyThenFailedForwardLeavesTheForwardPending)
{
    queueReservation();
    for (int i = 1; i <= 7; ++i) {
        library.queueSend(QStringLiteral("reply failure %1").arg(i));
    }
    poll.CheckMailbox();

    EXPECT_EQ(sends().size(), 7);
    // The pending mail holds the bare address, not the display-name form.
    EXPECT_EQ(sender.pending().to, QStringLiteral("taro@example.jp"));
    EXPECT_EQ(sender.pending().subject, QStringLiteral("予約受理"));
    EXPECT_TRUE(history().at(0).endsWith(QStringLiteral(" reply failure 7")));

    queueMessage(QStringLiteral("hello"), QStringLiteral("taro@example.jp"), QString(), QStringLiteral("x"));
    for (int i = 1; i <= 7; ++i) {
        library.queueSend(QStringLiteral("forward failure %1").arg(i));
    }
    poll.CheckMailbox();

    // 14 = 7 + 7: the second poll makes no extra send of the pending reply before its forward.
    EXPECT_EQ(sends().size(), 14);
    EXPECT_EQ(sender.pending().to, QStringLiteral("fwd@example.test"));
    EXPECT_EQ(sender.pending().subject, QStringLiteral("Fw: hello"));
    // After the second poll, entry 0 is the forward's last failure.
    EXPECT_TRUE(history().at(0).endsWith(QStringLiteral(" forward failure 7")));
}

} // namespace
} // namespace quillan
