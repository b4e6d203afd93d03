#pragma once

#include "mail_library.h"

#include <QByteArray>
#include <QString>

namespace quillan {

// Larger messages are refused unread, so a hostile one cannot take all memory.
inline constexpr qint64 kLargestReadableMessageBytes = 32 * 1024 * 1024;

// A received message as the program reads it. `headerList` names headers, each followed by a
// colon ("subject:from:reply-to:date:"); the answer holds "<name>: <value>" for each, in that
// order (just "<name>:" when the message has no such header or it is empty), then the body
// text. Values are decoded (RFC 2047 words, any character set) and have no line breaks or
// other control characters. The body is the first text part, decoded, with CR LF line ends.
// A failure text when the bytes are not a mail message (nothing that names a sender or a
// subject) or cannot be parsed; any input is safe to hand in.
MailAnswer ReadMessage(const QByteArray& bytes, const QString& headerList);

// The same for the message in a file.
MailAnswer ReadMessageFile(const QString& path, const QString& headerList);

} // namespace quillan
