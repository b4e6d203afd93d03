#include "mail_address.h"

#include <QRegularExpression>

namespace quillan {
namespace {

// The longest address a mail server has to accept.
constexpr qsizetype kLongestAddress = 254;

// A dot-atom local part and a host name of letters, digits and inner hyphens.
bool IsAddress(const QString& address)
{
    static const QRegularExpression kPattern(QRegularExpression::anchoredPattern(
        QStringLiteral("[A-Za-z0-9!#$%&'*+/=?^_`{|}~-]+(\\.[A-Za-z0-9!#$%&'*+/=?^_`{|}~-]+)*"
                       "@[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?(\\.[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?)*")));
    return address.size() <= kLongestAddress && kPattern.match(address).hasMatch();
}

bool HasLineBreakOrControl(const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x20 && c != u'\t') {
            return true;
        }
        if (c.unicode() == 0x7f) {
            return true;
        }
    }
    return false;
}

} // namespace

std::optional<QString> SingleMailAddress(const QString& text)
{
    if (HasLineBreakOrControl(text)) {
        return std::nullopt;
    }
    const QString trimmed = text.trimmed();
    const qsizetype open = trimmed.indexOf(u'<');
    if (open < 0) {
        return IsAddress(trimmed) ? std::optional<QString>(trimmed) : std::nullopt;
    }
    // One name and one bracketed address, ending the text; the name holds no second address.
    if (!trimmed.endsWith(u'>') || trimmed.indexOf(u'<', open + 1) >= 0 || trimmed.count(u'>') != 1) {
        return std::nullopt;
    }
    // A quoted name may hold anything but a quote; outside quotes, nothing that starts a second address.
    QString name = trimmed.left(open);
    if (name.count(u'"') % 2 != 0) {
        return std::nullopt;
    }
    static const QRegularExpression kQuoted(QStringLiteral("\"[^\"]*\""));
    name.remove(kQuoted);
    if (name.contains(u'@') || name.contains(u',') || name.contains(u';') || name.contains(u':')) {
        return std::nullopt;
    }
    const QString address = trimmed.mid(open + 1, trimmed.size() - open - 2);
    return IsAddress(address) ? std::optional<QString>(address) : std::nullopt;
}

} // namespace quillan
