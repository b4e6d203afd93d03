/*
 * Loads and saves the signal names and the learned remotes' names, one record per name, each
 * record holding a whole QString. Signal names are all or nothing: a single unreadable record
 * replaces all 40 with the defaults. Remote names are read one by one, and each readable name is
 * brought to 20 columns. Saving writes each array whole.
 */
#include "name_files.h"

#include "core/data_folder.h"
#include "core/record_layout.h"
#include "macro_store.h"

#include <vector>

namespace quillan {
namespace {

const QString kSignalNameFile = QStringLiteral("SigName.DAT");
const QString kRemoteNameFile = QStringLiteral("RC_NAME.DAT");

const RecordLayout<QString>& NameLayout()
{
    // The field refers to the whole value, so each record is the name itself.
    static const RecordLayout<QString> layout{{TextField<QString>(QStringLiteral("name"), kWholeValue)},
                                              OnDamage::KeepValues,
                                              QStringLiteral("default name used")};
    return layout;
}

template <std::size_t N> bool WriteNames(const std::array<QString, N>& names, DataFolder& folder, const QString& file)
{
    // The fixed array is copied into a vector for WriteRecords.
    return folder.write(file, WriteRecords(NameLayout(), std::vector<QString>(names.begin(), names.end())));
}

} // namespace

void LoadSignalNames(MacroTables& tables, const DataFolder& folder)
{
    const RecordFile file = RecordFile::load(folder, kSignalNameFile);
    SignalNames names;
    for (std::size_t signal = 0; signal < names.size(); ++signal) {
        // Names are read into a local array, so the tables change only after all 40 have been
        // read, or are set to the defaults.
        if (!file.read(static_cast<qsizetype>(signal), NameLayout(), names[signal])) {
            // One unreadable name means the file is not what it should be; none of it is trusted.
            tables.signalNames = DefaultSignalNames();
            return;
        }
    }
    tables.signalNames = std::move(names);
}

bool SaveSignalNames(const MacroTables& tables, DataFolder& folder)
{
    return WriteNames(tables.signalNames, folder, kSignalNameFile);
}

void LoadRemoteNames(MacroTables& tables, const DataFolder& folder)
{
    const RecordFile file = RecordFile::load(folder, kRemoteNameFile);
    for (int remote = 0; remote < kLearnedRemoteCount; ++remote) {
        // A fresh empty string each round, so no earlier name carries into this record.
        QString name;
        tables.remoteNames[static_cast<std::size_t>(remote)] =
            file.read(remote, NameLayout(), name) ? FitRemoteName(name) : DefaultRemoteName(remote);
    }
}

bool SaveRemoteNames(const MacroTables& tables, DataFolder& folder)
{
    return WriteNames(tables.remoteNames, folder, kRemoteNameFile);
}

} // namespace quillan
