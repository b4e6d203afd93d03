#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace quillan {

// What a file looked like at one moment: its length and when it was last written.
struct FileState
{
    qint64 size = 0;
    QDateTime lastModified;

    bool operator==(const FileState&) const = default;
};

// The file operations of one conversion, behind a seam so the job's decisions can be checked
// against a file system that fails on purpose.
class ConverterFiles
{
public:
    virtual ~ConverterFiles() = default;

    // nullopt when there is no such file.
    virtual std::optional<FileState> state(const QString& path) const = 0;
    // Deletes the file; a missing file or any other error is ignored (and logged).
    virtual void killFile(const QString& path) = 0;
    // Puts `from` in the place of `to` in one step, so `to` is either the old or the new file,
    // never gone. False when that failed; both files are then as they were.
    virtual bool replace(const QString& from, const QString& to) = 0;
    virtual void makeCurrentFolder(const QString& folder) = 0;
};

// The local file system.
class LocalFiles final : public ConverterFiles
{
public:
    std::optional<FileState> state(const QString& path) const override;
    void killFile(const QString& path) override;
    bool replace(const QString& from, const QString& to) override;
    void makeCurrentFolder(const QString& folder) override;
};

// The folder `filePath` as the tools are given it: unchanged (this platform has no short names),
// ending in "/"; `programFolder` instead when the folder is empty or does not exist.
QString getShortName(const QString& filePath, const QString& programFolder);

} // namespace quillan
