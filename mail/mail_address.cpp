/*
 * Accepts exactly one mailbox, bare, in angle brackets or after a display name, by splitting at
 * the only "<" and checking the address with one anchored pattern; SingleMailAddress keeps just
 * the address.
 */
#include "mail_address.h"

#include "mail_text.h"

#include <QRegularExpression>

namespace quillan {
namespace {

// The longest address a mail server has to accept.
constexpr qsizetype kLongestAddress = 254;

bool IsBareAddress(const QString& text)
{
    static const QRegularExpression kPattern(QRegularExpression::anchoredPattern(
        QStringLiteral("[A-Za-z0-9!#$%&'*+/=?^_`{|}~-]+(\\.[A-Za-z0-9!#$%&'*+/=?^_`{|}~-]+)*"
                       "@[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?(\\.[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?)*")));
    return text.size() <= kLongestAddress && kPattern.match(text).hasMatch();
}

} // namespace

std::optional<MailAddress> ParseMailAddress(const QString& text)
{
    // Checked before trimming, since trimmed would silently remove a trailing CR or LF.
    if (HasControlCharacter(text)) {
        return std::nullopt;
    }
    const QString trimmed = text.trimmed();
    const qsizetype open = trimmed.indexOf(u'<');
    if (open < 0) {
        if (!IsBareAddress(trimmed)) {
            return std::nullopt;
        }
        return MailAddress{{}, trimmed};
    }
    if (!trimmed.endsWith(u'>') || trimmed.indexOf(u'<', open + 1) >= 0) {
        return std::nullopt;
    }
    const QString address = trimmed.mid(open + 1, trimmed.size() - open - 2).trimmed();
    QString name = trimmed.left(open).trimmed();
    if (name.size() >= 2 && name.startsWith(u'"') && name.endsWith(u'"')) {
        name = name.mid(1, name.size() - 2);
    }
    // Once its outer quotes are gone, the name may hold no comma, quote or ">", each of which
    // could start another mailbox.
    if (!IsBareAddress(address) || name.contains(u'>') || name.contains(u'"') || name.contains(u',')) {
        return std::nullopt;
    }
    return MailAddress{name, address};
}

std::optional<QString> SingleMailAddress(const QString& text)
{
    const std::optional<MailAddress> mailbox = ParseMailAddress(text);
    return mailbox ? std::optional<QString>(mailbox->address) : std::nullopt;
}

} // namespace quillan
