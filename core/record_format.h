#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

namespace quillan {

// Reads the values of a data file written in the record style of the program: values
// separated by commas or line ends, numbers as plain decimals, strings between double quotes
// (which may hold commas and line breaks), text in code page 932.
//
// Every read takes one value. A damaged value (letters among digits, an empty field, a string
// where a number belongs) gives nullopt and the reader moves on to the next value, so one bad
// value costs only itself. A string whose closing quote never comes hides where the following
// values begin; reading stops there. Each read moves forward, so reading a file takes time in
// proportion to its size whatever it holds.
class RecordReader
{
public:
    explicit RecordReader(QByteArray bytes);

    std::optional<std::int64_t> readNumber();
    // A number that does not fit 16 (32) bits is damaged.
    std::optional<std::int16_t> readInt16();
    std::optional<std::int32_t> readInt32();
    std::optional<QString> readString();

    // True when nothing but blanks and line ends is left to read.
    bool atEnd() const { return m_pos >= m_contentEnd; }

private:
    struct Field
    {
        qsizetype begin = 0;
        qsizetype end = 0;
        bool quoted = false;
        bool damaged = false;
    };

    std::optional<Field> nextField();
    void skipDelimiter();

    QByteArray m_bytes;
    qsizetype m_pos = 0;
    qsizetype m_contentEnd = 0; // just past the last byte that is not a blank or line end
};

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
