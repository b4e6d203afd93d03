#include "reply_address.h"

#include "mail_address.h"

namespace quillan {
namespace {

// The header names with their colon and the space after it, as ReadMail writes them.
constexpr int kFromPrefixLength = 6;     // "from: "
constexpr int kReplyToPrefixLength = 10; // "reply-to: "

} // namespace

QString ReplyAddress(const QStringList& mail)
{
    const QString replyTo = mail.value(2);
    if (replyTo == QStringLiteral("reply-to:")) {
        return mail.value(1).mid(kFromPrefixLength);
    }
    return replyTo.mid(kReplyToPrefixLength);
}

std::optional<QString> SingleAddress(const QString& value)
{
    return SingleMailAddress(value);
}

} // namespace quillan
