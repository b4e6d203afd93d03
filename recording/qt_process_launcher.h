#pragma once

#include "process_launcher.h"

namespace quillan {

// Starts the program itself with the given arguments, each passed on as one argument: no shell
// ever reads them.
class QtProcessLauncher final : public ProcessLauncher
{
public:
    bool startDetached(const QString& program, const QStringList& arguments, const QString& workingFolder) override;
};

} // namespace quillan
