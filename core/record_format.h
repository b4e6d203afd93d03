#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace quillan {

// One value of a record as it stands in the file: the bytes between the commas, or between
// the double quotes of a quoted value. The bytes are a view into the file's bytes, which the
// record keeps; a value is read where its record is.
struct RecordValue
{
    QByteArrayView bytes;
    bool quoted = false;

    // A plain decimal with an optional leading minus; nullopt for anything else, a quoted value
    // included.
    std::optional<std::int64_t> number() const;
    // The text of a quoted value in code page 932; nullopt for an unquoted value.
    std::optional<QString> text() const;
};

// One record of a data file: the values of one line. A damaged record holds the reason it
// cannot be trusted as a whole.
struct Record
{
    QByteArray source; // the whole file, shared by its records, so the values' views stay valid
    std::vector<RecordValue> values;
    QString damage;

    bool damaged() const { return !damage.isEmpty(); }
};

// Splits a data file written in the record style of the program into its records: values
// separated by commas, records ended by CR LF, a lone LF or a lone CR, numbers as plain
// decimals, strings between double quotes (which may hold commas and line breaks), text in
// code page 932. Lines holding nothing but blanks are no records.
//
// Damage stays inside its record: a NUL byte, text after a closing quote or a quote that never
// closes spoils the record it stands in. An unclosed quote ends its record at the line end
// after the quote, and the next line starts a new record, so the records before it survive
// and a stray quote costs one record. A quoted value spanning lines whose closing quote runs
// into more text is taken for such an unclosed quote. Splitting takes time in proportion to the file's size.
std::vector<Record> SplitRecords(const QByteArray& bytes);

// The text as a quoted value can hold it: a double quote becomes the full-width ＂, which reads
// back as written. Editors store names this way, so what they hold is what the next start reads.
QString QuotableText(QString text);

// Builds the bytes of a data file in the same record style. A string cannot hold a double
// quote in this style, so one is written as the full-width ＂, which reads back as written.
class RecordWriter
{
public:
    void number(std::int64_t value);
    void string(const QString& text);
    // Ends the record with CR LF.
    void endRecord();

    const QByteArray& bytes() const { return m_bytes; }

private:
    void beginValue();

    QByteArray m_bytes;
    bool m_recordStarted = false;
};

} // namespace quillan
