#include "digit_field.h"

#include "core/input_helpers.h"

#include <QKeyEvent>

#include <algorithm>

namespace quillan {
namespace {

bool IsDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace

DigitField::DigitField(int width, QWidget* parent) : QLineEdit(parent), m_width(width)
{
    // Room for the one character typed into a full field before it is cut back.
    setMaxLength(width + 1);
    connect(this, &QLineEdit::textChanged, this, &DigitField::fitText);
}

void DigitField::keyPressEvent(QKeyEvent* event)
{
    const QString typed = event->text();
    const bool printable = !typed.isEmpty() && typed.front().isPrint();
    if (printable && !std::all_of(typed.begin(), typed.end(), IsDigit)) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void DigitField::fitText()
{
    if (m_fitting) {
        return;
    }
    m_fitting = true;
    // Pasted text passes the key filter: anything but digits goes here.
    QString digits = text();
    int caret = cursorPosition();
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        if (!IsDigit(digits.at(i))) {
            digits.remove(i, 1);
            caret -= i < caret ? 1 : 0;
        }
    }
    const DigitFieldState fitted = FitDigitField(digits, caret, m_width);
    if (fitted.text != text()) {
        setText(fitted.text);
    }
    setCursorPosition(fitted.caret);
    m_fitting = false;
}

} // namespace quillan
