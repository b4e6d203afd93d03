#include "conversion_options.h"

namespace quillan {

void ConversionOptions::resetConversionOptions()
{
    m_choices.resetOptions();
}

void ConversionOptions::runInternalStep(int signal)
{
    // The output kind follows a recording start whether or not a recording begins.
    m_choices.apply(signal);
}

} // namespace quillan
