/*
 * Checks how a reservation comment becomes a notification mail: the channel text, the filling of
 * placeholders, the reading of the mailto line, and the mailer that ties these to the schedule's
 * current reservation. The mailer tests run over SendingWorld's fake library, which uses its
 * queued STAT and send answers in order and records its calls and sent bodies for comparison. The
 * outcome is read back from the schedule's history lines, and a Qt message handler captures what
 * the mailer logs.
 */
#include "mail/comment_mail.h"

#include "mail/mail_sender.h"

#include "core/schedule.h"
#include "core/time_code.h"
#include "scheduler/history_log.h"
#include "sending_world.h"

#include <gtest/gtest.h>

namespace quillan {
namespace {

// This is global because qInstallMessageHandler takes a plain function pointer, which cannot carry
// a capture.
QStringList g_logged;

void RememberMessage(QtMsgType, const QMessageLogContext& context, const QString& message)
{
    g_logged.append(QString::fromUtf8(context.category) + u' ' + message);
}

Reservation Recording(TimeCode fireStart, TimeCode fireEnd, int channel)
{
    Reservation r;
    r.fireStart = fireStart;
    r.fireEnd = fireEnd;
    r.channel = static_cast<std::int16_t>(channel);
    r.remaining = 1;
    return r;
}

TEST(CommentMailTest, ChannelsReadAsTheListShowsThem)
{
    // 0 to 99 and 200 to 899 read as the number itself. 100 to 199 read as BS plus the number less
    // 100, and 900 to 999 as L plus the number less 900, so 150 gives BS50 and 905 gives L5.
    const std::pair<int, const char*> kCases[] = {
        {0, "0"},     {5, "5"},     {99, "99"},   {100, "BS0"}, {105, "BS5"}, {150, "BS50"}, {199, "BS99"},
        {200, "200"}, {250, "250"}, {899, "899"}, {900, "L0"},  {905, "L5"},  {999, "L99"},
    };
    for (const auto& [channel, text] : kCases) {
        EXPECT_EQ(ChannelText(channel), QString::fromUtf8(text)) << channel;
    }
}

TEST(CommentMailTest, EveryPlaceholderIsFilledEverywhereInItsOrder)
{
    const Reservation r =
        Recording(TimeCode::fromParts(2024, 12, 28, 20, 59, 30), TimeCode::fromParts(2024, 12, 29, 0, 5, 0), 905);
    // With a start of 20:59:30 and an end of 00:05 the next day, %start$ is 2059 and %end$ is
    // 0005. %today$ and %tomorrow$ are the start's day and the day after as yyyymmdd, and
    // %nextweek$ is seven days on, here past the year end. A placeholder used twice is filled both
    // times.
    EXPECT_EQ(ExpandComment(QStringLiteral("%today$ %tomorrow$ %nextweek$ %start$-%end$ %system$ %ch$ %today$%ch$"), r,
                            QStringLiteral("居間")),
              QStringLiteral("20241228 20241229 20250104 2059-0005 居間 L5 20241228L5"));
    // The system's name goes in after the dates and before the channel.
    EXPECT_EQ(ExpandComment(QStringLiteral("%system$"), r, QStringLiteral("%today$ %ch$")),
              QStringLiteral("%today$ L5"));
    // Placeholders match only in lower case and only with both the % and the $. With no system
    // name given, nothing else changes.
    EXPECT_EQ(ExpandComment(QStringLiteral("%Today$ %ch %start"), r, QString()), QStringLiteral("%Today$ %ch %start"));
}

TEST(CommentMailTest, TheSecondLineDecidesWhetherAndWhereToMail)
{
    struct Case
    {
        const char* comment;
        const char* to; // nullptr: no mail
        const char* subject;
        const char* body;
    };
    // The second line, split off only at CRLF, must begin with mailto: after optional spaces and
    // name one address, bare or in angle brackets. Upper case, a gap, leading text, no address, an
    // address without @, a list or a lone CR all give no mail. A lone LF in the first line becomes
    // a space in the subject. The body is every later line with %title$ replaced by the subject.
    const Case kCases[] = {
        {"録画\r\nmailto:me@example.test\r\n%title$ started.", "me@example.test", "録画", "録画 started."},
        {"録画\r\nmailto:me@example.test", "me@example.test", "録画", ""},
        {"録画\r\nmailto:me@example.test\r\n", "me@example.test", "録画", ""},
        {"録画\r\n   mailto:me@example.test  \r\nbody", "me@example.test", "録画", "body"},
        {"録画\r\nmailto: me@example.test\r\na\r\n\r\nb %title$%title$", "me@example.test", "録画",
         "a\r\n\r\nb 録画録画"},
        {"録画\r\nmailto:Taro <me@example.test>\r\nx", "me@example.test", "録画", "x"},
        {"\r\nmailto:me@example.test\r\nx", "me@example.test", "", "x"},
        {"a\nBcc: all@example.test\r\nmailto:me@example.test", "me@example.test", "a Bcc: all@example.test", ""},
        {"mailto:me@example.test\r\n録画", nullptr, nullptr, nullptr},
        {"録画", nullptr, nullptr, nullptr},
        {"録画\nmailto:me@example.test", nullptr, nullptr, nullptr},
        {"録画\r\nMAILTO:me@example.test", nullptr, nullptr, nullptr},
        {"録画\r\nmail to:me@example.test", nullptr, nullptr, nullptr},
        {"録画\r\nx mailto:me@example.test", nullptr, nullptr, nullptr},
        {"録画\r\nmailto:", nullptr, nullptr, nullptr},
        {"録画\r\nmailto:me", nullptr, nullptr, nullptr},
        {"録画\r\nmailto:me@example.test, all@example.test", nullptr, nullptr, nullptr},
        {"録画\r\nmailto:me@example.test\rBcc: all@example.test", nullptr, nullptr, nullptr},
    };
    for (const Case& c : kCases) {
        const std::optional<PendingMail> mail = CommentMail(QString::fromUtf8(c.comment));
        if (c.to == nullptr) {
            EXPECT_FALSE(mail.has_value()) << c.comment;
            continue;
        }
        ASSERT_TRUE(mail.has_value()) << c.comment;
        EXPECT_EQ(mail->to, QString::fromUtf8(c.to)) << c.comment;
        EXPECT_EQ(mail->subject, QString::fromUtf8(c.subject)) << c.comment;
        EXPECT_EQ(mail->body, QString::fromUtf8(c.body)) << c.comment;
    }
}

class NotificationMailerTest : public ::testing::Test, protected test::SendingWorld
{
protected:
    NotificationMailerTest()
    {
        schedule.system(1).systemName = QStringLiteral("BS");
        schedule.at(1, 2) =
            Recording(TimeCode::fromParts(2024, 1, 31, 20, 59, 30), TimeCode::fromParts(2024, 1, 31, 22, 0, 0), 105);
        schedule.currentSystem = 1;
        schedule.currentReservation = 2;
    }

