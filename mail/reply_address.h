#pragma once

#include <QString>
#include <QStringList>

namespace quillan {

// Where a received mail is answered: its reply-to value, or its from value when it has no
// reply-to header. `mail` is what ReadMail answers for the header list
// "subject:from:reply-to:date:" (the subject, from, reply-to and date lines, then the body).
// The value is as the mail gave it; SingleMailAddress decides whether it can be used.
QString ReplyAddress(const QStringList& mail);

} // namespace quillan
