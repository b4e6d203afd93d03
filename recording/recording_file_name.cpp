/*
 * Turns a reservation comment and a clock value into a WAVE file name. SanitizeForFileName swaps
 * characters that file names cannot hold for full-width forms and trims spaces.
 * BuildRecordingFileName lays out the clock digits as the settings choose and joins the comment
 * before or after them.
 */
#include "recording_file_name.h"

#include "recording_settings.h"

namespace quillan {
namespace {

// Adding this maps an ASCII sign to its full-width form; for example, '?' at 0x3F becomes 0xFF1F.
constexpr char16_t kFullWidthOffset = 0xFEE0;
constexpr char16_t kFullWidthYen = 0xFFE5;

bool BecomesFullWidth(QChar c)
{
    switch (c.unicode()) {
    case u'/':
    case u':':
    case u'*':
    case u'?':
    case u'<':
    case u'>':
    case u'|':
    case u'"':
        return true;
    default:
        return false;
    }
}

} // namespace

QString SanitizeForFileName(const QString& comment)
{
    QString safe;
    safe.reserve(comment.size());
    for (const QChar c : comment) {
        if (c == u'\\') {
            safe += QChar(kFullWidthYen);
        } else if (BecomesFullWidth(c)) {
            safe += QChar(static_cast<char16_t>(c.unicode() + kFullWidthOffset));
        } else {
            safe += c;
        }
    }
    // Only ASCII spaces at either end are trimmed, so "  ab c " gives "ab c", and a comment of
    // only spaces gives an empty string.
    qsizetype first = 0;
    qsizetype end = safe.size();
    while (first < end && safe[first] == u' ') {
        ++first;
    }
    while (end > first && safe[end - 1] == u' ') {
        --end;
    }
    return safe.mid(first, end - first);
}

QString BuildRecordingFileName(const QString& comment, TimeCode now, const RecordingSettings& settings)
{
    // The value is padded to 14 digits. For example, 12345678901234 gives 5678_9012 for "hhmm" and
    // 5678_901234 otherwise, with 1234_ or 34_ in front for yearDigits "4" or "2".
    const QString digits = QStringLiteral("%1").arg(now.value, 14, 10, QLatin1Char('0'));
    QString clock = digits.mid(4, 4) + u'_' + (settings.timeDigits == u"hhmm" ? digits.mid(8, 4) : digits.mid(8, 6));
    if (settings.yearDigits == u"4") {
        clock = digits.left(4) + u'_' + clock;
    } else if (settings.yearDigits == u"2") {
        clock = digits.mid(2, 2) + u'_' + clock;
    }
    // A caller that did not sanitise still cannot put a folder separator into the name.
    QString safeComment = comment;
    safeComment.replace(u'/', QChar(static_cast<char16_t>(u'/' + kFullWidthOffset)))
        .replace(u'\\', QChar(kFullWidthYen));
    QString name = clock;
    // An empty comment, or an order other than the two named, leaves the clock alone.
    if (!safeComment.isEmpty()) {
        if (settings.fileNameOrder == u"Comment_Clock") {
            name = safeComment + u'_' + clock;
        } else if (settings.fileNameOrder == u"Clock_Comment") {
            name = clock + u'_' + safeComment;
        }
    }
    return name + QStringLiteral(".WAV");
}

} // namespace quillan
