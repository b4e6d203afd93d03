/*
 * Round-trip and robustness tests for the message builder and reader. BuildMessage turns two
 * addresses, a subject and a body into wire bytes, or gives nothing when it refuses. ReadMessage
 * and ReadMessageFile turn bytes back into the requested header entries plus the body, or give an
 * error string. The Read helper fails the test on an error answer and returns an empty list, so
 * the size checks after it fail too.
 */
#include "mail/mime_message_builder.h"
#include "mail/mime_message_reader.h"

#include <gtest/gtest.h>

namespace quillan {
namespace {

// The order of the names sets the order of the first four entries; each one comes back as "name:
// value", or as "name:" when the header is absent or empty.
const QString kHeaders = QStringLiteral("subject:from:reply-to:date:");

// MailAnswer holds either an error text or the list of entries.
QStringList Read(const QByteArray& raw)
{
    const MailAnswer answer = ReadMessage(raw, kHeaders);
    if (const QString* error = std::get_if<QString>(&answer)) {
        ADD_FAILURE() << error->toStdString();
        return {};
    }
    return std::get<QStringList>(answer);
}

TEST(MimeMessageTest, BuiltMailReadsBackWithEveryCharacterAndCrLfLines)
{
    const QString subject = QStringLiteral("予約受理 ①㈱～ ｱｲｳ");
    // Mixes a bare LF with CR LF lines; read back, the bare LF comes out as CR LF.
    const QString body = QStringLiteral("2026-12-13 07:00:00\nOK 山田①\r\n\r\n最後の行");
    const std::optional<QByteArray> message = BuildMessage({QStringLiteral("山田"), QStringLiteral("to@example.test")},
                                                           {{}, QStringLiteral("quillan@example.test")}, subject, body);
    ASSERT_TRUE(message);
    // Plain ASCII on the wire, lines ended by CR LF, with the headers a server expects.
    EXPECT_FALSE(message->contains('\0'));
    // Every LF in the message is part of a CR LF pair.
    EXPECT_EQ(message->count('\n'), message->count("\r\n"));
    EXPECT_TRUE(message->contains("\r\nMessage-Id: <") || message->contains("\r\nMessage-ID: <"));
    EXPECT_TRUE(message->contains("\r\nDate: "));
    // Every byte is below 0x80, so the Japanese subject and body must travel encoded.
    for (char c : *message) {
        EXPECT_LT(static_cast<unsigned char>(c), 0x80);
    }

    const QStringList read = Read(*message);
    ASSERT_EQ(read.size(), 5);
    EXPECT_EQ(read[0], QStringLiteral("subject: ") + subject);
    EXPECT_EQ(read[1], QStringLiteral("from: quillan@example.test"));
    // The builder writes no reply-to, so the reader gives the entry with no value.
    EXPECT_EQ(read[2], QStringLiteral("reply-to:"));
    EXPECT_TRUE(read[3].startsWith(QStringLiteral("date: ")));
    EXPECT_EQ(read[4], QStringLiteral("2026-12-13 07:00:00\r\nOK 山田①\r\n\r\n最後の行"));
}

TEST(MimeMessageTest, AnAddressWithoutANameIsWrittenBare)
{
    const std::optional<QByteArray> message =
        BuildMessage({{}, QStringLiteral("to@example.test")}, {{}, QStringLiteral("me@example.test")},
                     QStringLiteral("s"), QStringLiteral("b"));
    ASSERT_TRUE(message);
    // An empty name must not produce an empty quoted "" display name.
    EXPECT_FALSE(message->contains("\"\"")) << message->constData();
    EXPECT_TRUE(message->contains("\r\nTo: to@example.test\r\n") || message->contains("\r\nTo: <to@example.test>\r\n"))
        << message->constData();
}

TEST(MimeMessageTest, RefusesASubjectThatWouldAddAHeader)
{
    // CR LF, LF alone and CR alone are each refused, and BuildMessage gives nothing.
    for (const QString& subject :
         {QStringLiteral("Hi\r\nBcc: victim@example.test"), QStringLiteral("Hi\nX: y"), QStringLiteral("Hi\rX: y")}) {
        EXPECT_FALSE(BuildMessage({{}, QStringLiteral("to@example.test")}, {{}, QStringLiteral("me@example.test")},
                                  subject, QStringLiteral("body")));
    }
}

TEST(MimeMessageTest, HeaderValuesNeverCarryLineBreaksAndEmptyOnesReadAsAbsent)
{
    // "=0D=0A" decodes to a line break inside the subject's encoded word.
    const QByteArray raw = "From: a@example.test\r\nReply-To: \r\n"
                           "Subject: =?UTF-8?Q?one=0D=0ABcc:_x@example.test?=\r\n\r\nbody\r\n";
    const QStringList read = Read(raw);
    ASSERT_EQ(read.size(), 5);
    EXPECT_FALSE(read[0].contains(u'\r') || read[0].contains(u'\n'));
    EXPECT_TRUE(read[0].startsWith(QStringLiteral("subject: one")));
    EXPECT_EQ(read[2], QStringLiteral("reply-to:"));
    EXPECT_EQ(read[3], QStringLiteral("date:"));
}

TEST(MimeMessageTest, AnythingThatIsNotAMailIsAFailureNeverACrash)
{
    QByteArray nested;
    // 2000 nested multipart levels, each opening a new boundary.
    for (int i = 0; i < 2000; ++i) {
        nested += "Content-Type: multipart/mixed; boundary=b" + QByteArray::number(i) + "\r\n\r\n--b" +
                  QByteArray::number(i) + "\r\n";
    }
    // Empty input, headerless text, zeros, binary bytes, mail with neither sender nor subject, and
    // one byte over kLargestReadableMessageBytes must each give an error answer.
    const QByteArray inputs[] = {
        QByteArray(),
        QByteArray("just some text\r\nwithout any header\r\n"),
        QByteArray(4096, '\0'),
        QByteArray("\xff\xfe\x00\x01 binary", 10),
        "X-Other: 1\r\n\r\nno sender, no subject\r\n",
        QByteArray(kLargestReadableMessageBytes + 1, 'a'),
    };
    for (const QByteArray& input : inputs) {
        EXPECT_TRUE(std::holds_alternative<QString>(ReadMessage(input, kHeaders))) << input.left(40).toStdString();
    }
    // Deeply nested parts are read without running out of stack.
    const MailAnswer deep = ReadMessage("From: a@example.test\r\n" + nested, kHeaders);
    const QStringList read = std::holds_alternative<QStringList>(deep) ? std::get<QStringList>(deep) : QStringList();
    ASSERT_EQ(read.size(), 5);
    EXPECT_EQ(read[1], QStringLiteral("from: a@example.test"));
}

TEST(MimeMessageTest, MissingFileIsAFailure)
{
    const MailAnswer answer = ReadMessageFile(QStringLiteral("/nonexistent/mail.eml"), kHeaders);
    ASSERT_TRUE(std::holds_alternative<QString>(answer));
    // The error text names the path that failed.
    EXPECT_TRUE(std::get<QString>(answer).contains(QStringLiteral("/nonexistent/mail.eml")));
}

} // namespace
} // namespace quillan
