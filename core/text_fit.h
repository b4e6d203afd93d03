#pragma once

#include <QString>

namespace quillan {

// The text cut at its end until it takes at most n code-page-932 bytes; only the part that
// can fit is looked at, however long the text.
QString FitBytes(const QString& text, int n);
// Every CR LF pair removed, then FitBytes.
QString FlattenAndFit(const QString& text, int n);
// A single digit becomes its full-width form; any other text comes back unchanged.
QString ToFullWidthDigit(const QString& text);
// 1 日, 2 月, … 6 金; any other value 土.
QString WeekdayChar(int weekday);

} // namespace quillan
