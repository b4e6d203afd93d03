/*
 * Checks ParseLineSettings on text of the form baud,parity,data bits,stop bits. Anything malformed
 * or out of range must yield nullopt.
 */
#include "device/line_settings.h"

#include <gtest/gtest.h>

namespace quillan {
namespace {

TEST(LineSettingsTest, ParsesOnlyWellFormedSettings)
{
    using Parity = LineSettings::Parity;
    struct Case
    {
        const char16_t* text;
        std::optional<LineSettings> settings;
    };
    // Exactly four fields, with no trailing comma. The baud rate is plain digits, above 0 and
    // below 4000001, with no sign or space. Parity is a single n, e or o in either case. Data bits
    // run from 5 to 8, and stop bits are 1 or 2.
    const Case cases[] = {
        {u"9600,n,8,1", LineSettings{9600, Parity::None, 8, 1}},
        {u"38400,n,8,1", LineSettings{38400, Parity::None, 8, 1}},
        {u"1200,E,7,2", LineSettings{1200, Parity::Even, 7, 2}},
        {u"19200,o,5,1", LineSettings{19200, Parity::Odd, 5, 1}},
        {u"", std::nullopt},
        {u"9600,n,8", std::nullopt},
        {u"9600,n,8,1,", std::nullopt},
        {u" 9600,n,8,1", std::nullopt},
        {u"+9600,n,8,1", std::nullopt},
        {u"0,n,8,1", std::nullopt},
        {u"4000001,n,8,1", std::nullopt},
        {u"99999999999,n,8,1", std::nullopt},
        {u"9600,x,8,1", std::nullopt},
        {u"9600,nn,8,1", std::nullopt},
        {u"9600,n,9,1", std::nullopt},
        {u"9600,n,4,1", std::nullopt},
        {u"9600,n,8,0", std::nullopt},
        {u"9600,n,8,1.5", std::nullopt},
        {u"9600,n,8,3", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseLineSettings(QStringView(c.text)), c.settings) << QStringView(c.text).toString().toStdString();
    }
}

} // namespace
} // namespace quillan
