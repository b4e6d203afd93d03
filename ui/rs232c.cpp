#include "rs232c.h"

#include "list_font.h"

#include "device/macro_executor.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace quillan {

Rs232c::Rs232c(MacroExecutor& executor, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_executor(executor)
{
    setObjectName(QStringLiteral("Rs232c"));
    setWindowTitle(QStringLiteral("信号送出中"));
    setModal(true);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::blue);
    palette.setColor(QPalette::WindowText, Qt::white);
    palette.setColor(QPalette::Disabled, QPalette::WindowText, Qt::white);
    setPalette(palette);

    const QFont font = ListFont(16);
    auto* layout = new QVBoxLayout(this);
    for (int line = 0; line < 3; ++line) {
        m_laMsg[line] = new QLabel(this);
        m_laMsg[line]->setObjectName(QStringLiteral("LaMsg%1").arg(line + 1));
        m_laMsg[line]->setAlignment(Qt::AlignCenter);
        m_laMsg[line]->setFont(font);
        m_laMsg[line]->setMinimumWidth(320);
        layout->addWidget(m_laMsg[line]);
    }
    // Disabled, so neither a click nor a key can reach it while the macro runs.
    setEnabled(false);

    m_timerStep = new QTimer(this);
    m_timerStep->setObjectName(QStringLiteral("TimerStep"));
    m_timerStep->setSingleShot(true);
    m_timerStep->setTimerType(Qt::PreciseTimer);
    connect(m_timerStep, &QTimer::timeout, this, &Rs232c::step);

    showMessages();
    adjustSize();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    move(screen.center() - rect().center());
    m_timerStep->start(MacroExecutor::kFirstTickMs);
}

void Rs232c::step()
{
    // The timer is single-shot: a tick that lets events run while it waits for the unit can
    // never be entered again before it has finished.
    m_inStep = true;
    const std::optional<int> next = m_executor.tick();
    m_inStep = false;
    showMessages();
    if (!next) {
        // The macro reached its end: it counts as run, whatever came meanwhile.
        accept();
    } else if (m_interruptRequested) {
        closeInterrupted();
    } else {
        m_timerStep->start(*next);
    }
}

void Rs232c::interrupt()
{
    m_interruptRequested = true;
    // Inside a step (it lets events run while it waits for the unit) the step finishes first.
    if (!m_inStep && isVisible()) {
        closeInterrupted();
    }
}

void Rs232c::closeInterrupted()
{
    m_timerStep->stop();
    m_interrupted = true;
    reject();
}

void Rs232c::showMessages()
{
    for (int line = 0; line < 3; ++line) {
        m_laMsg[line]->setText(m_executor.message(line));
    }
}

} // namespace quillan
