#pragma once

#include "mail/mail_settings.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace quillan {

class Clock;
class MailLibrary;
class Prompter;

// The mail settings dialog's test: logs in to the mailbox as typed, takes message 1 out of it as
// a poll does, shows it, and answers it (a reservation mail) or forwards it, showing every step.
// It never registers a reservation.
class MailTest
{
public:
    // `waitSeconds` (n) returns after n to n + 1 clock seconds, events running meanwhile;
    // `folder` is where the library saves the message it takes.
    MailTest(MailLibrary& library, Prompter& prompter, const Clock& clock, std::function<void(int)> waitSeconds,
             QString folder);

    // Runs the test with the values as typed, trimmed as they would be stored; `showStatus`
    // shows the retry state, emptied when the test ends.
    void run(const MailSettings& typed, const std::function<void(const QString&)>& showStatus);

private:
    void show(const QString& text);
    void answer(const QStringList& read, const MailSettings& typed);
    void forward(const QStringList& read, const MailSettings& typed);
    // Up to `attempts` sends, the retries shown; true when one went out.
    bool send(const MailSettings& typed, const QString& to, const QString& subject, const QString& body, int attempts);

    MailLibrary& m_library;
    Prompter& m_prompter;
    const Clock& m_clock;
    std::function<void(int)> m_waitSeconds;
    QString m_folder;
    std::function<void(const QString&)> m_showStatus;
};

} // namespace quillan
