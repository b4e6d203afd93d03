/*
 * A line edit for a reservation count. keyPressEvent turns E into "EL", lets digits and Backspace
 * through with the caret at the end, and swallows other printable keys. fitText runs on every text
 * change and keeps the digits at the field's width through FitDigitField.
 */
#include "count_field.h"

#include "core/input_helpers.h"

#include <QKeyEvent>

namespace quillan {
namespace {

const QString kEndless = QStringLiteral("EL");

bool IsEndlessLetter(QChar c)
{
    return c == u'E' || c == u'L';
}

} // namespace

CountField::CountField(QWidget* parent) : QLineEdit(parent)
{
    // There is room for one character more than is shown, so a typed digit lands before fitText
    // fits the text back to two digits.
    setMaxLength(kWidth + 1);
    connect(this, &QLineEdit::textChanged, this, &CountField::fitText);
}

bool CountField::isEndless() const
{
    return text() == kEndless;
}

void CountField::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_E) {
        setText(kEndless);
        end(false);
        event->accept();
        return;
    }
    const QString typed = event->text();
    const bool digit = typed.size() == 1 && typed.front() >= u'0' && typed.front() <= u'9';
    if (digit || event->key() == Qt::Key_Backspace) {
        if (isEndless()) {
            // A digit or Backspace on "EL" starts again from "00" before the key is applied.
            setText(QStringLiteral("00"));
        }
        end(false);
        QLineEdit::keyPressEvent(event);
        return;
    }
    // Printable keys that are neither E nor a digit never reach the field.
    if (!typed.isEmpty() && typed.front().isPrint()) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void CountField::fitText()
{
    // The setText calls below fire textChanged again, and the flag ends that nested call at once.
    if (m_fitting || isEndless()) {
        return;
    }
    m_fitting = true;
    const QString current = text();
    // An E or L left at either end after an edit resets the count to "00".
    if (!current.isEmpty() && (IsEndlessLetter(current.front()) || IsEndlessLetter(current.back()))) {
        setText(QStringLiteral("00"));
    } else {
        QString digits = current;
        digits.removeIf([](QChar c) { return c < u'0' || c > u'9'; });
        const DigitFieldState fitted = FitDigitField(digits, static_cast<int>(digits.size()), kWidth);
        if (fitted.text != current) {
            setText(fitted.text);
        }
    }
    end(false);
    m_fitting = false;
}

} // namespace quillan
