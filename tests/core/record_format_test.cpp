/*
 * Checks the comma-separated record format. RecordWriter builds file bytes one value at a time,
 * and SplitRecords parses bytes into records. Each parsed value keeps its raw bytes and whether it
 * was quoted. Strings pass through code page 932 in both directions, while numbers are plain
 * signed decimals that must fit in 64 bits. Damage marks only the record it occurs in, and parsing
 * carries on with the following lines. The tests check the exact bytes written, round trips, value
 * conversions, and a limit on how many records large garbage input can produce.
 */
#include "core/record_format.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace quillan {
namespace {

// The text of the only value of the only record, or nullopt.
std::optional<QString> OnlyText(const QByteArray& bytes)
{
    // Any other shape gives nullopt: several records, several values, or a damaged record. Callers
    // then compare the text alone.
    const std::vector<Record> records = SplitRecords(bytes);
    if (records.size() != 1 || records[0].values.size() != 1 || records[0].damaged()) {
        return std::nullopt;
    }
    return records[0].values[0].text();
}

TEST(RecordWriterTest, WritesNumbersAndQuotedStringsAsCommaSeparatedRecords)
{
    RecordWriter writer;
    // Numbers are written unquoted and in full, even with 14 digits. Values in one record are
    // joined by commas.
    writer.number(20240108210000);
    writer.number(-3);
    writer.number(0);
    writer.string(QStringLiteral("a, b\r\nc"));
    writer.endRecord();
    writer.number(1);
    writer.endRecord();
    // The comma and CRLF inside the quoted string are written unchanged. Only endRecord adds the
    // CRLF that ends a record.
    EXPECT_EQ(writer.bytes(), QByteArray("20240108210000,-3,0,\"a, b\r\nc\"\r\n1\r\n"));
}

TEST(RecordWriterTest, WritesCodePage932AndReadsItBackByteForByte)
{
    const QString text = QStringLiteral("～－①ｶﾅ\r\n表");
    RecordWriter writer;
    writer.string(text);
    writer.endRecord();
    const QByteArray expected = QByteArray::fromHex("22"
                                                    "8160"
                                                    "817c"
                                                    "8740"
                                                    "b6c5"
                                                    "0d0a"
                                                    "955c"
                                                    "22"
                                                    "0d0a");
    // Each character of the text is written in the code page's own one- or two-byte form, with the
    // line break kept inside the quotes.
    EXPECT_EQ(writer.bytes(), expected);

    // Reading the written bytes back gives the exact starting text, including the half-width
    // characters and the line break.
    EXPECT_EQ(OnlyText(writer.bytes()), text);
}

TEST(RecordWriterTest, ADoubleQuoteInAStringIsWrittenFullWidthSoTheFileReadsBack)
{
    RecordWriter writer;
    writer.string(QStringLiteral("say \"hi\""));
    writer.number(5);
    writer.endRecord();
    // ＂ is FA 57 in the Windows table of the code page.
    EXPECT_EQ(writer.bytes(), QByteArray("\"say \xfa\x57hi\xfa\x57\",5\r\n"));

    const std::vector<Record> records = SplitRecords(writer.bytes());
    ASSERT_EQ(records.size(), 1u);
    ASSERT_EQ(records[0].values.size(), 2u);
    // Reading back gives the full-width quote, not the one that was typed, so the conversion only
    // goes one way.
    EXPECT_EQ(records[0].values[0].text(), QStringLiteral("say ＂hi＂"));
    EXPECT_EQ(records[0].values[1].number(), 5);
}

TEST(RecordWriterTest, ControlBytesReadAndWriteBackAsTheSameBytes)
{
    // The code page keeps every byte below 80 as it is, beside two-byte characters too.
    const QByteArray file("\"\x1a\x1c\x7f\x95\x5c\x1a\"\r\n");
    const std::optional<QString> text = OnlyText(file);
    // Control bytes decode to the code points of the same value, and the two-byte character
    // between them is still recognised.
    EXPECT_EQ(text, QString::fromUtf16(u"\u001a\u001c\u007f表\u001a"));
    RecordWriter writer;
    writer.string(text.value_or(QString()));
    writer.endRecord();
    // Writing that text again gives back exactly the bytes that were read.
    EXPECT_EQ(writer.bytes(), file);
}

TEST(RecordWriterTest, BytesThatAreNoCharacterReadAsReplacementsAndWriteAsQuestionMarks)
{
    // The first value ends with two bytes that cannot be decoded, and the second ends with a lead
    // byte that has no second byte.
    const std::vector<Record> records = SplitRecords(QByteArray("\"a\xff\x81\",\"\x95\x5c\x81\"\r\n"));
    ASSERT_EQ(records.size(), 1u);
    ASSERT_EQ(records[0].values.size(), 2u);
    const std::optional<QString> first = records[0].values[0].text();
    const std::optional<QString> second = records[0].values[1].text();
    // Each undecodable byte becomes its own U+FFFD, so two bad bytes give two replacements.
    EXPECT_EQ(first, QString::fromUtf16(u"a\ufffd\ufffd"));
    EXPECT_EQ(second, QString::fromUtf16(u"表\ufffd"));
    RecordWriter writer;
    writer.string(first.value_or(QString()));
    writer.string(second.value_or(QString()));
    // U+FFFD cannot be written in the code page, so the writer puts ? in its place. No endRecord
    // is called, so no CRLF follows.
    EXPECT_EQ(writer.bytes(), QByteArray("\"a??\",\"\x95\x5c?\""));
}

// The records as text: each record in brackets, values separated by |, quoted values in
// quotes, a damaged record marked with ! before its bracket.
std::string Render(const std::vector<Record>& records)
{
    std::string out;
    for (const Record& record : records) {
        out += record.damaged() ? "![" : "[";
        for (std::size_t i = 0; i < record.values.size(); ++i) {
            const RecordValue& value = record.values[i];
            out += (i > 0 ? "|" : "");
            // A NUL byte shows as @, so the expected text can hold it.
            const std::string shown = value.bytes.toByteArray().replace('\0', '@').toStdString();
            // Quoted values are shown inside quotes, so an empty quoted string ("") can be told
            // apart from an empty field.
            out += value.quoted ? '"' + shown + '"' : shown;
        }
        out += "]";
    }
    return out;
}

// name becomes the test's suffix, and records is the expected output of Render.
struct SplitCase
{
    const char* name;
    QByteArray bytes;
    const char* records;
};

class SplitRecordsCases : public testing::TestWithParam<SplitCase>
{
};

TEST_P(SplitRecordsCases, SplitsAtLineEndsOutsideQuotesAndKeepsDamageInItsRecord)
{
    EXPECT_EQ(Render(SplitRecords(GetParam().bytes)), GetParam().records);
}

// A worked case: in "1\r\n\"abc,5\r\n6\r\n", the quote opened on line two is not closed by the end
// of that line. That record is marked damaged with an empty quoted value, and parsing resumes at
// "6".
INSTANTIATE_TEST_SUITE_P(
    Cases, SplitRecordsCases,
    testing::Values(
        SplitCase{"crlf_lf_and_cr_each_end_a_record", QByteArray("1,-2\r\n3\n4\r5"), "[1|-2][3][4][5]"},
        SplitCase{"string_holds_commas_and_line_breaks", QByteArray("\"a,b\r\nc\",7\r\n8\r\n"), "[\"a,b\r\nc\"|7][8]"},
        SplitCase{"empty_string_and_empty_field", QByteArray("\"\",,1\r\n"), "[\"\"||1]"},
        SplitCase{"blanks_around_values_are_dropped", QByteArray(" 7 , \"x\" \t\r\n"), "[7|\"x\"]"},
        SplitCase{"blank_lines_are_no_records", QByteArray("1\r\n\r\n  \r\n2\r\n\r\n"), "[1][2]"},
        SplitCase{"text_after_closing_quote_damages_only_its_record", QByteArray("\"ab\"cd,1\r\n2\r\n"),
                  "![\"ab\"|1][2]"},
        SplitCase{"nul_byte_damages_only_its_record", QByteArray("1,\"a\0b\"\r\n2\r\n", 12), "![1|\"a@b\"][2]"},
        SplitCase{"unclosed_quote_ends_its_record_at_the_line_end", QByteArray("1\r\n\"abc,5\r\n6\r\n"),
                  "[1]![\"\"][6]"},
        SplitCase{"unclosed_quote_in_the_last_line", QByteArray("1\r\n2,\"abc"), "[1]![2|\"\"]"},
        SplitCase{"empty_file", QByteArray(), ""}),
    [](const testing::TestParamInfo<SplitCase>& info) { return std::string(info.param.name); });

TEST(RecordValueTest, NumbersArePlainDecimalsWithinSixtyFourBits)
{
    // The plus sign, a doubled minus, an inner minus, a bare minus, a decimal point, a letter
    // suffix and a quoted value are all rejected. A 20-digit value overflows 64 bits, while both
    // 64-bit limits parse exactly.
    const std::vector<Record> records = SplitRecords(
        QByteArray("+1,--1,1-2,-,1.5,1a,\"12\",99999999999999999999,-9223372036854775808,9223372036854775807,-3"));
    ASSERT_EQ(records.size(), 1u);
    std::vector<std::optional<std::int64_t>> numbers;
    for (const RecordValue& value : records[0].values) {
        numbers.push_back(value.number());
    }
    const std::vector<std::optional<std::int64_t>> expected = {
        std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,    std::nullopt,
        std::nullopt, std::nullopt, INT64_MIN,    INT64_MAX,    std::int64_t{-3}};
    EXPECT_EQ(numbers, expected);
    // An unquoted value has no text.
    EXPECT_EQ(records[0].values[0].text(), std::nullopt);
}

TEST(SplitRecordsTest, MegabytesOfGarbageSplitIntoNoMoreRecordsThanLines)
{
    // A fixed seed makes the same garbage every run, so a failure can be reproduced.
    std::mt19937 random(932);
    std::uniform_int_distribution<int> byte(0, 255);
    QByteArray garbage(4 * 1024 * 1024, Qt::Uninitialized);
    for (char& c : garbage) {
        c = static_cast<char>(byte(random));
    }
    for (const QByteArray& bytes : {garbage, QByteArray(3 * 1024 * 1024, ','), QByteArray(3 * 1024 * 1024, '\n') + '1',
                                    QByteArray(1, '"') + QByteArray(3 * 1024 * 1024, 'x')}) {
        const std::vector<Record> records = SplitRecords(bytes);
        // The limit counts every CR and LF as a possible line end, plus one for the last line. A
        // CRLF therefore counts twice, which makes the limit loose. It only rules out records
        // appearing from nowhere.
        EXPECT_LE(static_cast<qsizetype>(records.size()), bytes.count('\n') + bytes.count('\r') + 1);
    }
    // Three million empty lines give no records; only the final "1" becomes one.
    EXPECT_EQ(Render(SplitRecords(QByteArray(3 * 1024 * 1024, '\n') + '1')), "[1]");
}

} // namespace
} // namespace quillan
