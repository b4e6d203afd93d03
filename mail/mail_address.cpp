#include "mail_address.h"

#include "mail_text.h"

#include <QRegularExpression>

namespace quillan {
namespace {

bool IsBareAddress(const QString& text)
{
    static const QRegularExpression address(
        QStringLiteral("^[A-Za-z0-9!#$%&'*+/=?^_`{|}~.-]{1,64}@[A-Za-z0-9](?:[A-Za-z0-9.-]{0,251}[A-Za-z0-9])?$"));
    return address.match(text).hasMatch();
}

} // namespace

std::optional<MailAddress> ParseMailAddress(const QString& text)
{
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
    if (!IsBareAddress(address) || name.contains(u'>') || name.contains(u'"') || name.contains(u',')) {
        return std::nullopt;
    }
    return MailAddress{name, address};
}

} // namespace quillan
