#pragma once

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>
#include <QThread>

namespace quillan::test {

// A pseudo-terminal pair made by socat. The ports of the program become our end (port 1) and a
// device that does not exist (port 2), through QUILLAN_SERIAL_PORTS; the test holds the far end.
// A pseudo-terminal has no modem lines: RTS and DTR cannot be set and CD always reads off.
class PtyPair
{
public:
    PtyPair() = default;
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    ~PtyPair()
    {
        qunsetenv("QUILLAN_SERIAL_PORTS");
        if (m_socat.state() != QProcess::NotRunning) {
            m_socat.terminate();
            m_socat.waitForFinished(5000);
        }
    }

    static bool socatInstalled() { return !QStandardPaths::findExecutable(QStringLiteral("socat")).isEmpty(); }

    // False when the pair could not be made within five seconds.
    bool make()
    {
        if (!m_folder.isValid()) {
            return false;
        }
        m_ours = filePath(QStringLiteral("ttyA"));
        m_theirs = filePath(QStringLiteral("ttyB"));
        m_socat.start(
            QStandardPaths::findExecutable(QStringLiteral("socat")),
            {QStringLiteral("pty,raw,echo=0,link=") + m_ours, QStringLiteral("pty,raw,echo=0,link=") + m_theirs});
        if (!m_socat.waitForStarted()) {
            return false;
        }
        const QDeadlineTimer deadline(5000);
        while (!(QFile::exists(m_ours) && QFile::exists(m_theirs)) && !deadline.hasExpired()) {
            QThread::msleep(10);
        }
        qputenv("QUILLAN_SERIAL_PORTS", (m_ours + u':' + missing()).toLocal8Bit());
        return QFile::exists(m_ours) && QFile::exists(m_theirs);
    }

    const QString& ours() const { return m_ours; }
    const QString& theirs() const { return m_theirs; }
    QString missing() const { return filePath(QStringLiteral("missing")); }
    QString filePath(const QString& name) const { return m_folder.filePath(name); }

private:
    QTemporaryDir m_folder;
    QString m_ours;
    QString m_theirs;
    QProcess m_socat;
};

} // namespace quillan::test
