#pragma once

#include <QString>
#include <QStringList>

namespace quillan {

// Starts another program with an argument vector, never through a shell, and does not wait for
// it to end.
class ProcessLauncher
{
public:
    virtual ~ProcessLauncher() = default;

    // False when the program could not be started.
    virtual bool startDetached(const QString& program, const QStringList& arguments, const QString& workingFolder) = 0;
};

} // namespace quillan
