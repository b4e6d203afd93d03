#pragma once

#include <QLineEdit>

namespace quillan {

// The count of a reservation: two digits that always scroll in from the right, or "EL"
// (endless) when the E key is pressed.
class CountField final : public QLineEdit
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CountField)

public:
    static constexpr int kWidth = 2;

    explicit CountField(QWidget* parent = nullptr);

    bool isEndless() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void fitText();

    bool m_fitting = false;
};

} // namespace quillan
