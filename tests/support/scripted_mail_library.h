#pragma once

#include "mail/mail_library.h"

#include <QString>
#include <QStringList>

#include <deque>
#include <functional>

namespace quillan::test {

// The mail library as a test scripts it: each call takes the next queued answer of its kind
// (STAT, SAVD, ReadMail, SendMail) and is remembered as one line of text, e.g.
// "RcvMail pop.test test STAT" or "SendMail smtp.test to@x from@y subject". Passwords are not
// remembered. A call with nothing queued fails with the text "no answer queued".
class ScriptedMailLibrary final : public MailLibrary
{
public:
    void queueStat(MailAnswer answer) { m_stat.push_back(std::move(answer)); }
    void queueSaved(MailAnswer answer) { m_saved.push_back(std::move(answer)); }
    void queueRead(MailAnswer answer) { m_read.push_back(std::move(answer)); }
    // Empty: sent; anything else: the error text.
    void queueSend(QString result) { m_send.push_back(std::move(result)); }
    // Runs on every call, after it was remembered (time passing at the server, say).
    void setOnCall(std::function<void()> hook) { m_onCall = std::move(hook); }

    MailAnswer RcvMail(const QString& server, const QString& user, const QString&, const QString& command,
                       const QString&) override
    {
        remember(QStringLiteral("RcvMail %1 %2 %3").arg(server, user, command));
        return take(command == QStringLiteral("STAT") ? m_stat : m_saved);
    }
    MailAnswer ReadMail(const QString& file, const QString& headerList, const QString&) override
    {
        remember(QStringLiteral("ReadMail %1 %2").arg(file, headerList));
        return take(m_read);
    }
    QString SendMail(const QString& server, const QString& to, const QString& from, const QString& subject,
                     const QString& body, const QString&) override
    {
        remember(QStringLiteral("SendMail %1 %2 %3 %4").arg(server, to, from, subject));
        m_sentBodies.append(body);
        if (m_send.empty()) {
            return QStringLiteral("no answer queued");
        }
        QString result = std::move(m_send.front());
        m_send.pop_front();
        return result;
    }

    const QStringList& calls() const { return m_calls; }
    // The body of every SendMail call, in order.
    const QStringList& sentBodies() const { return m_sentBodies; }

private:
    void remember(const QString& call)
    {
        m_calls.append(call);
        if (m_onCall) {
            m_onCall();
        }
    }
    static MailAnswer take(std::deque<MailAnswer>& queue)
    {
        if (queue.empty()) {
            return QStringLiteral("no answer queued");
        }
        MailAnswer answer = std::move(queue.front());
        queue.pop_front();
        return answer;
    }

    std::deque<MailAnswer> m_stat;
    std::deque<MailAnswer> m_saved;
    std::deque<MailAnswer> m_read;
    std::deque<QString> m_send;
    std::function<void()> m_onCall;
    QStringList m_calls;
    QStringList m_sentBodies;
};

} // namespace quillan::test
