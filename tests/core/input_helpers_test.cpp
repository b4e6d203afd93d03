#include "core/input_helpers.h"

#include <gtest/gtest.h>

namespace quillan {
namespace {

struct FitCase
{
    const char* before; // the text right after the keystroke
    int caret;
    int width;
    const char* after;
    int caretAfter;
};

class FitDigitFieldTest : public testing::TestWithParam<FitCase>
{
};

TEST_P(FitDigitFieldTest, KeepsTheFieldAtItsWidth)
{
    const FitCase& c = GetParam();
    const DigitFieldState fitted = FitDigitField(QString::fromLatin1(c.before), c.caret, c.width);
    EXPECT_EQ(fitted.text, QString::fromLatin1(c.after));
    EXPECT_EQ(fitted.caret, c.caretAfter);
}

INSTANTIATE_TEST_SUITE_P(Keystrokes, FitDigitFieldTest,
                         testing::Values(
                             // Typing 1, 2, 3 at the end of "00": the digits scroll in from the right.
                             FitCase{"001", 3, 2, "01", 2}, FitCase{"012", 3, 2, "12", 2},
                             FitCase{"123", 3, 2, "23", 2},
                             // Typing 5 at the start of "12": it takes the place of the 1.
                             FitCase{"512", 1, 2, "52", 1},
                             // Typing 5 between the digits of "12": it takes the place of the 2.
                             FitCase{"152", 2, 2, "15", 2},
                             // Width 1 holding "3": typing 7 after it.
                             FitCase{"37", 2, 1, "7", 1},
                             // Width 1, typing 7 before the 3 (caret 1 = width): the first character stays.
                             FitCase{"73", 1, 1, "7", 1},
                             // Three digits, caret in the middle: first p and last width - p characters.
                             FitCase{"1925", 2, 3, "195", 2}, FitCase{"1235", 3, 3, "123", 3},
                             // A caret at 0 (the field was refilled) keeps the last characters.
                             FitCase{"1234", 0, 3, "234", 3},
                             // Shorter than width + 1: nothing happens, wherever the caret is.
                             FitCase{"", 0, 2, "", 0}, FitCase{"7", 1, 2, "7", 1}, FitCase{"12", 1, 2, "12", 1},
                             FitCase{"12345", 5, 5, "12345", 5}));

TEST(MapKeypadDigitTest, KeypadDigitsCountAsMainRowDigits)
{
    for (int key = Qt::Key_0; key <= Qt::Key_9; ++key) {
        EXPECT_EQ(MapKeypadDigit(key, Qt::KeypadModifier), (KeyStroke{key, Qt::NoModifier})) << key;
        EXPECT_EQ(MapKeypadDigit(key, Qt::KeypadModifier | Qt::ShiftModifier), (KeyStroke{key, Qt::ShiftModifier}));
        EXPECT_EQ(MapKeypadDigit(key, Qt::NoModifier), (KeyStroke{key, Qt::NoModifier}));
    }
}

TEST(MapKeypadDigitTest, OtherKeysKeepTheKeypadModifier)
{
    // Enter, the arithmetic keys and the arrows of the keypad are not digits.
    for (int key : {int(Qt::Key_Enter), int(Qt::Key_Plus), int(Qt::Key_Left), int(Qt::Key_Period), int(Qt::Key_A)}) {
        EXPECT_EQ(MapKeypadDigit(key, Qt::KeypadModifier), (KeyStroke{key, Qt::KeypadModifier})) << key;
    }
}

} // namespace
} // namespace quillan
