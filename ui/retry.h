#pragma once

#include "dialog_base.h"

#include "device/unit_protocol.h"

class QTimer;

namespace quillan {

class ReArmStepper;

// The small yellow "再送" window shown while the unit is re-armed before a failed transmission
// is repeated. It takes no input and closes itself when the re-arm is over.
class Retry final : public DialogBase
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Retry)

public:
    explicit Retry(ReArmStepper& stepper, QWidget* parent = nullptr);

    // True when the re-arm ran to its end (it may still have failed: see the stepper).
    bool completed() const { return m_completed; }

private:
    void tick();

    ReArmStepper& m_stepper;
    QTimer* m_tiRetry = nullptr;
    bool m_completed = false;
};

// Shows the Retry window for each resend of the link.
class RetryPresenter final : public ResendPresenter
{
public:
    explicit RetryPresenter(QWidget* parent = nullptr) : m_parent(parent) {}

    void setParentWindow(QWidget* parent) { m_parent = parent; }
    bool presentResend(UnitLink& link) override;

private:
    QWidget* m_parent;
};

} // namespace quillan
