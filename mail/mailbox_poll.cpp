/*
 * Handles at most one message per poll. CheckMailbox asks for the message count, saves message 1
 * to a file (which removes it from the server), reads its headers and body, and picks a recipient.
 * It then answers the message as a reservation or forwards it. Each step logs its own history
 * entry and ends the poll when it fails. A file that was taken but could not be read or addressed
 * is moved aside by keep. Only a file whose message was addressed is deleted before the answer is
 * sent.
 */
#include "mailbox_poll.h"

#include "incoming_message_file.h"
#include "mail_library.h"
#include "mail_sender.h"
#include "reply_address.h"
#include "reservation_mail.h"
#include "reservation_mail_texts.h"

#include "core/clock.h"
#include "core/log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace quillan {
namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kHeaderList = QStringLiteral("subject:from:reply-to:date:");
// The subject, from, reply-to and date lines and the body.
constexpr int kMessageParts = 5;
constexpr int kSubjectPrefixLength = 8; // "subject:"

// A header value can never start another header of the mail it is put in.
QString OneLine(QString text)
{
    text.replace(u'\r', u' ');
    text.replace(u'\n', u' ');
    return text;
}

} // namespace

MailboxPoll::MailboxPoll(MailSender& sender, MailLibrary& library, Schedule& schedule, const Clock& clock,
                         QString folder, SettleActions registration)
    : m_sender(sender), m_library(library), m_schedule(schedule), m_clock(clock), m_folder(std::move(folder)),
      m_registration(std::move(registration))
{}

void MailboxPoll::CheckMailbox()
{
    // The poll keeps the settings it started with, even when the dialog changes them meanwhile.
    const MailSettings settings = m_sender.settings();
    const MailAnswer stat = m_sender.receive(settings, QStringLiteral("STAT"), kStatAttempts);
    if (const QString* failure = std::get_if<QString>(&stat)) {
        m_sender.AddMailHistoryEntry(*failure);
        return;
    }
    // For example, {"+OK", "0 0"} ends the poll and {"+OK", "3 4521"} continues it. If the list
    // has only one element, value(1) is empty and does not start with '0', so the poll continues.
    if (std::get<QStringList>(stat).value(1).trimmed().startsWith(u'0')) {
        return;
    }
    m_sender.WaitSeconds(MailSender::kSecondsBetweenAttempts);

    const std::optional<QString> file = saveMessage(settings);
    if (!file) {
        return;
    }
    const std::optional<QStringList> message = readMessage(*file);
    if (!message) {
        return;
    }
    const std::optional<Recipient> recipient = recipientOf(*message, settings);
    if (!recipient) {
        // The message is already gone from the server, so this file is the only copy left.
        keep(*file);
        return;
    }
    // The file is deleted before the send. If the send fails, the mail survives as the pending
    // mail in memory, not as this file.
    QFile::remove(*file);
    m_sender.WaitSeconds(MailSender::kSecondsBetweenAttempts);

    const PendingMail mail = answer(*message, *recipient);
    // For a reservation, the history text is built from the reply's subject: "予約受理" gives
    // "予約受理通知を送信".
    deliver(mail,
            recipient->reservation ? mail.subject + QStringLiteral("通知を送信") : QStringLiteral("転送メールを送信"),
            settings);
}

std::optional<QString> MailboxPoll::saveMessage(const MailSettings& settings)
{
    const MailAnswer saved = m_sender.receive(settings, QStringLiteral("SAVD 1"), kSaveAttempts);
    if (const QString* failure = std::get_if<QString>(&saved)) {
        m_sender.AddMailHistoryEntry(*failure);
        return std::nullopt;
    }
    // value(0) of an empty list is empty, which is caught by the check below.
    const QString file = std::get<QStringList>(saved).value(0);
    if (file.isEmpty()) {
        m_sender.AddMailHistoryEntry(QStringLiteral("受信したメールのファイルがありません"));
        return std::nullopt;
    }
    return file;
}

