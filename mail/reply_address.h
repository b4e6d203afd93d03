#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace quillan {

// Where a received mail is answered: its reply-to value, or its from value when it has no
// reply-to header. `mail` is what ReadMail answers for the header list
// "subject:from:reply-to:date:" (the subject, from, reply-to and date lines, then the body).
QString ReplyAddress(const QStringList& mail);

// The one mailbox that a header value or a typed address names, bare: "taro@example.jp" for
// "taro@example.jp" or "Taro <taro@example.jp>". Nothing when the value is not exactly one
// well-formed address, so that a list, a stray CR or LF, or other text never reaches a server.
std::optional<QString> SingleAddress(const QString& value);

} // namespace quillan
