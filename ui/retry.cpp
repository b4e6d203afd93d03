#include "retry.h"

#include "device/rearm_stepper.h"

#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace quillan {

Retry::Retry(ReArmStepper& stepper, QWidget* parent) : DialogBase(Inactivity::Never, parent), m_stepper(stepper)
{
    setObjectName(QStringLiteral("Retry"));
    setWindowTitle(QStringLiteral("信号送出中"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::yellow);
    palette.setColor(QPalette::WindowText, Qt::red);
    palette.setColor(QPalette::Disabled, QPalette::WindowText, Qt::red);
    setPalette(palette);

    auto* laMsg1 = new QLabel(QStringLiteral("再送"), this);
    laMsg1->setObjectName(QStringLiteral("LaMsg1"));
    laMsg1->setAlignment(Qt::AlignCenter);
    QFont large = laMsg1->font();
    large.setPixelSize(40);
    large.setBold(true);
    laMsg1->setFont(large);
    laMsg1->setMinimumWidth(200);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(laMsg1);
    // Neither a click nor a key reaches it while the unit is re-armed.
    setEnabled(false);

    m_tiRetry = new QTimer(this);
    m_tiRetry->setObjectName(QStringLiteral("TiRetry"));
    m_tiRetry->setSingleShot(true);
    m_tiRetry->setTimerType(Qt::PreciseTimer);
    connect(m_tiRetry, &QTimer::timeout, this, &Retry::tick);
    m_tiRetry->start(ReArmStepper::kTickMs);
}

void Retry::tick()
{
    // Single-shot: an action that lets events run while it waits is never entered twice.
    const std::optional<int> next = m_stepper.tick();
    if (!isVisible()) {
        return;
    }
    if (next) {
        m_tiRetry->start(*next);
        return;
    }
    m_completed = true;
    accept();
}

bool RetryPresenter::presentResend(UnitLink& link)
{
    ReArmStepper stepper(link);
    Retry window(stepper, m_parent);
    window.exec();
    // A window ended by the program's stop leaves the unit unarmed: the transmission ends.
    return window.completed() && !stepper.failed();
}

} // namespace quillan
