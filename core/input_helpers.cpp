/*
 * Implements the overwrite rule for full digit fields, and folds keypad digits into main-row
 * digits.
 */
#include "input_helpers.h"

namespace quillan {

DigitFieldState FitDigitField(const QString& text, int caret, int width)
{
    if (text.size() < width + 1) {
        return {text, caret};
    }
    if (caret >= 1 && caret < width) {
        // Width 4: typing 3 into 1295 at position 2 gives 12395 with caret 3. Then 123 plus 5
        // gives 1235, and the 3 has replaced the 9.
        return {text.left(caret) + text.right(width - caret), caret};
    }
    if (caret == width) {
        return {text.left(width), width};
    }
    // Typing 5 at the end of 1234 gives caret 5, which keeps 2345.
    return {text.right(width), width};
}

KeyStroke MapKeypadDigit(int key, Qt::KeyboardModifiers modifiers)
{
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        return {key, modifiers & ~Qt::KeypadModifier};
    }
    return {key, modifiers};
}

} // namespace quillan
