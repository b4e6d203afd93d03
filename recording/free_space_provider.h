#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

namespace quillan {

// How many bytes the user may still write on the drive that holds a folder.
class FreeSpaceProvider
{
public:
    virtual ~FreeSpaceProvider() = default;

    // Nothing when the drive cannot be asked.
    virtual std::optional<qint64> bytesAvailable(const QString& folder) const = 0;
};

// Asks the file system. A folder that does not exist is answered for the nearest folder above
// it that does, the drive it would be made on.
class StorageFreeSpace final : public FreeSpaceProvider
{
public:
    std::optional<qint64> bytesAvailable(const QString& folder) const override;
};

} // namespace quillan
