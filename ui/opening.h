#pragma once

#include <QDialog>

namespace quillan {

// The splash window shown while the program starts: the product's name in large red
// characters on black. It takes no input and closes itself after three seconds.
class Opening final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Opening)

public:
    static constexpr int kShownMs = 3000;

    explicit Opening(QWidget* parent = nullptr);
};

} // namespace quillan
