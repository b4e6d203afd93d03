#include "conversion_options.h"

#include "macro_store.h"
#include "signal_catalogue.h"

namespace quillan {

void ConversionOptions::resetConversionOptions()
{
    m_fs44Mode = QStringLiteral("9");
    m_deEmphasis = QStringLiteral("0");
    m_normalize = QStringLiteral("0");
}

void ConversionOptions::runInternalStep(int signal)
{
    if (signal >= signal_code::kFs44Fast && signal <= signal_code::kFs44VeryHigh) {
        m_fs44Mode = QString::number(signal - signal_code::kFs44Fast);
    } else if (signal == signal_code::kDeEmphasis) {
        m_deEmphasis = QStringLiteral("1");
    } else if (signal == signal_code::kNormalize) {
        m_normalize = QStringLiteral("1");
    } else if (signal > signal_code::kRecordingEnd && signal < 1100) {
        // The output kind follows a recording start whether or not a recording begins.
        if (const auto kind = OutputKindText(signal / 100)) {
            m_outputKind = *kind;
        }
    }
}

} // namespace quillan
