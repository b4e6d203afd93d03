#pragma once

#include <QString>

#include <optional>

namespace quillan {

// A settings string such as "9600,n,8,1", taken apart: rate, parity, data bits, stop bits.
struct LineSettings
{
    enum class Parity
    {
        None,
        Even,
        Odd
    };

    int baudRate = 9600;
    Parity parity = Parity::None;
    int dataBits = 8;
    int stopBits = 1;

    friend bool operator==(const LineSettings&, const LineSettings&) = default;
};

inline constexpr QStringView kCommandSettings = u"9600,n,8,1";
inline constexpr QStringView kDataSettings = u"38400,n,8,1";

// Exactly four comma-separated fields without blanks: a rate of 1..4000000 bit/s, parity n, e
// or o (either case), 5..8 data bits and 1 or 2 stop bits. Anything else is no setting at all.
std::optional<LineSettings> ParseLineSettings(QStringView text);

} // namespace quillan
