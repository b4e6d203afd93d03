// The mail settings dialog's mail test against a scripted mail library.
#include "ui/mail_test.h"

#include "sample_mail_settings.h"
#include "support/fake_clock.h"
#include "support/scripted_mail_library.h"
#include "support/scripted_prompter.h"
#include "support/temp_data_folder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <vector>

namespace quillan {
namespace {

// Header names passed to ReadMail, each followed by a colon and run together; the expected call
// strings end with this list.
const QString kCrLf = QStringLiteral("\r\n");
const QString kHeaders = QStringLiteral("subject:from:reply-to:date:");

// Builds what ReadMail answers: the subject, from, reply-to and date lines, then the body as one
// CRLF-joined element. The subject is appended straight after the colon, so any leading or
// trailing spaces in it reach the code under test unchanged.
QStringList Mail(const QString& subject, const QString& replyTo = QStringLiteral("reply-to:"))
{
    return {QStringLiteral("subject:") + subject, QStringLiteral("from: Taro <taro@example.jp>"), replyTo,
            QStringLiteral("date: Wed, 31 Jan 2024 21:29:00 +0900"), QStringLiteral("line 1\r\nline 2\r\n")};
}

class MailTestTest : public testing::Test
{
protected:
    // Creates the file that the scripted SAVD answer names, so that the later checks that the file
    // is gone prove it was deleted rather than never written.
    MailTestTest()
    {
        m_savedFile = QDir(m_home.path()).filePath(QStringLiteral("mail0001.eml"));
        m_home.write(QStringLiteral("mail0001.eml"), "Subject: x\r\n\r\nbody\r\n");
    }

    // One message waiting in the mailbox; ReadMail answers `read`.
    void queueOneMail(const QStringList& read)
    {
        // A successful STAT answer is a list: the greeting line, then a count line. The NoMail
        // case shows that a leading 0 here means an empty mailbox.
        m_library.queueStat(QStringList{QStringLiteral("+OK Logged in."), QStringLiteral(" 1 320")});
        m_library.queueSaved(QStringList{m_savedFile});
        m_library.queueRead(read);
    }

    // Every status the run reports is appended in order. The sample settings supply the server
    // names and addresses that appear in the expected call strings.
    void run(const MailSettings& typed = test::SampleMailSettings())
    {
        m_test.run(typed, [this](const QString& status) { m_statuses.append(status); });
    }

    // Checks that every prompt carries the same title and returns only the texts, in the order
    // they were shown.
    QStringList shown() const
    {
        QStringList texts;
        for (const auto& prompt : m_prompter.prompts()) {
            EXPECT_EQ(prompt.title, QStringLiteral("Zevantor"));
            texts.append(prompt.text);
        }
        return texts;
    }

