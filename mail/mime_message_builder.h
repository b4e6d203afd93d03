#pragma once

#include "mail_address.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace quillan {

// An outgoing mail as sent: UTF-8 throughout (encoded words in the header, an encoded body),
// with Date and Message-Id, CR LF line ends. `subject` must hold no control character (a
// line break would start a header of its own); nothing is built then.
std::optional<QByteArray> BuildMessage(const MailAddress& to, const MailAddress& from, const QString& subject,
                                       const QString& body);

} // namespace quillan