std::optional<QStringList> MailboxPoll::readMessage(const QString& file)
{
    const MailAnswer read = m_library.ReadMail(file, kHeaderList, m_folder);
    if (const QString* failure = std::get_if<QString>(&read)) {
        m_sender.AddMailHistoryEntry(*failure);
        keep(file);
        return std::nullopt;
    }
    const QStringList& lines = std::get<QStringList>(read);
    // The five expected parts are subject, from, reply-to, date and body.
    if (lines.size() < kMessageParts) {
        m_sender.AddMailHistoryEntry(QStringLiteral("受信したメールを読めません"));
        keep(file);
        return std::nullopt;
    }
    return lines;
}

std::optional<MailboxPoll::Recipient> MailboxPoll::recipientOf(const QStringList& message, const MailSettings& settings)
{
    // The part is taken after "subject:", so "subject: Pass1" gives " Pass1". That is why the
    // comparison below trims it.
    const QString subject = message.at(0).mid(kSubjectPrefixLength);
    // An empty password would let any mail without a subject change the schedule.
    const bool reservation =
        !settings.reservationPassword.isEmpty() && subject.trimmed() == settings.reservationPassword;
    // A reservation is answered at the sender's reply address; any other mail goes to the
    // forwarding address. If SingleAddress gives nothing, the message is kept.
    const std::optional<QString> to = SingleAddress(reservation ? ReplyAddress(message) : settings.forwardAddress);
    if (!to) {
        m_sender.AddMailHistoryEntry(reservation
                                         ? QStringLiteral("返信先のアドレスが正しくないため、メールを保存しました")
                                         : QStringLiteral("転送先のアドレスが正しくないため、メールを保存しました"));
        return std::nullopt;
    }
    return Recipient{reservation, *to};
}

PendingMail MailboxPoll::answer(const QStringList& message, const Recipient& recipient)
{
    if (!recipient.reservation) {
        const QString subject = message.at(0).mid(kSubjectPrefixLength);
        // The forwarded body joins parts 1 to 4 (from, reply-to, date and body) with CR LF, so it
        // begins with the original's header lines.
        return PendingMail{recipient.to, OneLine(QStringLiteral("Fw:") + subject), message.mid(1, 4).join(kCrLf)};
    }
    const QString result = ProcessReservationMail(message.at(4), m_schedule, m_clock, m_registration);
    // An answer from ProcessReservationMail that starts with "NG" marks a failed reservation.
    const QString subject =
        result.startsWith(QStringLiteral("NG")) ? QStringLiteral("予約失敗") : QStringLiteral("予約受理");
    return PendingMail{recipient.to, subject, ReplyDateLine(m_clock.now()) + kCrLf + result};
}

void MailboxPoll::keep(const QString& file)
{
    const QDir kept(UnreadableMailFolder(m_folder));
    const QFileInfo source(file);
    // A name already kept from an earlier poll gets a number, so no kept message is replaced.
    QString target = kept.filePath(source.fileName());
    for (int n = 1; QFileInfo::exists(target); ++n) {
        // For example, "msg.eml" becomes "msg-1.eml", then "msg-2.eml", and so on until a name is
        // free. completeBaseName keeps any inner dots.
        target = kept.filePath(QStringLiteral("%1-%2.%3").arg(source.completeBaseName()).arg(n).arg(source.suffix()));
    }
    // If the folder cannot be made or the rename fails, the file stays where the library saved it,
    // and only the log says so.
    if (!kept.mkpath(QStringLiteral(".")) || !QFile::rename(file, target)) {
        qCWarning(lcMail).noquote() << "a message that was not passed on stays in" << file;
        return;
    }
    qCWarning(lcMail).noquote() << "a message that was not passed on is kept in" << target;
}

void MailboxPoll::deliver(const PendingMail& mail, const QString& sentText, const MailSettings& settings)
{
    const QString error = m_sender.send(settings, mail, kSendAttempts);
    if (error.isEmpty()) {
        m_sender.AddMailHistoryEntry(sentText);
        return;
    }
    m_sender.AddMailHistoryEntry(error);
    // The mail becomes the pending mail, so SendPendingMail tries it again on a later tick.
    m_sender.setPending(mail);
}

} // namespace quillan
