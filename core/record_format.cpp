#include "record_format.h"

#include "sjis_codec.h"

#include <limits>
#include <utility>

namespace quillan {
namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool IsBlankOrLineEnd(char c)
{
    return IsBlank(c) || c == '\r' || c == '\n';
}

bool IsDelimiter(char c)
{
    return c == ',' || c == '\r' || c == '\n';
}

std::optional<std::int64_t> ParseDecimal(QByteArrayView text)
{
    const bool negative = text.startsWith('-');
    const QByteArrayView digits = negative ? text.sliced(1) : text;
    if (digits.isEmpty()) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        const int digit = c - '0';
        // Accumulated as a negative number, whose range reaches one further than the positive.
        if (value < (std::numeric_limits<std::int64_t>::min() + digit) / 10) {
            return std::nullopt;
        }
        value = value * 10 - digit;
    }
    if (!negative) {
        if (value == std::numeric_limits<std::int64_t>::min()) {
            return std::nullopt;
        }
        value = -value;
    }
    return value;
}

template <typename Int> std::optional<Int> Narrow(std::optional<std::int64_t> value)
{
    if (!value || *value < std::numeric_limits<Int>::min() || *value > std::numeric_limits<Int>::max()) {
        return std::nullopt;
    }
    return static_cast<Int>(*value);
}

QString DecodeText(QByteArrayView bytes)
{
    for (const char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            return DecodeSjis(bytes.toByteArray());
        }
    }
    // Below 0x80 the code page is plain ASCII.
    return QString::fromLatin1(bytes);
}

} // namespace

RecordReader::RecordReader(QByteArray bytes) : m_bytes(std::move(bytes)), m_contentEnd(m_bytes.size())
{
    while (m_contentEnd > 0 && IsBlankOrLineEnd(m_bytes[m_contentEnd - 1])) {
        --m_contentEnd;
    }
}

std::optional<std::int64_t> RecordReader::readNumber()
{
    const std::optional<Field> field = nextField();
    if (!field || field->quoted || field->damaged) {
        return std::nullopt;
    }
    return ParseDecimal(QByteArrayView(m_bytes).sliced(field->begin, field->end - field->begin));
}

std::optional<std::int16_t> RecordReader::readInt16()
{
    return Narrow<std::int16_t>(readNumber());
}

std::optional<std::int32_t> RecordReader::readInt32()
{
    return Narrow<std::int32_t>(readNumber());
}

std::optional<QString> RecordReader::readString()
{
    const std::optional<Field> field = nextField();
    if (!field || !field->quoted || field->damaged) {
        return std::nullopt;
    }
    return DecodeText(QByteArrayView(m_bytes).sliced(field->begin, field->end - field->begin));
}

std::optional<RecordReader::Field> RecordReader::nextField()
{
    while (m_pos < m_contentEnd && IsBlank(m_bytes[m_pos])) {
        ++m_pos;
    }
    if (atEnd()) {
        return std::nullopt;
    }
    Field field;
    if (m_bytes[m_pos] == '"') {
        // A quoted value ends at the next double quote. No byte of a two-byte character
        // is a double quote, a comma or a line end, so the bytes can be searched as they are.
        const qsizetype close = m_bytes.indexOf('"', m_pos + 1);
        if (close < 0 || close >= m_contentEnd) {
            m_pos = m_contentEnd;
            return std::nullopt;
        }
        field.quoted = true;
        field.begin = m_pos + 1;
        field.end = close;
        m_pos = close + 1;
        while (m_pos < m_contentEnd && IsBlank(m_bytes[m_pos])) {
            ++m_pos;
        }
        // Anything between the closing quote and the delimiter spoils the value.
        if (m_pos < m_contentEnd && !IsDelimiter(m_bytes[m_pos])) {
            field.damaged = true;
            while (m_pos < m_contentEnd && !IsDelimiter(m_bytes[m_pos])) {
                ++m_pos;
            }
        }
    } else {
        field.begin = m_pos;
        while (m_pos < m_contentEnd && !IsDelimiter(m_bytes[m_pos])) {
            ++m_pos;
        }
        field.end = m_pos;
        while (field.end > field.begin && IsBlank(m_bytes[field.end - 1])) {
            --field.end;
        }
    }
    skipDelimiter();
    return field;
}

void RecordReader::skipDelimiter()
{
    if (m_pos >= m_contentEnd) {
        return;
    }
    if (m_bytes[m_pos] == '\r' && m_pos + 1 < m_contentEnd && m_bytes[m_pos + 1] == '\n') {
        m_pos += 2;
    } else {
        ++m_pos;
    }
}

void RecordWriter::number(std::int64_t value)
{
    beginValue();
    m_bytes += QByteArray::number(value);
}

void RecordWriter::string(const QString& text)
{
    beginValue();
    QString safe = text;
    safe.replace(u'"', u'＂');
    m_bytes += '"';
    m_bytes += EncodeSjis(safe);
    m_bytes += '"';
}

void RecordWriter::endRecord()
{
    m_bytes += "\r\n";
    m_recordStarted = false;
}

void RecordWriter::beginValue()
{
    if (m_recordStarted) {
        m_bytes += ',';
    }
    m_recordStarted = true;
}

} // namespace quillan
