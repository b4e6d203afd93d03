// Recording file names: the comment made safe, the clock part and the order of the parts.
#include "recording/recording_file_name.h"
#include "recording/recording_settings.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace quillan {
namespace {

// The time code every expected name below is built from.
constexpr TimeCode kEvening{20240131213005};

struct SanitizeCase
{
    QString comment;
    QString expected;
};

TEST(SanitizeForFileName, ReplacesWhatAFileNameCannotHoldAndTrimsAsciiSpaces)
{
    // Characters a file name cannot hold become full-width forms, and a backslash becomes ￥. Only
    // ASCII spaces are trimmed, so tabs, ideographic spaces and CRLF survive, and text of spaces
    // alone becomes empty.
    const std::vector<SanitizeCase> cases{
        {QStringLiteral("a/b:c"), QStringLiteral("a／b：c")},
        {QStringLiteral("*?<>|\""), QStringLiteral("＊？＜＞｜＂")},
        {QStringLiteral("C:\\Rec"), QStringLiteral("C：￥Rec")},
        {QStringLiteral("  News at nine  "), QStringLiteral("News at nine")},
        {QStringLiteral("\t News \t"), QStringLiteral("\t News \t")},
        {QStringLiteral("　全角　"), QStringLiteral("　全角　")},
        {QStringLiteral("   "), QString()},
        {QString(), QString()},
        {QStringLiteral("line\r\nbreak"), QStringLiteral("line\r\nbreak")},
    };
    for (const SanitizeCase& c : cases) {
        EXPECT_EQ(SanitizeForFileName(c.comment), c.expected) << c.comment.toStdString();
    }
}

struct NameCase
{
    const char* order;
    const char* year;
    const char* time;
    QString comment;
    QString expected;
};

TEST(BuildRecordingFileName, PutsClockAndCommentInTheChosenOrder)
{
    // A year setting of "2" keeps two year digits and "0" drops the year, while "hhmm" drops the
    // seconds. An empty comment drops its separator whatever the order. The mix of unrecognised
    // values in the sixth case falls back to the clock with no year and with seconds.
    const std::vector<NameCase> cases{
        {"Clock_Comment", "4", "hhmmss", QStringLiteral("News"), QStringLiteral("2024_0131_213005_News.WAV")},
        {"Comment_Clock", "2", "hhmm", QStringLiteral("News"), QStringLiteral("News_24_0131_2130.WAV")},
        {"Clock", "0", "hhmmss", QStringLiteral("News"), QStringLiteral("0131_213005.WAV")},
        {"Clock_Comment", "4", "hhmmss", QString(), QStringLiteral("2024_0131_213005.WAV")},
        {"Comment_Clock", "4", "hhmmss", QString(), QStringLiteral("2024_0131_213005.WAV")},
        {"something", "3", "hh", QStringLiteral("News"), QStringLiteral("0131_213005.WAV")},
        {"Clock_Comment", "2", "hhmm", QStringLiteral("ニュース 7"), QStringLiteral("24_0131_2130_ニュース 7.WAV")},
    };
    for (const NameCase& c : cases) {
        RecordingSettings settings;
        settings.fileNameOrder = QString::fromLatin1(c.order);
        settings.yearDigits = QString::fromLatin1(c.year);
        settings.timeDigits = QString::fromLatin1(c.time);
        EXPECT_EQ(BuildRecordingFileName(c.comment, kEvening, settings), c.expected)
            << c.order << ' ' << c.year << ' ' << c.time;
    }
}

TEST(BuildRecordingFileName, KeepsLeadingZerosOfTheDate)
{
    RecordingSettings settings;
    // Default settings give a four-digit year and hhmmss, and each part is zero-padded.
    EXPECT_EQ(BuildRecordingFileName(QString(), TimeCode{20050102030405}, settings),
              QStringLiteral("2005_0102_030405.WAV"));
}

// Whatever the comment, the file lands in the folder it is saved to: never above it, never in
// a folder below it, and never under the folder's own name.
TEST(BuildRecordingFileName, NoCommentLeadsOutOfTheFolder)
{
    const QString folder = QStringLiteral("/srv/rec");
    const QStringList comments{QStringLiteral(".."),          QStringLiteral("."),           QStringLiteral("../.."),
                               QStringLiteral("..\\..\\etc"), QStringLiteral("/etc/passwd"), QStringLiteral(" .. "),
                               QStringLiteral("sub/"),        QStringLiteral("..\r\n")};
    for (const char* order : {"Clock_Comment", "Comment_Clock", "Clock"}) {
        RecordingSettings settings;
        settings.fileNameOrder = QString::fromLatin1(order);
        for (const QString& comment : comments) {
            // Sanitised as the start step does, and raw as a careless caller might pass it.
            for (const QString& given : {SanitizeForFileName(comment), comment}) {
                const QString name = BuildRecordingFileName(given, kEvening, settings);
                // After cleanPath, the parent must still be the folder itself, and the clock part
                // must be there so the name is never the comment alone.
                const QString path = QDir::cleanPath(folder + u'/' + name);
                EXPECT_EQ(QFileInfo(path).path(), folder) << order << ' ' << name.toStdString();
                EXPECT_FALSE(name.contains(u'/') || name.contains(u'\\')) << name.toStdString();
                EXPECT_TRUE(name.contains(QStringLiteral("0131_213005"))) << name.toStdString();
            }
        }
    }
}

} // namespace
} // namespace quillan
