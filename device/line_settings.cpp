/*
 * Parses a serial settings string into LineSettings by splitting it on commas and checking each
 * field on its own. Any field that is malformed or out of range rejects the whole string.
 */
#include "line_settings.h"

#include <QList>

namespace quillan {

namespace {

constexpr int kMaxBaudRate = 4'000'000;

// Plain decimal digits only: toInt would also take a sign or blanks.
std::optional<int> DigitsValue(QStringView field, int max)
{
    // Seven digits keep the value below 10000000, so value * 10 cannot overflow an int before the
    // max check.
    if (field.isEmpty() || field.size() > 7) {
        return std::nullopt;
    }
    int value = 0;
    for (const QChar c : field) {
        if (c < u'0' || c > u'9') {
            return std::nullopt;
        }
        value = value * 10 + (c.unicode() - u'0');
    }
    if (value > max) {
        return std::nullopt;
    }
    return value;
}

std::optional<LineSettings::Parity> ParityOf(QStringView field)
{
    if (field.size() != 1) {
        return std::nullopt;
    }
    switch (field.front().toLower().unicode()) {
    case u'n':
        return LineSettings::Parity::None;
    case u'e':
        return LineSettings::Parity::Even;
    case u'o':
        return LineSettings::Parity::Odd;
    default:
        return std::nullopt;
    }
}

} // namespace

std::optional<LineSettings> ParseLineSettings(QStringView text)
{
    // An empty string splits into one field and is refused; a trailing comma adds an empty fifth
    // field.
    const QList<QStringView> fields = text.split(u',');
    if (fields.size() != 4) {
        return std::nullopt;
    }
    const std::optional<int> baud = DigitsValue(fields[0], kMaxBaudRate);
    const std::optional<LineSettings::Parity> parity = ParityOf(fields[1]);
    const std::optional<int> dataBits = DigitsValue(fields[2], 8);
    const std::optional<int> stopBits = DigitsValue(fields[3], 2);
    // The lower bounds are checked here because DigitsValue accepts 0: 9600,n,4,1 fails on its
    // data bits, and 0,n,8,1 on its rate.
    if (!baud || *baud < 1 || !parity || !dataBits || *dataBits < 5 || !stopBits || *stopBits < 1) {
        return std::nullopt;
    }
    return LineSettings{*baud, *parity, *dataBits, *stopBits};
}

} // namespace quillan
