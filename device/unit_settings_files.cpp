/*
 * Loads and saves two one-value settings files in the data folder. Each file has a one-field
 * record layout that both reading and writing use. A load reads record 0 through that layout and
 * takes a default when ReadSingle yields nothing: kPortNotChosen for the port, 0 for resend.
 */
#include "unit_settings_files.h"

#include "core/data_folder.h"
#include "core/record_layout.h"

namespace quillan {
namespace {

const QString kComPortFile = QStringLiteral("ComPort.DAT");
const QString kResendFile = QStringLiteral("RetryEn.DAT");

const RecordLayout<std::int16_t>& ComPortLayout()
{
    static const RecordLayout<std::int16_t> layout{
        {IntegerField<std::int16_t>(QStringLiteral("port number"), kWholeValue)},
        OnDamage::KeepValues,
        QStringLiteral("port taken as not chosen")};
    return layout;
}

const RecordLayout<std::int16_t>& ResendLayout()
{
    // Unlike the port field, this one is bounded to 0..1, which matches the resend switch's on and
    // off values.
    static const RecordLayout<std::int16_t> layout{
        {NumberField<std::int16_t>(QStringLiteral("resend switch"), 0, 1, kWholeValue)},
        OnDamage::KeepValues,
        QStringLiteral("resend taken as off")};
    return layout;
}

} // namespace

std::int16_t LoadComPort(const DataFolder& folder)
{
    // The same default covers both a missing file and a record the layout rejects, so callers
    // cannot tell these apart.
    return ReadSingle(RecordFile::load(folder, kComPortFile), 0, ComPortLayout()).value_or(kPortNotChosen);
}

bool SaveComPort(std::int16_t portNumber, DataFolder& folder)
{
    return folder.write(kComPortFile, WriteRecords(ComPortLayout(), {portNumber}));
}

std::int16_t LoadResendSetting(const DataFolder& folder)
{
    return ReadSingle(RecordFile::load(folder, kResendFile), 0, ResendLayout()).value_or(0);
}

bool SaveResendSetting(std::int16_t enabled, DataFolder& folder)
{
    return folder.write(kResendFile, WriteRecords(ResendLayout(), {enabled}));
}

} // namespace quillan
