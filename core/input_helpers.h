#pragma once

#include <QString>
#include <Qt>

namespace quillan {

// A digit field's text and caret (the number of characters before it).
struct DigitFieldState
{
    QString text;
    int caret = 0;

    friend bool operator==(const DigitFieldState&, const DigitFieldState&) = default;
};

// Holds a digit field at `width` characters after a keystroke. Shorter text is left alone.
// Longer text had one character typed into a full field: with the caret inside the field the
// typed character replaces the one at its place, with the caret at the width it replaces the
// last one, anywhere else the digits move left and the typed one enters at the right. So typing
// into a full field always overwrites, and typing at its end scrolls digits in.
DigitFieldState FitDigitField(const QString& text, int caret, int width);

// A key as the windows act on it: a digit of the numeric keypad counts as the same digit of
// the main row, so it selects a system or fills a field exactly as that digit does.
struct KeyStroke
{
    int key = 0;
    Qt::KeyboardModifiers modifiers;

    friend bool operator==(const KeyStroke&, const KeyStroke&) = default;
};

KeyStroke MapKeypadDigit(int key, Qt::KeyboardModifiers modifiers);

} // namespace quillan
