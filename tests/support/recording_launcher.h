#pragma once

#include "recording/process_launcher.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace quillan::test {

// Starts nothing: remembers each program, argument vector and folder it is asked to start, and
// fails every start once told to.
class RecordingLauncher final : public ProcessLauncher
{
public:
    struct Launch
    {
        QString program;
        QStringList arguments;
        QString workingFolder;
    };

    bool startDetached(const QString& program, const QStringList& arguments, const QString& workingFolder) override
    {
        m_launches.push_back({program, arguments, workingFolder});
        return !m_failing;
    }

    void setFailing(bool failing) { m_failing = failing; }
    const std::vector<Launch>& launches() const { return m_launches; }

private:
    std::vector<Launch> m_launches;
    bool m_failing = false;
};

} // namespace quillan::test
