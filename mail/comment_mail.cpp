/*
 * Turns a reservation's comment into a notification mail. ExpandComment fills the placeholders
 * from the reservation and its system's name, and CommentMail reads the result as a subject, a
 * "mailto:" line and a body. NotificationMailer runs both for the schedule's current reservation
 * and queues the mail on the MailSender. No mail goes out when the current system or slot is out
 * of range, or when the second line does not hold one valid mailto address.
 */
#include "comment_mail.h"

#include "mail_address.h"
#include "mail_sender.h"

#include "core/log.h"
#include "core/schedule.h"
#include "core/time_code.h"

#include <QStringList>

namespace quillan {
namespace {

const QString kLineEnd = QStringLiteral("\r\n");
const QString kMailto = QStringLiteral("mailto:");

constexpr int kFirstBsChannel = 100;
constexpr int kFirstTerrestrialAfterBs = 200;
constexpr int kFirstLineInput = 900;

QString EightDigits(DateCode date)
{
    return QStringLiteral("%1").arg(date.value, 8, 10, QLatin1Char('0'));
}

QString HourMinute(TimeCode t)
{
    return QStringLiteral("%1%2").arg(t.hour(), 2, 10, QLatin1Char('0')).arg(t.minute(), 2, 10, QLatin1Char('0'));
}

} // namespace

// Each channel is shown relative to the start of its range: 105 gives "BS5" and 903 gives "L3",
// while 200 and 99 stay "200" and "99".
QString ChannelText(int channel)
{
    if (channel >= kFirstBsChannel && channel < kFirstTerrestrialAfterBs) {
        return QStringLiteral("BS") + QString::number(channel - kFirstBsChannel);
    }
    if (channel >= kFirstLineInput) {
        return QStringLiteral("L") + QString::number(channel - kFirstLineInput);
    }
    return QString::number(channel);
}

QString ExpandComment(const QString& comment, const Reservation& reservation, const QString& systemName)
{
    // All date placeholders count from the day the reservation starts, so %tomorrow$ is that day
    // plus one and %nextweek$ that day plus seven.
    const DateCode day = reservation.fireStart.date();
    QString expanded = comment;
    expanded.replace(QStringLiteral("%today$"), EightDigits(day));
    expanded.replace(QStringLiteral("%tomorrow$"), EightDigits(AddDays(day, 1)));
    expanded.replace(QStringLiteral("%nextweek$"), EightDigits(AddDays(day, 7)));
    expanded.replace(QStringLiteral("%start$"), HourMinute(reservation.fireStart));
    expanded.replace(QStringLiteral("%end$"), HourMinute(reservation.fireEnd));
    expanded.replace(QStringLiteral("%system$"), systemName);
    expanded.replace(QStringLiteral("%ch$"), ChannelText(reservation.channel));
    return expanded;
}

std::optional<PendingMail> CommentMail(const QString& expandedComment)
{
    // The comment is split on CR LF only, so a comment of one line, or one that uses bare LF
    // breaks, asks for no mail.
    const QStringList lines = expandedComment.split(kLineEnd);
    if (lines.size() < 2) {
        return std::nullopt;
    }
    const QString mailtoLine = lines.at(1).trimmed();
    if (!mailtoLine.startsWith(kMailto)) {
        return std::nullopt;
    }
    const QString written = mailtoLine.mid(kMailto.size());
    const std::optional<QString> address = SingleMailAddress(written);
    if (!address) {
        qCWarning(lcMail).noquote() << "Not mailing the comment: the mailto: line does not hold one address:"
                                    << written;
        return std::nullopt;
    }
    // A line break left alone in the subject would end the subject header early, and the mail
    // library refuses any control character there; each becomes a blank.
    QString subject = lines.at(0);
    for (QChar& c : subject) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) {
            c = u' ';
        }
    }
    // The body keeps its CR LF breaks and is empty for a two-line comment; %title$ takes the
    // subject after its control characters were blanked.
    QString body = lines.mid(2).join(kLineEnd);
    body.replace(QStringLiteral("%title$"), subject);
    return PendingMail{*address, subject, body};
}

NotificationMailer::NotificationMailer(const Schedule& schedule, MailSender& sender)
    : m_schedule(schedule), m_sender(sender)
{}

void NotificationMailer::SendCommentMail(const QString& comment)
{
    const int system = m_schedule.currentSystem;
    const int slot = m_schedule.currentReservation;
    // Systems count from 0 and slots from 1; outside those ranges no reservation is current, and
    // the schedule is not indexed.
    if (system < 0 || system > m_schedule.systemMax() || slot < 1 || slot > m_schedule.reservationMax()) {
        qCWarning(lcMail) << "No comment mail: system" << system << "slot" << slot << "is no reservation";
        return;
    }
    const std::optional<PendingMail> mail =
        CommentMail(ExpandComment(comment, m_schedule.at(system, slot), m_schedule.system(system).systemName));
    if (!mail) {
        return;
    }
    // A send at work reports the fate of its own mail; this one just takes the queue.
    if (!m_sender.busy() && !m_sender.SendPendingMail()) {
        m_sender.AddMailHistoryEntry(QStringLiteral("破棄:") + m_sender.pending().subject);
    }
    m_sender.setPending(*mail);
    m_sender.SendPendingMail();
}

} // namespace quillan
