#include "text_fit.h"

#include "sjis_codec.h"

namespace quillan {

namespace {

// Takes characters from the front while they fit in n bytes, so the work grows with n and not
// with the text. A surrogate pair is one character; with dropCrLf every CR LF pair is left out
// first, as if removed from the whole text beforehand.
QString FitFromFront(QStringView text, int n, bool dropCrLf)
{
    QString fitted;
    qsizetype width = 0;
    qsizetype pos = 0;
    const auto skipCrLf = [&] {
        while (dropCrLf && pos + 1 < text.size() && text[pos] == u'\r' && text[pos + 1] == u'\n') {
            pos += 2;
        }
    };
    skipCrLf();
    while (pos < text.size()) {
        QChar units[2] = {text[pos++]};
        qsizetype count = 1;
        skipCrLf();
        if (units[0].isHighSurrogate() && pos < text.size() && text[pos].isLowSurrogate()) {
            units[count++] = text[pos++];
            skipCrLf();
        }
        const qsizetype charWidth = SjisWidth(QStringView(units, count));
        if (width + charWidth > n) {
            break;
        }
        width += charWidth;
        fitted.append(units, count);
    }
    return fitted;
}

} // namespace

QString FitBytes(const QString& text, int n)
{
    return FitFromFront(text, n, false);
}

QString FlattenAndFit(const QString& text, int n)
{
    return FitFromFront(text, n, true);
}

QString ToFullWidthDigit(const QString& text)
{
    if (text.size() == 1 && text[0] >= u'0' && text[0] <= u'9') {
        return QString(QChar(u'０' + (text[0].unicode() - u'0')));
    }
    return text;
}

QString WeekdayChar(int weekday)
{
    static const char16_t kChars[] = u"日月火水木金土";
    return QString(QChar(kChars[(weekday >= 1 && weekday <= 6) ? weekday - 1 : 6]));
}

} // namespace quillan