    // Each queued answer fails one attempt with its own numbered text, so the history shows that
    // the last attempt's text is the one kept.
    void queueFailures(int count, bool login)
    {
        for (int i = 1; i <= count; ++i) {
            if (login) {
                library.queueStat(QStringLiteral("login %1").arg(i));
            } else {
                library.queueSend(QStringLiteral("send %1").arg(i));
            }
        }
    }
    // A login answer that reads as logged in, followed by an empty send answer, which counts as
    // sent.
    void queueSuccess()
    {
        library.queueStat(LoggedIn());
        library.queueSend(QString());
    }
    // The history without its date and time columns, newest first.
    QStringList historyTexts() const
    {
        QStringList texts;
        for (const QString& line : UsedHistoryLines(schedule)) {
            // Keeps the first column and cuts a prefix as long as a sample line's date and time.
            texts.append(line.section(u' ', 0, 0) + u' ' +
                         line.mid(QStringLiteral("Mail 24-01-31 水 21:30:05 ").size()));
        }
        return texts;
    }

    const QString exampleComment = QStringLiteral("%system$ %ch$ %start$\r\nmailto:me@example.test\r\n"
                                                  "Recording of %title$ started.");
    NotificationMailer mailer{schedule, sender};
};

TEST_F(NotificationMailerTest, MailsTheExpandedCommentOfTheCurrentReservation)
{
    queueSuccess();
    mailer.SendCommentMail(exampleComment);

    // One login check on the POP server, then one send whose call shows the recipient, the
    // sender's own address and the expanded subject.
    EXPECT_EQ(library.calls(), (QStringList{QStringLiteral("RcvMail pop.test taro STAT"),
                                            QStringLiteral("SendMail smtp.test me@example.test timer@example.test "
                                                           "BS BS5 2059")}));
    EXPECT_EQ(library.sentBodies(), QStringList{QStringLiteral("Recording of BS BS5 2059 started.")});
    EXPECT_EQ(historyTexts(), QStringList{QStringLiteral("Mail 送信を実施：BS BS5 2059")});
    EXPECT_FALSE(sender.pending().pending());
}

// The stuck mail is retried first. When every login attempt fails, it is dropped with its own
// history line, and then the new mail goes out.
TEST_F(NotificationMailerTest, AStuckMailIsGivenUpAndReplaced)
{
    sender.setPending(PendingMail{QStringLiteral("me@example.test"), QStringLiteral("前の録画"), QString()});
    queueFailures(MailSender::kLoginAttempts, true);
    queueSuccess();

    mailer.SendCommentMail(exampleComment);

    EXPECT_EQ(historyTexts(), (QStringList{QStringLiteral("Mail 送信を実施：BS BS5 2059"),
                                           QStringLiteral("Mail 破棄:前の録画"), QStringLiteral("Mail login 7")}));
    EXPECT_FALSE(sender.pending().pending());
}

// Here both the old mail's retry and the new mail log in but fail every send. The old mail is
// dropped and the new one waits in its place.
TEST_F(NotificationMailerTest, ANewMailThatCannotGoStaysPending)
{
    sender.setPending(PendingMail{QStringLiteral("me@example.test"), QStringLiteral("前の録画"), QString()});
    library.queueStat(LoggedIn());
    queueFailures(MailSender::kSendAttempts, false);
    library.queueStat(LoggedIn());
    queueFailures(MailSender::kSendAttempts, false);

    mailer.SendCommentMail(exampleComment);

    EXPECT_EQ(historyTexts(), (QStringList{QStringLiteral("Mail send 7"), QStringLiteral("Mail 破棄:前の録画"),
                                           QStringLiteral("Mail send 7")}));
    EXPECT_EQ(sender.pending().subject, QStringLiteral("BS BS5 2059"));
    EXPECT_EQ(sender.pending().body, QStringLiteral("Recording of BS BS5 2059 started."));
}

TEST_F(NotificationMailerTest, NoMailAskedForLeavesThePendingMailAlone)
{
    const PendingMail old{QStringLiteral("me@example.test"), QStringLiteral("前の録画"), QString()};
    sender.setPending(old);
    // A comment whose first line is the mailto line asks for no mail, and so does an empty
    // comment, so the library is never called.
    mailer.SendCommentMail(QStringLiteral("mailto:me@example.test\r\n%system$"));
    mailer.SendCommentMail(QString());
    EXPECT_TRUE(library.calls().isEmpty());
    EXPECT_TRUE(historyTexts().isEmpty());
    EXPECT_EQ(sender.pending().subject, old.subject);
}

TEST_F(NotificationMailerTest, AMalformedAddressSendsNothingAndIsLogged)
{
    g_logged.clear();
    // The previous handler goes back right after the call, so only what the mailer logs is
    // captured.
    const QtMessageHandler previous = qInstallMessageHandler(RememberMessage);
    mailer.SendCommentMail(QStringLiteral("%system$\r\nmailto:me@example.test, all@example.test\r\nbody"));
    qInstallMessageHandler(previous);

    EXPECT_TRUE(library.calls().isEmpty());
    EXPECT_TRUE(historyTexts().isEmpty());
    EXPECT_FALSE(sender.pending().pending());
    ASSERT_EQ(g_logged.size(), 1) << g_logged.join(u'\n').toStdString();
    EXPECT_TRUE(g_logged[0].startsWith(QStringLiteral("quillan.mail ")));
    EXPECT_TRUE(g_logged[0].contains(QStringLiteral("me@example.test, all@example.test")));
}

} // namespace
} // namespace quillan
