/*
 * Cuts option values out of the joined argument text, where each option is an opening marker, a
 * value and a closing marker. getCommandString first tries to read the whole text as a run of
 * complete options; when the keyword is unknown or the text is not such a run, it takes the text
 * between the first occurrences of the two markers.
 */
#include "converter/command_string.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <optional>

namespace quillan {

namespace {

// Every option the main program writes; all of them are four characters long.
const std::array<QString, 8> kKeyWords = {
    QStringLiteral("fs44"), QStringLiteral("emph"), QStringLiteral("gain"), QStringLiteral("wave"),
    QStringLiteral("path"), QStringLiteral("form"), QStringLiteral("opti"), QStringLiteral("comp"),
};

QString openingMarker(const QString& keyWord)
{
    return QStringLiteral("/") + keyWord;
}

QString closingMarker(const QString& keyWord)
{
    return QStringLiteral("/#") + keyWord;
}

// The values of a text that consists only of complete options (spaces allowed between them);
// nullopt for any other text. A repeated option keeps its first value.
std::optional<QHash<QString, QString>> parseOptionRun(const QString& text)
{
    QHash<QString, QString> values;
    qsizetype position = 0;
    while (true) {
        while (position < text.size() && text.at(position) == QLatin1Char(' ')) {
            ++position;
        }
        if (position == text.size()) {
            return values;
        }
        const QStringView rest = QStringView(text).mid(position);
        // All keywords are distinct and four characters long, so at most one opening marker can
        // start the rest.
        const auto opened = std::find_if(kKeyWords.begin(), kKeyWords.end(), [&](const QString& keyWord) {
            return rest.startsWith(openingMarker(keyWord));
        });
        if (opened == kKeyWords.end()) {
            return std::nullopt;
        }
        const qsizetype valueStart = position + openingMarker(*opened).size();
        // The close is sought from this value's start and for this option only: in
        // "/path/a/comp/#path /comp/b/#comp", path reads "/a/comp" and comp then reads "/b".
        const qsizetype close = text.indexOf(closingMarker(*opened), valueStart);
        if (close < 0) {
            return std::nullopt;
        }
        // A repeated option is still consumed, so the run can go on past it.
        if (!values.contains(*opened)) {
            values.insert(*opened, text.mid(valueStart, close - valueStart).trimmed());
        }
        position = close + closingMarker(*opened).size();
    }
}

QString valueFromFirstMarkers(const QString& text, const QString& keyWord)
{
    const qsizetype open = text.indexOf(openingMarker(keyWord));
    if (open < 0) {
        return {};
    }
    const qsizetype valueStart = open + openingMarker(keyWord).size();
    // This search starts at the beginning of the text, so a closing marker that stands before the
    // opening one gives an empty value rather than a later match.
    const qsizetype close = text.indexOf(closingMarker(keyWord));
    if (close < valueStart) {
        return {};
    }
    return text.mid(valueStart, close - valueStart).trimmed();
}

} // namespace

QString joinArguments(const QStringList& arguments)
{
    return arguments.join(QLatin1Char(' '));
}

QString getCommandString(const QString& commandString, const QString& keyWord)
{
    if (keyWord.isEmpty()) {
        return {};
    }
    const bool known = std::find(kKeyWords.begin(), kKeyWords.end(), keyWord) != kKeyWords.end();
    if (known) {
        // A run that parses but lacks this option gives an empty value here, without the fallback.
        if (const std::optional<QHash<QString, QString>> values = parseOptionRun(commandString)) {
            return values->value(keyWord);
        }
    }
    return valueFromFirstMarkers(commandString, keyWord);
}

QString replaceText(const QString& text, const QString& find, const QString& replacement)
{
    if (find.isEmpty()) {
        return text;
    }
    QString result;
    qsizetype position = 0;
    while (true) {
        // Each search starts after the previous match in the original text, so inserted
        // replacements are never scanned again: replacing "a" with "ab" in "aa" gives "abab".
        const qsizetype hit = text.indexOf(find, position);
        if (hit < 0) {
            break;
        }
        result += QStringView(text).mid(position, hit - position);
        result += replacement;
        position = hit + find.size();
    }
    result += QStringView(text).mid(position);
    return result;
}

} // namespace quillan