    test::TempDataFolder m_home;
    QString m_savedFile;
    test::ScriptedMailLibrary m_library;
    test::ScriptedPrompter m_prompter;
    // The clock starts at 21:30:05. After the two five-second waits it reads 21:30:15, which is
    // the time the reply body ends with.
    test::FakeClock m_clock{TimeCode{20240131213005}};
    std::vector<int> m_waits;
    QStringList m_statuses;
    // The wait callback records each delay and moves the fake clock forward instead of sleeping,
    // so the tests run at once and can compare m_waits. Declared last, so every member passed to
    // it is constructed before it.
    MailTest m_test{m_library, m_prompter, m_clock,
                    [this](int seconds) {
                        m_waits.push_back(seconds);
                        m_clock.advanceSeconds(seconds);
                    },
                    m_home.path()};
};

// One way a run stops before anything is sent. script queues the library answers, lastShown is the
// final prompt text, and calls is the number of library calls expected up to that point.
struct EarlyEnd
{
    const char* name;
    std::function<void(test::ScriptedMailLibrary&, const QString& savedFile)> script;
    QString lastShown;
    int calls;
};

class MailTestEndsEarly : public MailTestTest, public testing::WithParamInterface<EarlyEnd>
{
};

TEST_P(MailTestEndsEarly, ShowsWhatEndedItAndGoesNoFurther)
{
    GetParam().script(m_library, m_savedFile);
    run();
    ASSERT_FALSE(shown().isEmpty());
    EXPECT_EQ(shown().constLast(), GetParam().lastShown);
    // On failure the whole call log is printed, one call per line.
    EXPECT_EQ(m_library.calls().size(), GetParam().calls) << m_library.calls().join(u'\n').toStdString();
    EXPECT_TRUE(m_library.sentBodies().isEmpty());
    EXPECT_TRUE(m_statuses.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Endings, MailTestEndsEarly,
    testing::Values(EarlyEnd{"LoginFails",
                             [](test::ScriptedMailLibrary& library, const QString&) {
                                 // A plain string answer, unlike the list form, is a failure. It
                                 // is shown on its own and ends the run after the single STAT
                                 // call.
                                 library.queueStat(QStringLiteral("POP3 login refused"));
                             },
                             QStringLiteral("POP3 login refused"), 1},
                    EarlyEnd{
                        "NoMail",
                        [](test::ScriptedMailLibrary& library, const QString&) {
                            library.queueStat(QStringList{QStringLiteral("+OK Logged in."), QStringLiteral(" 0 0")});
                        },
                        QStringLiteral("+OK Logged in.\r\nメールがありません"), 1},
                    EarlyEnd{"CountMissing",
                             [](test::ScriptedMailLibrary& library, const QString&) {
                                 // A greeting with no count line is handled like an empty mailbox:
                                 // the greeting is still shown, followed by the no-mail text.
                                 library.queueStat(QStringList{QStringLiteral("+OK")});
                             },
                             QStringLiteral("+OK\r\nメールがありません"), 1},
                    EarlyEnd{"TakingFails",
                             [](test::ScriptedMailLibrary& library, const QString&) {
                                 // The count line has no leading space here and still counts as
                                 // mail, since SAVD is then called. Its failure ends the run after
                                 // two calls.
                                 library.queueStat(QStringList{QStringLiteral("+OK"), QStringLiteral("2 900")});
                                 library.queueSaved(QStringLiteral("RETR failed"));
                             },
                             QStringLiteral("RETR failed"), 2},
                    EarlyEnd{"ReadingFails",
                             [](test::ScriptedMailLibrary& library, const QString& savedFile) {
                                 library.queueStat(QStringList{QStringLiteral("+OK"), QStringLiteral("2 900")});
                                 library.queueSaved(QStringList{savedFile});
                                 // A ReadMail failure ends the run after three calls: STAT, SAVD
                                 // and ReadMail.
                                 library.queueRead(QStringLiteral("not a mail"));
                             },
                             QStringLiteral("not a mail"), 3}),
    [](const testing::TestParamInfo<EarlyEnd>& info) { return std::string(info.param.name); });

TEST_F(MailTestTest, AReservationMailIsAnsweredToItsFromAddress)
{
    // The subject carries spaces on both sides and still matches the reservation word, while the
    // upper-case version in a later test does not. Spaces are therefore ignored in the match, but
    // letter case is not.
    queueOneMail(Mail(QStringLiteral("  yoyaku ")));
    // An empty send answer means the send succeeded.
    m_library.queueSend(QString());
    run();

    // SAVD asks for message 1. The reply goes to the address inside the angle brackets of the From
    // header, because the Reply-To header is empty.
    EXPECT_EQ(m_library.calls(),
              (QStringList{QStringLiteral("RcvMail pop.example.jp taro STAT"),
                           QStringLiteral("RcvMail pop.example.jp taro SAVD 1"),
                           QStringLiteral("ReadMail ") + m_savedFile + u' ' + kHeaders,
                           QStringLiteral("SendMail smtp.example.jp taro@example.jp timer@example.jp 受信応答")}));
    // Sent after two waits of five seconds.
    EXPECT_EQ(m_library.sentBodies(), QStringList{QStringLiteral("こんにちは。\r\nさようなら\r\n21:30:15")});
    // Both waits happen before the single send, as the clock time at the end of the body confirms.
    EXPECT_EQ(m_waits, (std::vector<int>{5, 5}));
    EXPECT_EQ(shown(), (QStringList{QStringLiteral("+OK Logged in.\r\nメールが届いています"),
                                    QStringLiteral(
                                        "受信したメールの内容\r\nsubject:  yoyaku \r\nfrom: Taro <taro@example.jp>\r\n"
                                        "reply-to:\r\ndate: Wed, 31 Jan 2024 21:29:00 +0900\r\nline 1\r\nline 2\r\n"),
                                    QStringLiteral("返信先は\r\nTaro <taro@example.jp>"),
                                    QStringLiteral("taro@example.jpに返信メールを送りました｡")}));
    // The saved message file is removed once it has been handled.
    EXPECT_FALSE(QFile::exists(m_savedFile));
    // On success the status callback fires once, with an empty text.
    EXPECT_EQ(m_statuses, QStringList{QString()});
}

TEST_F(MailTestTest, AReplyToHeaderIsPreferredAndAListThereIsNeverAnswered)
{
    queueOneMail(Mail(QStringLiteral(" yoyaku"), QStringLiteral("reply-to: desk@example.jp")));
    m_library.queueSend(QString());
    run();
    EXPECT_EQ(m_library.calls().constLast(),
              QStringLiteral("SendMail smtp.example.jp desk@example.jp timer@example.jp 受信応答"));

    // Only the prompter is reset. The library keeps its call log, so the second run is measured
    // from callsBefore.
    m_prompter = {};
    queueOneMail(Mail(QStringLiteral(" yoyaku"), QStringLiteral("reply-to: a@example.jp, b@example.jp")));
    const qsizetype callsBefore = m_library.calls().size();
    run();
    // The three calls are STAT, SAVD and ReadMail. A Reply-To holding two addresses is refused
    // before SendMail.
    EXPECT_EQ(m_library.calls().size(), callsBefore + 3); // no SendMail
    EXPECT_EQ(shown().constLast(), QStringLiteral("返信先のアドレスが正しくないので返信しません。"));
}

TEST_F(MailTestTest, AnotherSubjectIsForwardedWithItsHeadersAsBody)
{
    // Letter case counts: this is not the reservation password.
    queueOneMail(Mail(QStringLiteral(" YOYAKU")));
    m_library.queueSend(QString());
    run();

    EXPECT_EQ(m_library.calls().constLast(),
              QStringLiteral("SendMail smtp.example.jp me@example.jp timer@example.jp FW: YOYAKU"));
    // The forwarded body is every read line except the subject, joined with CRLF. The subject line
    // instead goes into the "FW: " subject, spaces trimmed.
    EXPECT_EQ(m_library.sentBodies(),
              QStringList{QStringLiteral("from: Taro <taro@example.jp>\r\nreply-to:\r\ndate: Wed, 31 Jan 2024 21:29:00 "
                                         "+0900\r\nline 1\r\nline 2\r\n")});
    const QStringList texts = shown();
    // The first three prompts are the ones shown before the reply-or-forward decision. mid(3)
    // keeps only the forwarding messages.
    ASSERT_EQ(texts.size(), 6);
    EXPECT_EQ(texts.mid(3), (QStringList{QStringLiteral("予約パスワードが一致しないメールを転送します。"),
                                         QStringLiteral("転送先は me@example.jp です。"),
                                         QStringLiteral("me@example.jpに転送メールを送りました｡")}));
    EXPECT_FALSE(QFile::exists(m_savedFile));
}

// No send answer is queued, because with an empty forward address SendMail is never called. The
// saved file is still deleted.
TEST_F(MailTestTest, WithoutAForwardingAddressNothingIsSent)
{
    queueOneMail(Mail(QStringLiteral(" Meeting")));
    MailSettings typed = test::SampleMailSettings();
    typed.forwardAddress.clear();
    run(typed);
    EXPECT_TRUE(m_library.sentBodies().isEmpty());
    EXPECT_EQ(shown().mid(3), (QStringList{QStringLiteral("予約パスワードが一致しないメールを転送します。"),
                                           QStringLiteral("転送先が無いので転送しません。")}));
    EXPECT_FALSE(QFile::exists(m_savedFile));
}

TEST_F(MailTestTest, FailedSendsAreShownAsRetriesUntilTheLastThenGivenUp)
{
    struct Case
    {
        const char* subject;
        int attempts;
    };
    // The reply path makes six attempts and the forward path seven before giving up, as the counts
    // of sent bodies below require.
    for (const Case& c : {Case{" yoyaku", 6}, Case{" Meeting", 7}}) {
        SCOPED_TRACE(c.subject);
        m_prompter = {};
        m_statuses.clear();
        m_waits.clear();
        // Every piece of per-run state is reset, so the second case sees none of the first case's
        // calls, prompts, statuses or waits.
        m_library = {};
        queueOneMail(Mail(QString::fromLatin1(c.subject)));
        // One more failure is queued than attempts are expected. The stop therefore comes from
        // MailTest's own limit, not from the script running out.
        for (int i = 0; i < c.attempts + 1; ++i) {
            m_library.queueSend(QStringLiteral("550 relay denied"));
        }
        run();

        EXPECT_EQ(m_library.sentBodies().size(), c.attempts);
        QStringList expected;
        for (int attempt = 1; attempt <= c.attempts; ++attempt) {
            // Each retry status holds the retry text, the server's error line and the attempt
            // number counted from 1. A final empty status follows.
            expected.append(QStringLiteral("送信リトライ中\r\n550 relay denied\r\n") + QString::number(attempt));
        }
        expected.append(QString());
        EXPECT_EQ(m_statuses, expected);
        // Two waits before sending, one between attempts.
        EXPECT_EQ(m_waits, std::vector<int>(2 + c.attempts - 1, 5));
        EXPECT_EQ(shown().constLast(), QStringLiteral("送信に5回続けて失敗したため終了します。"));
    }
}

TEST_F(MailTestTest, ASendThatSucceedsOnARetryEndsWithTheSuccess)
{
    queueOneMail(Mail(QStringLiteral(" Meeting")));
    // The first attempt fails with 421 and the second succeeds, so exactly one retry status,
    // numbered 1, comes before the closing empty status.
    m_library.queueSend(QStringLiteral("421 busy"));
    m_library.queueSend(QString());
    run();
    EXPECT_EQ(m_statuses, (QStringList{QStringLiteral("送信リトライ中\r\n421 busy\r\n1"), QString()}));
    EXPECT_EQ(shown().constLast(), QStringLiteral("me@example.jpに転送メールを送りました｡"));
}

} // namespace
} // namespace quillan
