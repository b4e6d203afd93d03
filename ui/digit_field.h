#pragma once

#include <QLineEdit>

namespace quillan {

// A field that takes a number of a fixed width: only the digits 0-9 and backspace are typed, and
// a digit typed into a full field overwrites (at its end the digits scroll in from the right).
class DigitField final : public QLineEdit
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DigitField)

public:
    explicit DigitField(int width, QWidget* parent = nullptr);

    int digitWidth() const { return m_width; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void fitText();

    int m_width;
    bool m_fitting = false;
};

} // namespace quillan
