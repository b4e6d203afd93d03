#pragma once

#include <QString>

#include <algorithm>

namespace quillan {

// True when the text holds a CR, an LF or another control character: such text must never reach
// a mail header, where it would start a header or a command of its own.
inline bool HasControlCharacter(const QString& text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
}

// The text with every line ending (CR LF, a lone LF or a lone CR) as CR LF, as mail wants it.
inline QString WithCrLfLineEnds(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return text;
}

} // namespace quillan
