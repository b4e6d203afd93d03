#include "core/record_format.h"

#include <gtest/gtest.h>

#include <random>
#include <variant>
#include <vector>

namespace quillan {
namespace {

TEST(RecordWriterTest, WritesNumbersAndQuotedStringsAsCommaSeparatedRecords)
{
    RecordWriter writer;
    writer.number(20240108210000);
    writer.number(-3);
    writer.number(0);
    writer.string(QStringLiteral("a, b\r\nc"));
    writer.endRecord();
    writer.number(1);
    writer.endRecord();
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
    EXPECT_EQ(writer.bytes(), expected);

    RecordReader reader(writer.bytes());
    EXPECT_EQ(reader.readString(), text);
    EXPECT_TRUE(reader.atEnd());
}

TEST(RecordWriterTest, ADoubleQuoteInAStringIsWrittenFullWidthSoTheFileReadsBack)
{
    RecordWriter writer;
    writer.string(QStringLiteral("say \"hi\""));
    writer.number(5);
    writer.endRecord();
    // ＂ is FA 57 in the Windows table of the code page.
    EXPECT_EQ(writer.bytes(), QByteArray("\"say \xfa\x57hi\xfa\x57\",5\r\n"));

    RecordReader reader(writer.bytes());
    EXPECT_EQ(reader.readString(), QStringLiteral("say ＂hi＂"));
    EXPECT_EQ(reader.readNumber(), 5);
}

TEST(RecordWriterTest, ControlBytesReadAndWriteBackAsTheSameBytes)
{
    // The code page keeps every byte below 80 as it is, beside two-byte characters too.
    const QByteArray file("\"\x1a\x1c\x7f\x95\x5c\x1a\"\r\n");
    RecordReader reader(file);
    const std::optional<QString> text = reader.readString();
    EXPECT_EQ(text, QString::fromUtf16(u"\u001a\u001c\u007f表\u001a"));
    RecordWriter writer;
    writer.string(text.value_or(QString()));
    writer.endRecord();
    EXPECT_EQ(writer.bytes(), file);
}

TEST(RecordWriterTest, BytesThatAreNoCharacterReadAsReplacementsAndWriteAsQuestionMarks)
{
    RecordReader reader(QByteArray("\"a\xff\x81\",\"\x95\x5c\x81\"\r\n"));
    const std::optional<QString> first = reader.readString();
    const std::optional<QString> second = reader.readString();
    EXPECT_EQ(first, QString::fromUtf16(u"a\ufffd\ufffd"));
    EXPECT_EQ(second, QString::fromUtf16(u"表\ufffd"));
    RecordWriter writer;
    writer.string(first.value_or(QString()));
    writer.string(second.value_or(QString()));
    EXPECT_EQ(writer.bytes(), QByteArray("\"a??\",\"\x95\x5c?\""));
}

// What one read is expected to give: a number, a string, or nothing (missing or damaged).
struct Number
{
    std::int64_t value;
};
struct Text
{
    const char16_t* value;
};
struct NoNumber
{
};
struct NoString
{
};
using Expected = std::variant<Number, Text, NoNumber, NoString>;

struct ReadCase
{
    const char* name;
    QByteArray bytes;
    std::vector<Expected> reads;
    bool atEndAfter;
};

class RecordReaderCases : public testing::TestWithParam<ReadCase>
{
};

TEST_P(RecordReaderCases, GivesEachValueOrNothingAndMovesOn)
{
    const ReadCase& c = GetParam();
    RecordReader reader(c.bytes);
    for (std::size_t i = 0; i < c.reads.size(); ++i) {
        SCOPED_TRACE(i);
        const Expected& expected = c.reads[i];
        if (const auto* number = std::get_if<Number>(&expected)) {
            EXPECT_EQ(reader.readNumber(), number->value);
        } else if (const auto* text = std::get_if<Text>(&expected)) {
            EXPECT_EQ(reader.readString(), QString::fromUtf16(text->value));
        } else if (std::holds_alternative<NoNumber>(expected)) {
            EXPECT_EQ(reader.readNumber(), std::nullopt);
        } else {
            EXPECT_EQ(reader.readString(), std::nullopt);
        }
    }
    EXPECT_EQ(reader.atEnd(), c.atEndAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RecordReaderCases,
    testing::Values(ReadCase{"commas_and_line_ends_both_separate",
                             QByteArray("1,-2\r\n3\n4\r5"),
                             {Number{1}, Number{-2}, Number{3}, Number{4}, Number{5}, NoNumber{}},
                             true},
                    ReadCase{"string_holds_commas_and_line_breaks",
                             QByteArray("\"a,b\r\nc\",7\r\n"),
                             {Text{u"a,b\r\nc"}, Number{7}},
                             true},
                    ReadCase{"empty_string", QByteArray("\"\",1"), {Text{u""}, Number{1}}, true},
                    ReadCase{"blanks_around_numbers", QByteArray(" 7 , 8\t\r\n"), {Number{7}, Number{8}}, true},
                    ReadCase{"letters_in_a_number", QByteArray("1a,2"), {NoNumber{}, Number{2}}, true},
                    ReadCase{"empty_field", QByteArray(",5"), {NoNumber{}, Number{5}}, true},
                    ReadCase{"sign_and_point_are_damage",
                             QByteArray("+1,--1,1-2,-,1.5,3"),
                             {NoNumber{}, NoNumber{}, NoNumber{}, NoNumber{}, NoNumber{}, Number{3}},
                             true},
                    ReadCase{"number_beyond_64_bits",
                             QByteArray("99999999999999999999,-9223372036854775808,9223372036854775807"),
                             {NoNumber{}, Number{INT64_MIN}, Number{INT64_MAX}},
                             true},
                    ReadCase{"string_where_a_number_belongs", QByteArray("\"12\",3"), {NoNumber{}, Number{3}}, true},
                    ReadCase{"number_where_a_string_belongs", QByteArray("12,\"x\""), {NoString{}, Text{u"x"}}, true},
                    ReadCase{
                        "text_after_the_closing_quote", QByteArray("\"ab\"cd,\"e\""), {NoString{}, Text{u"e"}}, true},
                    ReadCase{"quote_never_closed_stops_reading",
                             QByteArray("\"abc,5\r\n6\r\n"),
                             {NoString{}, NoNumber{}, NoNumber{}},
                             true},
                    ReadCase{"trailing_blank_lines_are_no_values", QByteArray("1\r\n\r\n  \r\n"), {Number{1}}, true},
                    ReadCase{"values_left_over", QByteArray("1,2"), {Number{1}}, false},
                    ReadCase{"empty_file", QByteArray(), {NoNumber{}, NoString{}}, true}),
    [](const testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

TEST(RecordReaderTest, RangedReadsRejectNumbersBeyondTheirWidth)
{
    RecordReader reader(QByteArray("32767,-32768,32768,-32769,70000,2147483647,2147483648,-2147483648"));
    EXPECT_EQ(reader.readInt16(), 32767);
    EXPECT_EQ(reader.readInt16(), -32768);
    EXPECT_EQ(reader.readInt16(), std::nullopt);
    EXPECT_EQ(reader.readInt16(), std::nullopt);
    EXPECT_EQ(reader.readInt16(), std::nullopt);
    EXPECT_EQ(reader.readInt32(), 2147483647);
    EXPECT_EQ(reader.readInt32(), std::nullopt);
    EXPECT_EQ(reader.readInt32(), -2147483648);
}

TEST(RecordReaderTest, MegabytesOfGarbageAreReadToTheEndOneStepAtATime)
{
    std::mt19937 random(932);
    std::uniform_int_distribution<int> byte(0, 255);
    QByteArray garbage(4 * 1024 * 1024, Qt::Uninitialized);
    for (char& c : garbage) {
        c = static_cast<char>(byte(random));
    }
    for (const QByteArray& bytes : {garbage, QByteArray(3 * 1024 * 1024, ','), QByteArray(3 * 1024 * 1024, '\n') + '1',
                                    QByteArray(1, '"') + QByteArray(3 * 1024 * 1024, 'x')}) {
        RecordReader reader(bytes);
        qsizetype reads = 0;
        while (!reader.atEnd() && reads <= bytes.size()) {
            reads % 2 == 0 ? (void)reader.readNumber() : (void)reader.readString();
            ++reads;
        }
        // Each read takes at least one byte, so the reader reaches the end.
        EXPECT_TRUE(reader.atEnd());
    }
}

} // namespace
} // namespace quillan
