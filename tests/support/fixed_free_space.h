#pragma once

#include "recording/free_space_provider.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace quillan::test {

// Answers every drive with the free space the test set (nothing: the query fails) and
// remembers which folders were asked about.
class FixedFreeSpace final : public FreeSpaceProvider
{
public:
    std::optional<qint64> bytesAvailable(const QString& folder) const override
    {
        m_asked.append(folder);
        return m_bytes;
    }

    void set(std::optional<qint64> bytes) { m_bytes = bytes; }
    const QStringList& asked() const { return m_asked; }

private:
    std::optional<qint64> m_bytes = qint64{1'000'000'000};
    mutable QStringList m_asked;
};

} // namespace quillan::test
