#pragma once

#include "mail_settings.h"

#include "scheduler/next_occurrence.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace quillan {

class Clock;
class MailLibrary;
class MailSender;
class Schedule;

// One look into the mailbox: takes message 1, registers it when its subject is the
// reservation password and answers the sender, forwards it otherwise. Library failures are
// retried, then written to the history; a reply or forward that cannot be sent becomes the
// pending mail.
class MailboxPoll
{
public:
    static constexpr int kStatAttempts = 20;
    static constexpr int kSaveAttempts = 5;
    static constexpr int kSendAttempts = 7;

    // `folder` is the data folder, where the library saves the messages. `registration` saves
    // the schedule and redraws the list once a mailed reservation is stored.
    MailboxPoll(MailSender& sender, MailLibrary& library, Schedule& schedule, const Clock& clock, QString folder,
                SettleActions registration);

    void CheckMailbox();

private:
    // Who the answer to a read message goes to.
    struct Recipient
    {
        bool reservation = false;
        QString to;
    };

    // The path of the file that holds message 1, or nothing once the failure was logged.
    std::optional<QString> saveMessage(const MailSettings& settings);
    // The message's lines, or nothing once the failure was logged and the file kept.
    std::optional<QStringList> readMessage(const QString& file);
    // Nothing, after a history entry, when the address the answer needs is not usable.
    std::optional<Recipient> recipientOf(const QStringList& message, const MailSettings& settings);
    PendingMail answer(const QStringList& message, const Recipient& recipient);
    // Moves a message taken from the mailbox but neither read nor passed on to where the
    // library keeps the messages it cannot read, so that none is lost.
    void keep(const QString& file);
    void deliver(const PendingMail& mail, const QString& sentText, const MailSettings& settings);

    MailSender& m_sender;
    MailLibrary& m_library;
    Schedule& m_schedule;
    const Clock& m_clock;
    QString m_folder;
    SettleActions m_registration;
};

} // namespace quillan
