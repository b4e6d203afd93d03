#pragma once

#include "recording/external_recorder.h"

#include <QString>
#include <QStringList>

namespace quillan::test {

// The outside recorder as the program sees it: remembers each start (with the file it was told
// to write) and stop, answers starts as the test says, and stays busy once told to.
class ScriptedExternalRecorder final : public ExternalRecorder
{
public:
    bool start(int sampleRate, int channels, int bits, const std::function<QString()>& filePath) override
    {
        m_calls.append(QStringLiteral("start %1 %2 %3 %4").arg(sampleRate).arg(channels).arg(bits).arg(filePath()));
        return m_startSucceeds;
    }
    void stop() override { m_calls.append(QStringLiteral("stop")); }
    bool busy() const override { return m_busy; }

    void setStartSucceeds(bool succeeds) { m_startSucceeds = succeeds; }
    void setBusy(bool busy) { m_busy = busy; }
    const QStringList& calls() const { return m_calls; }

private:
    QStringList m_calls;
    bool m_startSucceeds = true;
    bool m_busy = false;
};

} // namespace quillan::test
