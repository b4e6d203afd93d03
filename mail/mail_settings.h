#pragma once

#include <QString>

namespace quillan {

// Where the program's mail goes and comes from, and when the mailbox is polled. Lives for the
// whole run; Mail.DAT fills it at start-up and the mail settings dialog replaces it.
struct MailSettings
{
    QString pop3Server;
    QString smtpServer;
    QString mailUserId;
    QString mailPassword;
    // The program's own address, the sender of every mail.
    QString mailAddress;
    // The subject that marks a reservation mail.
    QString reservationPassword;
    // Where mail that is not a reservation goes.
    QString forwardAddress;
    int mailEnabled = 0;
    int mailIntervalSeconds = 0;
    // The polling window, both hours inclusive, "00".."23".
    QString checkStartHour;
    QString checkEndHour;
    int skipWhileRecording = 0;
};

// The one mail still to be sent; nothing is pending while `to` is empty. Kept in memory only.
struct PendingMail
{
    QString to;
    QString subject;
    QString body;

    bool pending() const { return !to.isEmpty(); }
};

} // namespace quillan
