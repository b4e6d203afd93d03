/*
 * Checks a typed server name and builds a URL from it. A scheme, if one is given, must be the
 * protocol's plain or secure scheme; when none is given, the plain scheme is used. What remains
 * must match the host-and-port pattern.
 */
#include "mail_server_address.h"

#include <QRegularExpression>

namespace quillan {

std::optional<QByteArray> MailServerUrl(const QString& server, MailProtocol protocol)
{
    const QString plain = protocol == MailProtocol::Pop3 ? QStringLiteral("pop3") : QStringLiteral("smtp");
    const QString secure = plain + u's';

    QString rest = server.trimmed();
    QString scheme = plain;
    const qsizetype separator = rest.indexOf(QStringLiteral("://"));
    if (separator >= 0) {
        scheme = rest.left(separator).toLower();
        if (scheme != plain && scheme != secure) {
            return std::nullopt;
        }
        rest = rest.mid(separator + 3);
    }
    // Only one trailing slash is removed, so "host//" still fails the pattern.
    if (rest.endsWith(u'/')) {
        rest.chop(1);
    }
    // A host name, an IPv4 address or a bracketed IPv6 address, then an optional port.
    static const QRegularExpression hostAndPort(QStringLiteral(
        "^(?:[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?(?:\\.[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?)*"
        "|\\[[0-9A-Fa-f:.]+\\])(?::([0-9]{1,5}))?$"));
    const QRegularExpressionMatch match = hostAndPort.match(rest);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    if (match.hasCaptured(1)) {
        // The pattern admits up to five digits, so a port such as "99999" matches the pattern and
        // is refused here. Port "0" is refused here too.
        const int port = match.captured(1).toInt();
        if (port < 1 || port > 65535) {
            return std::nullopt;
        }
    }
    // Every character the pattern admits is ASCII, so toLatin1 loses nothing.
    return (scheme + QStringLiteral("://") + rest).toLatin1();
}

} // namespace quillan
