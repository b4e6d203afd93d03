#pragma once

#include <QPlainTextEdit>

namespace quillan {

// A free-text comment (of a reservation, a macro step, a macro): takes line breaks but no tab
// characters (Tab moves on), holds at most its maximum length (kMaxLength for a reservation),
// stores a typed double quote as the full-width ＂ (stored records put strings between double
// quotes without escapes), and drops trailing blanks when it loses the focus.
class CommentField final : public QPlainTextEdit
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CommentField)

public:
    static constexpr int kMaxLength = 1024;

    explicit CommentField(QWidget* parent = nullptr, int maxLength = kMaxLength);

    // Stored texts break their lines with CR LF, the field with LF alone.
    QString storedText() const;
    void setStoredText(const QString& stored);

    // Adds text at the end, cut so that the comment stays within its length.
    void appendText(const QString& text);

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    void keepStorable();

    int m_maxLength;
    bool m_fixing = false;
};

} // namespace quillan
