#include "record_format.h"

#include "sjis_codec.h"

#include <cstring>
#include <limits>
#include <utility>

namespace quillan {
namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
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

// Walks the bytes once, record by record.
class RecordSplitter
{
public:
    explicit RecordSplitter(const QByteArray& bytes) : m_bytes(bytes) {}

    std::vector<Record> split()
    {
        std::vector<Record> records;
        while (m_pos < m_bytes.size()) {
            Record record = nextRecord();
            if (!IsBlankRecord(record)) {
                records.push_back(std::move(record));
            }
        }
        return records;
    }

private:
    static bool IsBlankRecord(const Record& record)
    {
        return !record.damaged() && record.values.size() == 1 && !record.values.front().quoted &&
               record.values.front().bytes.isEmpty();
    }

    Record nextRecord()
    {
        Record record;
        record.source = m_bytes;
        const qsizetype begin = m_pos;
        for (;;) {
            skipBlanks();
            record.values.push_back(m_pos < m_bytes.size() && m_bytes[m_pos] == '"' ? quotedValue(record)
                                                                                    : plainValue());
            if (m_pos < m_bytes.size() && m_bytes[m_pos] == ',') {
                ++m_pos;
                continue;
            }
            break;
        }
        if (std::memchr(m_bytes.constData() + begin, '\0', static_cast<std::size_t>(m_pos - begin)) != nullptr) {
            record.damage = QStringLiteral("a NUL byte");
        }
        skipLineEnd();
        return record;
    }

    RecordValue plainValue()
    {
        const qsizetype begin = m_pos;
        skipToDelimiter();
        qsizetype end = m_pos;
        while (end > begin && IsBlank(m_bytes[end - 1])) {
            --end;
        }
        return RecordValue{QByteArrayView(m_bytes).sliced(begin, end - begin), false};
    }

    RecordValue quotedValue(Record& record)
    {
        // A quoted value ends at the next double quote. No byte of a two-byte character is a
        // double quote, a comma or a line end, so the bytes can be searched as they are.
        const qsizetype close = m_bytes.indexOf('"', m_pos + 1);
        const qsizetype lineEnd = lineEndBetween(m_pos + 1, close < 0 ? m_bytes.size() : close);
        // A value may hold line breaks, but one whose "closing" quote lies on a later line and
        // runs into more text is a quote that never closed: the later quote opens a value of
        // the next record.
        if (close < 0 || (lineEnd < close && !endsValue(close + 1))) {
            record.damage = QStringLiteral("a quote that never closes");
            m_pos = lineEnd;
            return RecordValue{QByteArrayView(), true};
        }
        RecordValue value{QByteArrayView(m_bytes).sliced(m_pos + 1, close - m_pos - 1), true};
        m_pos = close + 1;
        skipBlanks();
        if (!endsValue(m_pos)) {
            record.damage = QStringLiteral("text after a closing quote");
            skipToDelimiter();
        }
        return value;
    }

    // True when only blanks stand between `pos` and a delimiter or the end of the file.
    bool endsValue(qsizetype pos) const
    {
        while (pos < m_bytes.size() && IsBlank(m_bytes[pos])) {
            ++pos;
        }
        return pos >= m_bytes.size() || IsDelimiter(m_bytes[pos]);
    }

    // The first CR or LF in begin..end, or end.
    qsizetype lineEndBetween(qsizetype begin, qsizetype end) const
    {
        for (qsizetype pos = begin; pos < end; ++pos) {
            if (m_bytes[pos] == '\r' || m_bytes[pos] == '\n') {
                return pos;
            }
        }
        return end;
    }

    void skipBlanks()
    {
        while (m_pos < m_bytes.size() && IsBlank(m_bytes[m_pos])) {
            ++m_pos;
        }
    }

    void skipToDelimiter()
    {
        while (m_pos < m_bytes.size() && !IsDelimiter(m_bytes[m_pos])) {
            ++m_pos;
        }
    }

    void skipLineEnd()
    {
        if (m_pos < m_bytes.size() && m_bytes[m_pos] == '\r') {
            ++m_pos;
            if (m_pos < m_bytes.size() && m_bytes[m_pos] == '\n') {
                ++m_pos;
            }
        } else if (m_pos < m_bytes.size() && m_bytes[m_pos] == '\n') {
            ++m_pos;
        }
    }

    const QByteArray& m_bytes;
    qsizetype m_pos = 0;
};

} // namespace

std::optional<std::int64_t> RecordValue::number() const
{
    return quoted ? std::nullopt : ParseDecimal(bytes);
}

std::optional<QString> RecordValue::text() const
{
    return quoted ? std::optional<QString>(DecodeText(bytes)) : std::nullopt;
}

std::vector<Record> SplitRecords(const QByteArray& bytes)
{
    return RecordSplitter(bytes).split();
}

void RecordWriter::number(std::int64_t value)
{
    beginValue();
    m_bytes += QByteArray::number(value);
}

QString QuotableText(QString text)
{
    return text.replace(u'"', u'＂');
}

void RecordWriter::string(const QString& text)
{
    beginValue();
    m_bytes += '"';
    m_bytes += EncodeSjis(QuotableText(text));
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
