#pragma once

#include "record_format.h"
#include "time_code.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <type_traits>
#include <variant>
#include <vector>

namespace quillan {

class DataFolder;

enum class FieldKind
{
    Number,   // a plain decimal within the field's range
    TimeCode, // 14 digits YYYYMMDDhhmmss naming a real moment, or 0 for none
    Text      // a quoted string
};

using FieldValue = std::variant<std::int64_t, QString>;

// One value of a record: its name for the log, its kind, the range a number must lie in, the
// value a reset record takes, and how it is taken from and put into the thing it describes.
template <typename T> struct FieldSpec
{
    QString name;
    FieldKind kind = FieldKind::Number;
    std::int64_t low = 0;
    std::int64_t high = 0;
    FieldValue defaultValue;
    std::function<FieldValue(const T&)> get;
    std::function<void(T&, const FieldValue&)> set;
};

// What a damaged record does to the values it would have supplied. A record the file does not
// hold at all always leaves them as they were.
enum class OnDamage
{
    KeepValues,
    ResetToDefaults
};

// The fields of one kind of record, in file order. The reader and the writer both follow it.
template <typename T> struct RecordLayout
{
    std::vector<FieldSpec<T>> fields;
    OnDamage onDamage = OnDamage::KeepValues;
    // What the log says was assumed for a damaged record, e.g. "slot left empty".
    QString repair;
};

// The accessor of a layout that describes a plain value rather than a field of a structure.
inline constexpr auto kWholeValue = [](auto& value) -> auto&
{
    return value;
};

// A number within low..high, stored in whatever integer the accessor reaches: a member pointer
// or a callable such as [](auto& r) -> auto& { return r.weekdays[0]; }.
template <typename T, typename Access>
FieldSpec<T> NumberField(QString name, std::int64_t low, std::int64_t high, Access access)
{
    return FieldSpec<T>{std::move(name),
                        FieldKind::Number,
                        low,
                        high,
                        FieldValue(std::int64_t{0}),
                        [access](const T& from) { return FieldValue(std::int64_t{std::invoke(access, from)}); },
                        [access](T& into, const FieldValue& value) {
                            auto& field = std::invoke(access, into);
                            field =
                                static_cast<std::remove_reference_t<decltype(field)>>(std::get<std::int64_t>(value));
                        }};
}

// A number taking the whole range of the integer the accessor reaches.
template <typename T, typename Access> FieldSpec<T> IntegerField(QString name, Access access)
{
    using Int = std::remove_cvref_t<std::invoke_result_t<Access, T&>>;
    return NumberField<T>(std::move(name), std::numeric_limits<Int>::min(), std::numeric_limits<Int>::max(), access);
}

template <typename T, typename Access> FieldSpec<T> TimeCodeField(QString name, Access access)
{
    return FieldSpec<T>{std::move(name),
                        FieldKind::TimeCode,
                        0,
                        0,
                        FieldValue(std::int64_t{0}),
                        [access](const T& from) { return FieldValue(std::invoke(access, from).value); },
                        [access](T& into, const FieldValue& value) {
                            std::invoke(access, into) = TimeCode{std::get<std::int64_t>(value)};
                        }};
}

template <typename T, typename Access> FieldSpec<T> TextField(QString name, Access access)
{
    return FieldSpec<T>{
        std::move(name),
        FieldKind::Text,
        0,
        0,
        FieldValue(QString()),
        [access](const T& from) { return FieldValue(std::invoke(access, from)); },
        [access](T& into, const FieldValue& value) { std::invoke(access, into) = std::get<QString>(value); }};
}

// The value a record holds for one field, or nullopt when it is of the wrong kind or out of range.
std::optional<FieldValue> ParseField(const RecordValue& value, FieldKind kind, std::int64_t low, std::int64_t high);
// What a field must hold, for the log: "a number in 0..1", "a time code", "a quoted string".
QString DescribeKind(FieldKind kind, std::int64_t low, std::int64_t high);
void WriteField(RecordWriter& writer, const FieldValue& value);

// Why the record cannot fill the layout's fields, or an empty text when it can; in that case
// the fields are filled. A damaged record fills nothing.
template <typename T> QString ReadRecord(const Record& record, const RecordLayout<T>& layout, T& into)
{
    if (record.damaged()) {
        return record.damage;
    }
    if (record.values.size() != layout.fields.size()) {
        return QStringLiteral("%1 fields instead of %2").arg(record.values.size()).arg(layout.fields.size());
    }
    std::vector<FieldValue> values;
    values.reserve(layout.fields.size());
    for (std::size_t i = 0; i < layout.fields.size(); ++i) {
        const FieldSpec<T>& field = layout.fields[i];
        std::optional<FieldValue> value = ParseField(record.values[i], field.kind, field.low, field.high);
        if (!value) {
            return QStringLiteral("field %1 (%2) is not %3")
                .arg(i + 1)
                .arg(field.name, DescribeKind(field.kind, field.low, field.high));
        }
        values.push_back(std::move(*value));
    }
    for (std::size_t i = 0; i < layout.fields.size(); ++i) {
        layout.fields[i].set(into, values[i]);
    }
    return QString();
}

template <typename T> void WriteRecord(RecordWriter& writer, const RecordLayout<T>& layout, const T& from)
{
    for (const FieldSpec<T>& field : layout.fields) {
        WriteField(writer, field.get(from));
    }
    writer.endRecord();
}

// A data file split into records, read through layouts. Every repair goes to the log with the
// file's name and the record's number.
class RecordFile
{
public:
    RecordFile(QString name, const QByteArray& bytes);
    // A missing or unreadable file holds no records.
    static RecordFile load(const DataFolder& folder, const QString& name);

    const QString& name() const { return m_name; }
    qsizetype size() const { return static_cast<qsizetype>(m_records.size()); }
    qsizetype valueCount(qsizetype index) const { return static_cast<qsizetype>(record(index).values.size()); }

    // Fills `into` from record `index` (counted from 0). A record the file does not hold leaves
    // `into` as it was; a damaged one is treated as the layout says. True when the record was read.
    template <typename T> bool read(qsizetype index, const RecordLayout<T>& layout, T& into) const
    {
        if (index >= size()) {
            return false;
        }
        const QString damage = ReadRecord(record(index), layout, into);
        if (damage.isEmpty()) {
            return true;
        }
        if (layout.onDamage == OnDamage::ResetToDefaults) {
            for (const FieldSpec<T>& field : layout.fields) {
                field.set(into, field.defaultValue);
            }
        }
        logRepair(index, damage, layout.repair);
        return false;
    }

    void logRepair(qsizetype index, const QString& damage, const QString& repair) const;

private:
    const Record& record(qsizetype index) const { return m_records[static_cast<std::size_t>(index)]; }

    QString m_name;
    std::vector<Record> m_records;
};

// The value of record `index` (counted from 0) of a file of single values; nullopt when the file
// does not hold it or holds it damaged.
template <typename T>
std::optional<T> ReadSingle(const RecordFile& file, qsizetype index, const RecordLayout<T>& layout)
{
    T value{};
    return file.read(index, layout, value) ? std::optional<T>(value) : std::nullopt;
}

// Every record of the file, in order.
template <typename T> QByteArray WriteRecords(const RecordLayout<T>& layout, const std::vector<T>& items)
{
    RecordWriter writer;
    for (const T& item : items) {
        WriteRecord(writer, layout, item);
    }
    return writer.bytes();
}

} // namespace quillan
