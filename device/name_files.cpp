#include "name_files.h"

#include "core/data_folder.h"
#include "core/record_format.h"
#include "macro_store.h"

#include <optional>

namespace quillan {
namespace {

const QString kSignalNameFile = QStringLiteral("SigName.DAT");
const QString kRemoteNameFile = QStringLiteral("RC_NAME.DAT");

template <std::size_t N> bool WriteNames(const std::array<QString, N>& names, DataFolder& folder, const QString& file)
{
    RecordWriter writer;
    for (const QString& name : names) {
        writer.string(name);
        writer.endRecord();
    }
    return folder.write(file, writer.bytes());
}

} // namespace

void LoadSignalNames(MacroTables& tables, const DataFolder& folder)
{
    RecordReader reader(folder.read(kSignalNameFile).value_or(QByteArray()));
    SignalNames names;
    for (QString& name : names) {
        std::optional<QString> read = reader.readString();
        if (!read) {
            // One unreadable name means the file is not what it should be; none of it is trusted.
            tables.signalNames = DefaultSignalNames();
            return;
        }
        name = std::move(*read);
    }
    tables.signalNames = std::move(names);
}

bool SaveSignalNames(const MacroTables& tables, DataFolder& folder)
{
    return WriteNames(tables.signalNames, folder, kSignalNameFile);
}

void LoadRemoteNames(MacroTables& tables, const DataFolder& folder)
{
    RecordReader reader(folder.read(kRemoteNameFile).value_or(QByteArray()));
    for (int remote = 0; remote < kLearnedRemoteCount; ++remote) {
        const std::optional<QString> name = reader.readString();
        tables.remoteNames[static_cast<std::size_t>(remote)] = name ? FitRemoteName(*name) : DefaultRemoteName(remote);
    }
}

bool SaveRemoteNames(const MacroTables& tables, DataFolder& folder)
{
    return WriteNames(tables.remoteNames, folder, kRemoteNameFile);
}

} // namespace quillan
