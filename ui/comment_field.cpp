/*
 * Keeps a plain-text editor's content storable. Every text change runs keepStorable, which strips
 * tabs, converts quotes through QuotableText and cuts any excess length at the caret. Losing the
 * focus trims trailing spaces. storedText and setStoredText convert between CR LF and LF line
 * breaks.
 */
#include "comment_field.h"

#include "core/record_format.h"

#include <QTextCursor>

#include <algorithm>
#include <utility>

namespace quillan {

CommentField::CommentField(QWidget* parent, int maxLength) : QPlainTextEdit(parent), m_maxLength(maxLength)
{
    setTabChangesFocus(true);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    connect(this, &QPlainTextEdit::textChanged, this, &CommentField::keepStorable);
}

void CommentField::appendText(const QString& text)
{
    QTextCursor cursor = textCursor();
    cursor.movePosition(QTextCursor::End);
    // The insertion fires textChanged, so keepStorable cuts any excess from the appended text,
    // which ends at the caret.
    cursor.insertText(text);
    setTextCursor(cursor);
}

QString CommentField::storedText() const
{
    return toPlainText().replace(u'\n', QStringLiteral("\r\n"));
}

void CommentField::setStoredText(const QString& stored)
{
    setPlainText(QString(stored).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

void CommentField::focusOutEvent(QFocusEvent* event)
{
    QString text = toPlainText();
    qsizetype end = text.size();
    // Only spaces are trimmed here; line breaks at the end stay.
    while (end > 0 && text.at(end - 1) == u' ') {
        --end;
    }
    if (end < text.size()) {
        setPlainText(text.left(end));
    }
    QPlainTextEdit::focusOutEvent(event);
}

void CommentField::keepStorable()
{
    // The setPlainText call below fires textChanged again, and this flag stops that nested call
    // from reworking the text.
    if (m_fixing) {
        return;
    }
    QString fixed = toPlainText();
    int caret = textCursor().position();
    // Tabs come in only by pasting; they would move the focus when typed.
    for (qsizetype i = fixed.size() - 1; i >= 0; --i) {
        if (fixed.at(i) == u'\t') {
            fixed.remove(i, 1);
            // Each tab removed before the caret moves the caret back by one, so the caret stays
            // after the same character.
            caret -= i < caret ? 1 : 0;
        }
    }
    fixed = QuotableText(std::move(fixed));
    // What was just typed, pasted or appended ends at the caret: its excess is cut there, so
    // the text that stood before is kept whole.
    const auto excess = static_cast<int>(std::max<qsizetype>(0, fixed.size() - m_maxLength));
    // With a maximum of 1024, text of 1030 and the caret at 500, six characters before the caret
    // go and the caret moves to 494. With the caret at 3, three go there and truncate drops the
    // last three.
    const int cut = std::min(excess, caret);
    fixed.remove(caret - cut, cut);
    caret -= cut;
    fixed.truncate(m_maxLength);
    // Returning when nothing changed leaves the text and the caret untouched.
    if (fixed == toPlainText()) {
        return;
    }
    m_fixing = true;
    setPlainText(fixed);
    QTextCursor cursor = textCursor();
    cursor.setPosition(std::min(caret, static_cast<int>(fixed.size())));
    setTextCursor(cursor);
    m_fixing = false;
}

} // namespace quillan
