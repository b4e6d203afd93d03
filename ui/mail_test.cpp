/*
 * Runs the mail settings test step by step. It asks the POP3 server for its status, saves message
 * 1, reads its headers and body, shows them and deletes the saved file. It then answers the
 * message if its subject matches the reservation password and forwards it otherwise. Each library
 * call that fails ends the test with the library's error text. The status callback passed to run
 * is kept in m_showStatus so send can report its retries, and it is emptied only after answer or
 * forward has returned.
 */
#include "mail_test.h"

#include "core/clock.h"
#include "core/prompter.h"
#include "mail/mail_library.h"
#include "mail/reply_address.h"

#include <QFile>

namespace quillan {
namespace {

const QString kTitle = QStringLiteral("Zevantor");
const QString kCrLf = QStringLiteral("\r\n");
const QString kHeaderList = QStringLiteral("subject:from:reply-to:date:");
constexpr int kWaitSeconds = 5;
constexpr int kReplyAttempts = 6;
constexpr int kForwardAttempts = 7;
// "subject:" and the space after it.
constexpr int kSubjectValueStart = 8;

// The subject's value from ReadMail's subject line, its leading space kept.
QString SubjectValue(const QStringList& read)
{
    // With no lines read, value(0) is empty and the result is empty too.
    return read.value(0).mid(kSubjectValueStart);
}

// The from, reply-to and date lines and the body, as they are shown and forwarded.
QString HeadersAndBody(const QStringList& read)
{
    // A missing line comes out empty, so a short answer still joins into four CRLF-separated
    // parts.
    return QStringList{read.value(1), read.value(2), read.value(3), read.value(4)}.join(kCrLf);
}

} // namespace

MailTest::MailTest(MailLibrary& library, Prompter& prompter, const Clock& clock, std::function<void(int)> waitSeconds,
                   QString folder)
    : m_library(library), m_prompter(prompter), m_clock(clock), m_waitSeconds(std::move(waitSeconds)),
      m_folder(std::move(folder))
{}

void MailTest::show(const QString& text)
{
    m_prompter.message(kTitle, text, Prompter::Icon::Information);
}

void MailTest::run(const MailSettings& typed, const std::function<void(const QString&)>& showStatus)
{
    m_showStatus = showStatus;
    // Each library answer is either lines (success) or a single error string, told apart by the
    // variant's alternative.
    const MailAnswer stat =
        m_library.RcvMail(typed.pop3Server, typed.mailUserId, typed.mailPassword, QStringLiteral("STAT"), m_folder);
    const auto* status = std::get_if<QStringList>(&stat);
    if (status == nullptr) {
        show(std::get<QString>(stat));
        return;
    }
    // A count that is missing counts as no mail: there is nothing known to take.
    const QString count = status->value(1).trimmed();
    // A count beginning with 0, such as "0", means the mailbox is empty.
    if (count.isEmpty() || count.startsWith(u'0')) {
        show(status->value(0) + kCrLf + QStringLiteral("メールがありません"));
        return;
    }
    show(status->value(0) + kCrLf + QStringLiteral("メールが届いています"));

    m_waitSeconds(kWaitSeconds);
    // SAVD 1 saves message 1 into m_folder; the first answer line is the saved file's path.
    const MailAnswer saved =
        m_library.RcvMail(typed.pop3Server, typed.mailUserId, typed.mailPassword, QStringLiteral("SAVD 1"), m_folder);
    const auto* file = std::get_if<QStringList>(&saved);
    if (file == nullptr) {
        show(std::get<QString>(saved));
        return;
    }
    const QString path = file->value(0);
    const MailAnswer read = m_library.ReadMail(path, kHeaderList, m_folder);
    const auto* message = std::get_if<QStringList>(&read);
    if (message == nullptr) {
        show(std::get<QString>(read));
        return;
    }
    show(QStringLiteral("受信したメールの内容") + kCrLf + message->value(0) + kCrLf + HeadersAndBody(*message));
    show(QStringLiteral("返信先は") + kCrLf + ReplyAddress(*message));
    // The saved file is removed once it has been read; an empty path leaves nothing to remove.
    if (!path.isEmpty()) {
        QFile::remove(path);
    }
    m_waitSeconds(kWaitSeconds);

    // Both sides are trimmed, so the subject's leading space and padding don't prevent a match.
    if (SubjectValue(*message).trimmed() == typed.reservationPassword) {
        answer(*message, typed);
    } else {
        forward(*message, typed);
    }
    // Clears the retry status. The early returns above never reach this line.
    m_showStatus(QString());
}

void MailTest::answer(const QStringList& read, const MailSettings& typed)
{
    // Only one well-formed address is ever answered: a header can add no recipient.
    const std::optional<QString> to = SingleAddress(ReplyAddress(read));
    if (!to) {
        show(QStringLiteral("返信先のアドレスが正しくないので返信しません。"));
        return;
    }
    const TimeCode now = m_clock.now();
    // Each field is two zero-padded digits: 9:05:07 becomes 09:05:07.
    const QString time = QStringLiteral("%1:%2:%3")
                             .arg(now.hour(), 2, 10, QLatin1Char('0'))
                             .arg(now.minute(), 2, 10, QLatin1Char('0'))
                             .arg(now.second(), 2, 10, QLatin1Char('0'));
    const QString body = QStringLiteral("こんにちは。") + kCrLf + QStringLiteral("さようなら") + kCrLf + time;
    // The confirmation appears only after a successful send; send itself reports a failure.
    if (send(typed, *to, QStringLiteral("受信応答"), body, kReplyAttempts)) {
        show(*to + QStringLiteral("に返信メールを送りました｡"));
    }
}

void MailTest::forward(const QStringList& read, const MailSettings& typed)
{
    show(QStringLiteral("予約パスワードが一致しないメールを転送します。"));
    // The forward target always comes from the settings, never from the mail.
    const QString& to = typed.forwardAddress;
    if (to.isEmpty()) {
        show(QStringLiteral("転送先が無いので転送しません。"));
        return;
    }
    show(QStringLiteral("転送先は ") + to + QStringLiteral(" です。"));
    // The subject value keeps its leading space, so "subject: hello" is forwarded as "FW: hello".
    if (send(typed, to, QStringLiteral("FW:") + SubjectValue(read), HeadersAndBody(read), kForwardAttempts)) {
        show(to + QStringLiteral("に転送メールを送りました｡"));
    }
}

bool MailTest::send(const MailSettings& typed, const QString& to, const QString& subject, const QString& body,
                    int attempts)
{
    // Each failure shows the error and the attempt number. The wait comes only between attempts,
    // so the final message isn't delayed.
    for (int attempt = 1; attempt <= attempts; ++attempt) {
        const QString error = m_library.SendMail(typed.smtpServer, to, typed.mailAddress, subject, body, QString());
        // An empty error string means the mail went out.
        if (error.isEmpty()) {
            return true;
        }
        m_showStatus(QStringLiteral("送信リトライ中") + kCrLf + error + kCrLf + QString::number(attempt));
        if (attempt < attempts) {
            m_waitSeconds(kWaitSeconds);
        }
    }
    show(QStringLiteral("送信に5回続けて失敗したため終了します。"));
    return false;
}

} // namespace quillan
