#pragma once

#include <QDialog>

class QLabel;
class QTimer;

namespace quillan {

class MacroExecutor;

// The small blue window shown while a macro runs. It takes no input and closes itself when
// the executor has walked the whole macro, or when it is interrupted.
class Rs232c final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Rs232c)

public:
    explicit Rs232c(MacroExecutor& executor, QWidget* parent = nullptr);

    // The program is stopping: the window closes now while it waits between steps, or as soon
    // as the step in progress is over.
    void interrupt();
    // True when the window closed before the macro's end because it was interrupted.
    bool interrupted() const { return m_interrupted; }

private:
    void step();
    void showMessages();
    void closeInterrupted();

    MacroExecutor& m_executor;
    QLabel* m_laMsg[3] = {};
    QTimer* m_timerStep = nullptr;
    bool m_inStep = false;
    bool m_interruptRequested = false;
    bool m_interrupted = false;
};

} // namespace quillan
