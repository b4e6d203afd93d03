#pragma once

#include <QLoggingCategory>

// The converter's messages: tools started and ended, files it could not delete or rename.
Q_DECLARE_LOGGING_CATEGORY(lcConverter)
