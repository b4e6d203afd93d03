#include "text_fit.h"

#include "sjis_codec.h"

namespace quillan {

QString FitBytes(const QString& text, int n)
{
    QString fitted = text;
    qsizetype width = SjisWidth(fitted);
    while (width > n && !fitted.isEmpty()) {
        const qsizetype last = fitted.size() - 1;
        const qsizetype cut = (last > 0 && fitted[last].isLowSurrogate()) ? 2 : 1;
        width -= SjisWidth(QStringView(fitted).right(cut));
        fitted.chop(cut);
    }
    return fitted;
}

QString FlattenAndFit(const QString& text, int n)
{
    QString flat = text;
    flat.remove(QStringLiteral("\r\n"));
    return FitBytes(flat, n);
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
