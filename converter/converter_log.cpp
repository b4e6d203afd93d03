/*
 * Defines the converter's logging category under the name "sonofilt".
 */
#include "converter/converter_log.h"

Q_LOGGING_CATEGORY(lcConverter, "sonofilt")
