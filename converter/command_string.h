#pragma once

#include <QString>
#include <QStringList>

namespace quillan {

// The program's arguments joined with single spaces: the text the options are cut out of.
QString joinArguments(const QStringList& arguments);

// The value of option `keyWord`, written as "/" + keyWord + value + "/#" + keyWord, with leading
// and trailing spaces removed; empty when the closing marker is missing or stands before the
// opening one. Matching is exact and case-sensitive.
//
// When the whole text is a plain run of such options, each value is read up to its own closing
// marker, so a folder value that happens to contain "/comp" or "/form" (common with "/" as the
// separator) cannot be taken for the opening of a later option. Any other text falls back to the
// first occurrences of the two markers.
QString getCommandString(const QString& commandString, const QString& keyWord);

// `text` with every occurrence of `find` replaced, scanning left to right and continuing after
// each inserted replacement. An empty `find` leaves the text as it is.
QString replaceText(const QString& text, const QString& find, const QString& replacement);

} // namespace quillan
