#pragma once

#include "curl_transfer.h"

#include <QByteArray>
#include <QString>

namespace quillan {

// Hands one message to an SMTP server: STARTTLS when the server offers it (TLS from the start
// for "smtps://"), AUTH with the account when the server offers it. `sender` and `recipient`
// are bare addresses. Empty on success, otherwise libcurl's text.
QString SendOverSmtp(const QByteArray& serverUrl, const QString& user, const QString& password,
                     const MailConnectionOptions& options, const QString& sender, const QString& recipient,
                     const QByteArray& message);

} // namespace quillan
