/*
 * Loads and saves the preselected copy destination as a single integer record in CopyEdit.DAT,
 * with -1 meaning that no system is chosen.
 */
#include "copy_edit_choice.h"

#include "data_folder.h"
#include "record_layout.h"

#include <cstdint>

namespace quillan {
namespace {

const QString kCopyEditFile = QStringLiteral("CopyEdit.DAT");
constexpr std::int32_t kNoSystem = -1;

const RecordLayout<std::int32_t>& CopyEditLayout()
{
    static const RecordLayout<std::int32_t> layout{
        {IntegerField<std::int32_t>(QStringLiteral("system index"), kWholeValue)},
        OnDamage::KeepValues,
        QStringLiteral("no system preselected")};
    return layout;
}

} // namespace

std::optional<int> LoadCopyEditChoice(const DataFolder& folder)
{
    const std::optional<std::int32_t> index = ReadSingle(RecordFile::load(folder, kCopyEditFile), 0, CopyEditLayout());
    // Any negative index is treated as no system, not just -1.
    if (!index || *index < 0) {
        return std::nullopt;
    }
    return *index;
}

bool SaveCopyEditChoice(std::optional<int> system, DataFolder& folder)
{
    // An empty choice is stored as kNoSystem, so loading it back yields nothing.
    return folder.write(kCopyEditFile, WriteRecords(CopyEditLayout(), {system.value_or(kNoSystem)}));
}

} // namespace quillan
