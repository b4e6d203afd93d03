#pragma once

#include <QDialog>

class QLabel;
class QTimer;

namespace quillan {

class MacroExecutor;

// The small blue window shown while a macro runs. It takes no input and closes itself when
// the executor has walked the whole macro.
class Rs232c final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Rs232c)

public:
    Rs232c(MacroExecutor& executor, QWidget* parent = nullptr);

private:
    void step();
    void showMessages();

    MacroExecutor& m_executor;
    QLabel* m_laMsg[3] = {};
    QTimer* m_timerStep = nullptr;
};

} // namespace quillan
