#pragma once

#include "recording_control.h"

namespace quillan {

// The conversion options and output kind that internal steps set. Records nothing itself:
// it stands where no recorder is attached.
class ConversionOptions : public RecordingControl
{
public:
    bool recordingInProgress() const override { return false; }
    void resetConversionOptions() override;
    void runInternalStep(int signal) override;

    const QString& fs44Mode() const { return m_fs44Mode; }
    const QString& deEmphasis() const { return m_deEmphasis; }
    const QString& normalize() const { return m_normalize; }
    const QString& outputKind() const { return m_outputKind; }

private:
    QString m_fs44Mode = QStringLiteral("9");
    QString m_deEmphasis = QStringLiteral("0");
    QString m_normalize = QStringLiteral("0");
    QString m_outputKind = QStringLiteral("WAVE");
};

} // namespace quillan
