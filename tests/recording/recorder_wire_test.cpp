/*
 * These tests cover the byte framing used with the recorder. EncodeRecorderFrame turns a text into
 * a four-byte big-endian count followed by code-page-932 bytes and a closing NUL; the count
 * includes the NUL. RecorderFrameReader collects appended bytes in pieces of any size and returns
 * one text per next() call until it runs short of bytes or the stream is damaged. A count over the
 * limit, a count of zero or trailing junk marks the stream damaged for good. RecorderServerName
 * picks the local server name, which an environment variable can override.
 */
#include "recording/recorder_wire.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace quillan {
namespace {

using namespace Qt::StringLiterals;

// The count is written most significant byte first, so Count(9) is 00 00 00 09.
QByteArray Count(quint32 n)
{
    const char bytes[] = {static_cast<char>(n >> 24), static_cast<char>(n >> 16), static_cast<char>(n >> 8),
                          static_cast<char>(n)};
    return QByteArray(bytes, 4);
}

// Drains every text that is complete so far; next() gives an empty optional both when more bytes
// are needed and after damage.
QStringList ReadAll(RecorderFrameReader& reader)
{
    QStringList texts;
    while (std::optional<QString> text = reader.next()) {
        texts.append(*text);
    }
    return texts;
}

TEST(RecorderWireTest, FrameIsCountThenCodePageBytesThenNul)
{
    // "Fs=44100" is 8 bytes, and the NUL makes the count 9.
    EXPECT_EQ(EncodeRecorderFrame(u"Fs=44100"), Count(9) + QByteArray("Fs=44100", 9));
    // 録 is 98 5E in code page 932; ～ is 81 60.
    EXPECT_EQ(EncodeRecorderFrame(u"録～"), Count(5) + QByteArray("\x98\x5E\x81\x60\0", 5));
    EXPECT_EQ(EncodeRecorderFrame(u""), Count(1) + QByteArray(1, '\0'));
}

TEST(RecorderWireTest, ReadsWhatWasWritten)
{
    const QString texts[] = {QStringLiteral("Open"), QStringLiteral("FileName=/録音/2026_1213_210000_ニュース.WAV"),
                             QStringLiteral("Error=書き込めません"), QString()};
    RecorderFrameReader reader;
    for (const QString& text : texts) {
        reader.append(EncodeRecorderFrame(text));
    }
    EXPECT_EQ(ReadAll(reader), QStringList(std::begin(texts), std::end(texts)));
    EXPECT_FALSE(reader.damaged());
}

// One reader case: the bytes appended all at once, the texts expected from them, and whether the
// reader should end up damaged.
struct FrameCase
{
    const char* what;
    QByteArray bytes;
    QStringList texts;
    bool damaged;
};

class RecorderFrameReaderTest : public testing::TestWithParam<FrameCase>
{
};

TEST_P(RecorderFrameReaderTest, Reads)
{
    const FrameCase& c = GetParam();
    RecorderFrameReader reader;
    reader.append(c.bytes);
    EXPECT_EQ(ReadAll(reader), c.texts) << c.what;
    EXPECT_EQ(reader.damaged(), c.damaged) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Frames, RecorderFrameReaderTest,
    testing::Values(
        FrameCase{
            "bytes after the NUL are not shown", Count(11) + QByteArray("Stop:OK\0xyz", 11), {u"Stop:OK"_s}, false},
        FrameCase{"a body without NUL is taken whole", Count(4) + QByteArray("Open"), {u"Open"_s}, false},
        FrameCase{"a NUL first gives an empty text", Count(3) + QByteArray("\0ab", 3), {QString()}, false},
        FrameCase{
            "two frames in one read", EncodeRecorderFrame(u"A") + EncodeRecorderFrame(u"B"), {u"A"_s, u"B"_s}, false},
        FrameCase{"a frame still incomplete waits", Count(9) + QByteArray("Fs=4"), {}, false},
        FrameCase{"a count still incomplete waits", Count(9).left(3), {}, false},
        FrameCase{"the largest frame is read",
                  Count(kMaxRecorderFrameBytes) + QByteArray(kMaxRecorderFrameBytes, 'x'),
                  {QString(kMaxRecorderFrameBytes, u'x')},
                  false},
        FrameCase{"one byte over the limit is refused", Count(kMaxRecorderFrameBytes + 1) + QByteArray("x"), {}, true},
        FrameCase{"a huge count is refused at once", Count(0xFFFFFFFF), {}, true},
        FrameCase{"an empty frame is refused", Count(0) + EncodeRecorderFrame(u"Open"), {}, true},
        FrameCase{
            "text before damage is kept", EncodeRecorderFrame(u"Open") + QByteArray("GARBAGE!"), {u"Open"_s}, true}));

TEST(RecorderWireTest, BytesArrivingOneByOneMakeTheSameTexts)
{
    const QByteArray stream = EncodeRecorderFrame(u"Fs=44100:OK") + EncodeRecorderFrame(u"録音中BUSY");
    RecorderFrameReader reader;
    QStringList texts;
    // Feeding one byte at a time and draining after each one checks that partial counts and bodies
    // are kept across append() calls.
    for (const char byte : stream) {
        reader.append(QByteArray(1, byte));
        texts += ReadAll(reader);
    }
    EXPECT_EQ(texts, QStringList({QStringLiteral("Fs=44100:OK"), QStringLiteral("録音中BUSY")}));
}

TEST(RecorderWireTest, DamagedStreamStaysDamaged)
{
    RecorderFrameReader reader;
    reader.append(Count(0xFFFFFFFF));
    EXPECT_FALSE(reader.next());
    // Once the stream is damaged, even a well-formed frame that follows is not read.
    reader.append(EncodeRecorderFrame(u"Open"));
    EXPECT_FALSE(reader.next());
    EXPECT_TRUE(reader.damaged());
}

TEST(RecorderWireTest, TextTooLongForAFrameIsNotEncoded)
{
    // kMaxRecorderFrameBytes - 1 characters plus the NUL fill the body limit exactly, and the 4
    // count bytes make the total; one more character would need limit + 1 bytes, so the result is
    // empty.
    EXPECT_EQ(EncodeRecorderFrame(QString(kMaxRecorderFrameBytes - 1, u'x')).size(), kMaxRecorderFrameBytes + 4);
    EXPECT_TRUE(EncodeRecorderFrame(QString(kMaxRecorderFrameBytes, u'x')).isEmpty());
    // Two bytes per full-width character.
    EXPECT_TRUE(EncodeRecorderFrame(QString(kMaxRecorderFrameBytes / 2, u'録')).isEmpty());
}

TEST(RecorderWireTest, ServerNameCanBeChosenByTheEnvironment)
{
    // The variable is cleared first so the default does not depend on the runner's environment,
    // and cleared again at the end so later tests see the default.
    qunsetenv("QUILLAN_RECORDER_SERVER");
    EXPECT_EQ(RecorderServerName(), QStringLiteral("ZevSoundRecorder"));
    qputenv("QUILLAN_RECORDER_SERVER", "/tmp/private/recorder");
    EXPECT_EQ(RecorderServerName(), QStringLiteral("/tmp/private/recorder"));
    qunsetenv("QUILLAN_RECORDER_SERVER");
}

} // namespace
} // namespace quillan
