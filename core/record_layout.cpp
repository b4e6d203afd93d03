/*
 * Converts record values into typed field values and back, and gives a data file its records for
 * the layout readers. ParseField checks a value against a field's kind and range, DescribeKind
 * words that rule for the log when the check fails, and WriteField writes a value back through
 * RecordWriter. A RecordFile splits its bytes once, when it is built.
 */
#include "record_layout.h"

#include "data_folder.h"
#include "log.h"

namespace quillan {
namespace {

// Time codes below this have at most 14 digits; 100000000000000 itself, with 15 digits, is
// refused.
constexpr std::int64_t kTimeCodeLimit = 100000000000000; // 10^14: 14 digits

std::optional<std::int64_t> ParseTimeCode(const RecordValue& value)
{
    const std::optional<std::int64_t> number = value.number();
    // Negative numbers, quoted values and anything of 15 digits or more fail here, before the
    // calendar test.
    if (!number || *number < 0 || *number >= kTimeCodeLimit) {
        return std::nullopt;
    }
    // Year 0 and earlier are left out: a day before them has no date the codes can hold.
    const TimeCode t{*number};
    // Zero passes unchecked as the code for no time.
    if (t.value != 0 && (!IsValidTimeCode(t) || t.date().year() < 1)) {
        return std::nullopt;
    }
    return number;
}

} // namespace

std::optional<FieldValue> ParseField(const RecordValue& value, FieldKind kind, std::int64_t low, std::int64_t high)
{
    switch (kind) {
    case FieldKind::Number:
        // Both bounds are inclusive: with 0..1, the value 1 is taken and 2 is refused.
        if (const std::optional<std::int64_t> number = value.number(); number && *number >= low && *number <= high) {
            return FieldValue(*number);
        }
        return std::nullopt;
    case FieldKind::TimeCode:
        if (const std::optional<std::int64_t> code = ParseTimeCode(value)) {
            return FieldValue(*code);
        }
        return std::nullopt;
    case FieldKind::Text:
        if (std::optional<QString> text = value.text()) {
            return FieldValue(std::move(*text));
        }
        return std::nullopt;
    }
    return std::nullopt;
}

QString DescribeKind(FieldKind kind, std::int64_t low, std::int64_t high)
{
    switch (kind) {
    case FieldKind::Number:
        return QStringLiteral("a number in %1..%2").arg(low).arg(high);
    case FieldKind::TimeCode:
        return QStringLiteral("a time code");
    case FieldKind::Text:
        return QStringLiteral("a quoted string");
    }
    return QString();
}

void WriteField(RecordWriter& writer, const FieldValue& value)
{
    // The variant's alternative alone picks the writer call, so a time code is written as a plain
    // number.
    if (const auto* number = std::get_if<std::int64_t>(&value)) {
        writer.number(*number);
    } else {
        writer.string(std::get<QString>(value));
    }
}

RecordFile::RecordFile(QString name, const QByteArray& bytes) : m_name(std::move(name)), m_records(SplitRecords(bytes))
{}

RecordFile RecordFile::load(const DataFolder& folder, const QString& name)
{
    // A missing or unreadable file reads as empty bytes and so holds no records; every later read
    // returns false and leaves its target as it was.
    return RecordFile(name, folder.read(name).value_or(QByteArray()));
}

void RecordFile::logRepair(qsizetype index, const QString& damage, const QString& repair) const
{
    qCWarning(lcFiles).noquote()
        << QStringLiteral("%1 record %2: %3; %4").arg(m_name).arg(index + 1).arg(damage, repair);
}

} // namespace quillan
