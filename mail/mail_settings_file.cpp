/*
 * Reads and writes Mail.DAT through the shared record layouts, with one single-field layout per
 * line. LoadMailSettings and SaveMailSettings walk the same list in the same order. Loading reads
 * each line with KeepValues and that line's repair note. It then replaces a zero interval with the
 * default and normalizes both polling hours, logging a repair only when the file was long enough
 * to hold that value. Saving writes the same layouts to a file readable only by its owner.
 */
#include "mail_settings_file.h"

#include "mail_settings.h"

#include "core/data_folder.h"
#include "core/log.h"
#include "core/record_layout.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

namespace quillan {
namespace {

const QString kMailFile = QStringLiteral("Mail.DAT");

constexpr int kSecondsPerMinute = 60;
constexpr std::int64_t kLongestIntervalMinutes = 999;
constexpr int kDefaultIntervalMinutes = 60;
constexpr int kLastHour = 23;
const QString kDefaultFirstHour = QStringLiteral("00");
const QString kDefaultLastHour = QStringLiteral("23");

// The interval is stored in minutes and kept in seconds; a value out of range is kept as 0 here
// and replaced once the file is read.
FieldSpec<MailSettings> IntervalField()
{
    // The field's own bounds cover the whole 64-bit range, which leaves the range check to the
    // setter. The setter turns anything outside 1..999 into 0, which LoadMailSettings then
    // detects.
    return FieldSpec<MailSettings>{
        QStringLiteral("poll interval"),
        FieldKind::Number,
        std::numeric_limits<std::int64_t>::min(),
        std::numeric_limits<std::int64_t>::max(),
        FieldValue(std::int64_t{0}),
        [](const MailSettings& from) { return FieldValue(std::int64_t{from.mailIntervalSeconds / kSecondsPerMinute}); },
        [](MailSettings& into, const FieldValue& value) {
            const std::int64_t minutes = std::get<std::int64_t>(value);
            const bool inRange = minutes >= 1 && minutes <= kLongestIntervalMinutes;
            // For example, 15 stored minutes become 900 seconds, while 0 or 1000 become 0. Saving
            // divides by 60, so any seconds short of a whole minute are dropped.
            into.mailIntervalSeconds = inRange ? static_cast<int>(minutes) * kSecondsPerMinute : 0;
        }};
}

FieldSpec<MailSettings> FlagField(QString name, int MailSettings::*member)
{
    // Flags are bounded to the 16-bit range, but elsewhere only the value 1 turns a feature on.
    return NumberField<MailSettings>(std::move(name), std::numeric_limits<std::int16_t>::min(),
                                     std::numeric_limits<std::int16_t>::max(), member);
}

// One layout per line of the file, in file order.
const std::vector<RecordLayout<MailSettings>>& Lines()
{
    // The vector is built once on first use and serves both loading and saving, so the two cannot
    // disagree about the order of the lines.
    static const std::vector<RecordLayout<MailSettings>> lines = [] {
        const QString empty = QStringLiteral("left empty");
        const QString zero = QStringLiteral("0 taken");
        const std::vector<std::pair<FieldSpec<MailSettings>, QString>> fields{
            {TextField<MailSettings>(QStringLiteral("POP3 server"), &MailSettings::pop3Server), empty},
            {TextField<MailSettings>(QStringLiteral("SMTP server"), &MailSettings::smtpServer), empty},
            {TextField<MailSettings>(QStringLiteral("user name"), &MailSettings::mailUserId), empty},
            {TextField<MailSettings>(QStringLiteral("password"), &MailSettings::mailPassword), empty},
            {TextField<MailSettings>(QStringLiteral("own address"), &MailSettings::mailAddress), empty},
            {TextField<MailSettings>(QStringLiteral("reservation password"), &MailSettings::reservationPassword),
             empty},
            {TextField<MailSettings>(QStringLiteral("forwarding address"), &MailSettings::forwardAddress), empty},
            {FlagField(QStringLiteral("mail enabled"), &MailSettings::mailEnabled), zero},
            {IntervalField(), QStringLiteral("%1 minutes taken").arg(kDefaultIntervalMinutes)},
            {TextField<MailSettings>(QStringLiteral("first hour"), &MailSettings::checkStartHour), empty},
            {TextField<MailSettings>(QStringLiteral("last hour"), &MailSettings::checkEndHour), empty},
            {FlagField(QStringLiteral("skip while recording"), &MailSettings::skipWhileRecording), zero},
        };
        std::vector<RecordLayout<MailSettings>> layouts;
        for (const auto& [field, repair] : fields) {
            // Each layout holds exactly one field, matching the file's one value per line; the
            // paired text is that line's repair note.
            layouts.push_back(RecordLayout<MailSettings>{{field}, OnDamage::KeepValues, repair});
        }
        return layouts;
    }();
    return lines;
}

// The hour a text starts with, as two digits; the fallback when it starts with no digit or with
// a number above the last hour.
QString HourOrDefault(const QString& text, const QString& fallback)
{
    const QString trimmed = text.trimmed();
    int hour = 0;
    qsizetype digits = 0;
    // Only ASCII digits count, because isDigit also accepts digits from other scripts. The value
    // saturates at 24, so a long run of digits cannot overflow. For "123" the loop gives 1, then
    // 12, then min(124, 24) = 24, which falls back.
    while (digits < trimmed.size() && trimmed.at(digits).isDigit() && trimmed.at(digits).unicode() < 0x80) {
        hour = std::min(hour * 10 + trimmed.at(digits).digitValue(), kLastHour + 1);
        ++digits;
    }
    // For example, " 7am" gives "07" and "8:00" gives "08", while "abc" or "24" gives the
    // fallback.
    if (digits == 0 || hour > kLastHour) {
        return fallback;
    }
    return QStringLiteral("%1").arg(hour, 2, 10, QLatin1Char('0'));
}

// The text itself stays out of the log: in a file whose lines have shifted it may be the password.
void RepairHour(QString& hour, const QString& fallback, const char* which, bool fileHeldIt)
{
    const QString repaired = HourOrDefault(hour, fallback);
    // A value that needed no change is not logged. Neither is one missing from a file too short to
    // reach its line; it is repaired quietly.
    if (fileHeldIt && repaired != hour) {
        qCWarning(lcFiles).noquote() << QStringLiteral(
                                            "%1: the %2 is not an hour from 0 to 23 as two digits; \"%3\" taken")
                                            .arg(kMailFile, QLatin1String(which), repaired);
    }
    hour = repaired;
}

} // namespace

MailSettings LoadMailSettings(const DataFolder& folder)
{
    MailSettings settings;
    const RecordFile file = RecordFile::load(folder, kMailFile);
    const std::vector<RecordLayout<MailSettings>>& lines = Lines();
    for (qsizetype line = 0; line < static_cast<qsizetype>(lines.size()); ++line) {
        file.read(line, lines[static_cast<std::size_t>(line)], settings);
    }

    // These are zero-based positions in Lines(). They must follow any change to the order of the
    // lines there.
    constexpr qsizetype kIntervalLine = 8;
    constexpr qsizetype kFirstHourLine = 9;
    constexpr qsizetype kLastHourLine = 10;
    if (settings.mailIntervalSeconds == 0) {
        // A file too short to reach the interval line gets the default without a warning. A file
        // that reaches it but holds 0 or an out-of-range value is logged.
        if (file.size() > kIntervalLine) {
            qCWarning(lcFiles).noquote() << QStringLiteral(
                                                "%1: the poll interval is not from 1 to %2 minutes; %3 taken")
                                                .arg(kMailFile)
                                                .arg(kLongestIntervalMinutes)
                                                .arg(kDefaultIntervalMinutes);
        }
        // The default is 60 minutes, which is 3600 seconds.
        settings.mailIntervalSeconds = kDefaultIntervalMinutes * kSecondsPerMinute;
    }
    RepairHour(settings.checkStartHour, kDefaultFirstHour, "first hour", file.size() > kFirstHourLine);
    RepairHour(settings.checkEndHour, kDefaultLastHour, "last hour", file.size() > kLastHourLine);
    return settings;
}

bool SaveMailSettings(const MailSettings& settings, DataFolder& folder)
{
    RecordWriter writer;
    for (const RecordLayout<MailSettings>& line : Lines()) {
        WriteRecord(writer, line, settings);
    }
    const bool saved = folder.write(kMailFile, writer.bytes(), FileAccess::OwnerOnly);
    if (!saved) {
        qCWarning(lcFiles).noquote() << "Cannot save" << kMailFile;
    }
    return saved;
}

} // namespace quillan
