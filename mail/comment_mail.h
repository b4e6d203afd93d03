#pragma once

#include "mail_settings.h"

#include "core/comment_mailer.h"

#include <QString>

#include <optional>

namespace quillan {

class MailSender;
class Schedule;
struct Reservation;

// The channel as a comment shows it: BS channels (100..199) as "BS" and their number, line
// inputs (900 and above) as "L" and theirs, every other channel as its number.
QString ChannelText(int channel);

// The comment with its placeholders filled in from the reservation and its system's name:
// %today$, %tomorrow$ and %nextweek$ as dates YYYYMMDD counted from the day of the start,
// %start$ and %end$ as hhmm, %system$ and %ch$. Each is replaced everywhere, in that order.
QString ExpandComment(const QString& comment, const Reservation& reservation, const QString& systemName);

// The mail an expanded comment asks for: its first line is the subject and its second line,
// blanks around it aside, "mailto:" and the address; what follows the second line is the body,
// with %title$ standing for the subject. Nothing when the comment asks for no mail or when the
// address is not one well-formed address.
std::optional<PendingMail> CommentMail(const QString& expandedComment);

// Mails the comment of the reservation whose start macro has just run, when the comment asks
// for it. The mail replaces a pending one that still cannot be sent, and that loss is logged.
class NotificationMailer final : public CommentMailer
{
public:
    NotificationMailer(const Schedule& schedule, MailSender& sender);

    void SendCommentMail(const QString& comment) override;

private:
    const Schedule& m_schedule;
    MailSender& m_sender;
};

} // namespace quillan
