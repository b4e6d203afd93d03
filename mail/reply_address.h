#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace quillan {

// Where a received mail is answered: its reply-to value, or its from value when it has no
// reply-to header. `mail` is what ReadMail answers for the header list
// "subject:from:reply-to:date:" (the subject, from, reply-to and date lines, then the body).
// The value is as the mail gave it; SingleAddress decides whether it can be used.
QString ReplyAddress(const QStringList& mail);

// The one mailbox that a header value or a typed address names, bare; nothing unless it is
// exactly one well-formed address. The same rule as the comment mail's "mailto:" line.
std::optional<QString> SingleAddress(const QString& value);

} // namespace quillan
