/*
 * Checks that the fixed phrases, a fixed count of headline and text pairs, load from and save to a
 * code page 932 file in a data folder. Each fixture test gets a fresh temporary folder. It either
 * writes raw bytes and loads them, or saves phrases and reads the bytes back. The cases cover a
 * missing file, a byte-exact round trip, straight double quotes stored as full-width ones, a
 * damaged line that costs only its own entry, and a save that writes every entry even when all are
 * empty.
 */
#include "core/fixed_phrases.h"

#include "core/data_folder.h"
#include "core/sjis_codec.h"
#include "support/temp_data_folder.h"

#include <gtest/gtest.h>

namespace quillan {
namespace {

// The name the loader and saver must use. The tests write and read it directly through the
// temporary folder, so they can compare the bytes on disk.
const QString kFixedFile = QStringLiteral("Fixed.DAT");

class FixedPhrasesTest : public testing::Test
{
protected:
    // m_home is declared before m_folder, so it is built first and its path already exists when
    // m_folder is made from it. Swapping the two field declarations would hand m_folder the path
    // of an unbuilt object.
    FixedPhrasesTest() : m_folder(m_home.path()) {}

    test::TempDataFolder m_home;
    DataFolder m_folder;
};

// With no file at all, loading must still give kFixedPhraseCount entries, each with an empty
// headline and an empty text.
TEST_F(FixedPhrasesTest, MissingFileLeavesTenEmptyEntries)
{
    const FixedPhrases phrases = LoadFixedPhrases(m_folder);
    // Comparing against a list of kFixedPhraseCount empty strings also checks how long the list
    // is.
    EXPECT_EQ(phrases.headlines(), QStringList(kFixedPhraseCount, QString()));
    for (const FixedPhrase& entry : phrases.entries) {
        EXPECT_TRUE(entry.text.isEmpty());
    }
}

TEST_F(FixedPhrasesTest, FileReadsBackAndIsWrittenByteForByte)
{
    // Line breaks inside a text, commas, a full-width quote and empty entries, in code page 932.
    QString text;
    // Only entries 1 and 4 carry content. Every other line is an empty quoted pair, so the file
    // looks exactly as the saver would write it.
    for (int index = 0; index < kFixedPhraseCount; ++index) {
        if (index == 1) {
            text += QStringLiteral("\"録画予約\",\"一行目\r\n二行目, ＂続き＂\"\r\n");
        } else if (index == 4) {
            text += QStringLiteral("\"①～－\",\"%tomorrow$ ニュース\"\r\n");
        } else {
            text += QStringLiteral("\"\",\"\"\r\n");
        }
    }
    const QByteArray bytes = EncodeSjis(text);
    m_home.write(kFixedFile, bytes);

    const FixedPhrases phrases = LoadFixedPhrases(m_folder);
    EXPECT_EQ(phrases.entries[1].headline, QStringLiteral("録画予約"));
    // The CRLF and the comma inside the quotes stay part of the text instead of ending the record
    // or the field.
    EXPECT_EQ(phrases.entries[1].text, QStringLiteral("一行目\r\n二行目, ＂続き＂"));
    EXPECT_EQ(phrases.entries[4].headline, QStringLiteral("①～－"));
    EXPECT_EQ(phrases.entries[4].text, QStringLiteral("%tomorrow$ ニュース"));

    // The file is emptied first so that the bytes compared afterwards can only have come from
    // SaveFixedPhrases.
    m_home.write(kFixedFile, "");
    ASSERT_TRUE(SaveFixedPhrases(phrases, m_folder));
    EXPECT_EQ(m_home.read(kFixedFile), bytes);
}

TEST_F(FixedPhrasesTest, TypedDoubleQuoteIsStoredAsFullWidthAndReadsBackAsStored)
{
    FixedPhrases phrases;
    // Both fields hold ASCII double quotes, which would close a quoted field if they were written
    // unchanged.
    phrases.entries[0] = {QStringLiteral("say \"hi\""), QStringLiteral("a\"b")};
    ASSERT_TRUE(SaveFixedPhrases(phrases, m_folder));
    // Only the first line is checked, because the remaining entries are empty pairs.
    EXPECT_TRUE(m_home.read(kFixedFile).startsWith(EncodeSjis(u"\"say ＂hi＂\",\"a＂b\"\r\n")));

    const FixedPhrases loaded = LoadFixedPhrases(m_folder);
    EXPECT_EQ(loaded.entries[0].headline, QStringLiteral("say ＂hi＂"));
    EXPECT_EQ(loaded.entries[0].text, QStringLiteral("a＂b"));
    // Once stored, the text stays the same however often it is saved.
    ASSERT_TRUE(SaveFixedPhrases(loaded, m_folder));
    // Comparing whole entries after a second save shows that full-width quotes are not converted
    // again.
    EXPECT_EQ(LoadFixedPhrases(m_folder).entries, loaded.entries);
}

TEST_F(FixedPhrasesTest, ShortOrDamagedFileCostsOnlyTheEntriesItDoesNotHold)
{
    // The file has only three lines, and the second one has text after its closing quote.
    m_home.write(kFixedFile, EncodeSjis(u"\"一\",\"壱\"\r\n\"二\",\"弐\" x\r\n\"三\",\"参\"\r\n"));
    const FixedPhrases phrases = LoadFixedPhrases(m_folder);
    EXPECT_EQ(phrases.entries[0], (FixedPhrase{QStringLiteral("一"), QStringLiteral("壱")}));
    EXPECT_EQ(phrases.entries[1], FixedPhrase{}); // text after the closing quote
    EXPECT_EQ(phrases.entries[2], (FixedPhrase{QStringLiteral("三"), QStringLiteral("参")}));
    // Entries that the file never reaches keep their default, empty value.
    for (int index = 3; index < kFixedPhraseCount; ++index) {
        EXPECT_EQ(phrases.entries[static_cast<std::size_t>(index)], FixedPhrase{});
    }
}

TEST(StorableFixedPhraseTest, TurnsDoubleQuotesFullWidthAndKeepsEverythingElse)
{
    // The conversion works without any file. Only ASCII quotes change; the CRLF and an already
    // full-width quote pass through unchanged.
    EXPECT_EQ(StorableFixedPhrase(QStringLiteral("\"a\", b"), QStringLiteral("x\r\n\"y\"＂")),
              (FixedPhrase{QStringLiteral("＂a＂, b"), QStringLiteral("x\r\n＂y＂＂")}));
}

TEST_F(FixedPhrasesTest, SaveWritesTenLinesEvenWhenAllAreEmpty)
{
    ASSERT_TRUE(SaveFixedPhrases(FixedPhrases{}, m_folder));
    // A default FixedPhrases still gives one empty quoted pair per entry, each ending in CRLF.
    EXPECT_EQ(m_home.read(kFixedFile), QByteArray("\"\",\"\"\r\n").repeated(kFixedPhraseCount));
}

} // namespace
} // namespace quillan
