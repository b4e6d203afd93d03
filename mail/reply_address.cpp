#include "reply_address.h"

namespace quillan {
namespace {

// The header names with their colon and the space after it, as ReadMail writes them.
constexpr int kFromPrefixLength = 6;     // "from: "
constexpr int kReplyToPrefixLength = 10; // "reply-to: "

constexpr int kMaxLocalPartLength = 64;
constexpr int kMaxDomainLength = 253;
constexpr int kMaxLabelLength = 63;

bool IsAsciiLetterOrDigit(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9');
}

// The characters an unquoted local part may hold besides dots.
bool IsAtomCharacter(QChar c)
{
    return IsAsciiLetterOrDigit(c) || QStringLiteral("!#$%&'*+/=?^_`{|}~-").contains(c);
}

bool IsDotAtom(const QString& text, int maxLength)
{
    if (text.isEmpty() || text.size() > maxLength || text.startsWith(u'.') || text.endsWith(u'.') ||
        text.contains(QStringLiteral(".."))) {
        return false;
    }
    for (const QChar c : text) {
        if (c != u'.' && !IsAtomCharacter(c)) {
            return false;
        }
    }
    return true;
}

bool IsDomain(const QString& text)
{
    if (text.isEmpty() || text.size() > kMaxDomainLength) {
        return false;
    }
    for (const QString& label : text.split(u'.')) {
        if (label.isEmpty() || label.size() > kMaxLabelLength || label.startsWith(u'-') || label.endsWith(u'-')) {
            return false;
        }
        for (const QChar c : label) {
            if (c != u'-' && !IsAsciiLetterOrDigit(c)) {
                return false;
            }
        }
    }
    return true;
}

bool IsAddressSpec(const QString& text)
{
    const qsizetype at = text.indexOf(u'@');
    if (at < 0 || text.indexOf(u'@', at + 1) >= 0) {
        return false;
    }
    return IsDotAtom(text.left(at), kMaxLocalPartLength) && IsDomain(text.mid(at + 1));
}

bool HasControlCharacter(const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f) {
            return true;
        }
    }
    return false;
}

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
    if (HasControlCharacter(value)) {
        return std::nullopt;
    }
    const QString trimmed = value.trimmed();
    QString address = trimmed;
    const qsizetype open = trimmed.indexOf(u'<');
    if (open >= 0) {
        // A display name before the address in angle brackets, and nothing after them.
        const qsizetype close = trimmed.indexOf(u'>', open);
        if (close != trimmed.size() - 1 || trimmed.indexOf(u'<', open + 1) >= 0 || trimmed.left(open).contains(u'>')) {
            return std::nullopt;
        }
        address = trimmed.mid(open + 1, close - open - 1);
    }
    if (!IsAddressSpec(address)) {
        return std::nullopt;
    }
    return address;
}

} // namespace quillan
