#pragma once

#include "dialog_base.h"

#include <functional>

class QButtonGroup;
class QGroupBox;
class QPushButton;

namespace quillan {

class DigitField;
class Prompter;
class Session;

// The sleep timer: the user picks a duration, and the selected system's end macro runs once
// that many minutes have passed. It keeps no timer of its own; it enters a running one-time
// reservation that the scheduler ends like any other.
class SleepTM final : public DialogBase
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SleepTM)

public:
    // `checkOverlap` (system, slot) warns about reservations the new one overlaps.
    SleepTM(Session& session, Prompter& prompter, int system, std::function<void(int, int)> checkOverlap,
            QWidget* parent = nullptr);

protected:
    bool previewKey(const KeyStroke& key) override;

private:
    void addOption(int id, const QString& caption);
    // The free duration when no preset is chosen.
    int chosenMinutes() const;
    void commit();

    Session& m_session;
    Prompter& m_prompter;
    int m_system;
    std::function<void(int, int)> m_checkOverlap;
    QGroupBox* m_frame = nullptr;
    QButtonGroup* m_opTime = nullptr;
    DigitField* m_teTime = nullptr;
    QPushButton* m_coEnd = nullptr;
};

// Opens the sleep timer for `system` modally; the scheduler is paused while it is open.
void OpenSleepTimer(Session& session, Prompter& prompter, int system, std::function<void(int, int)> checkOverlap);

} // namespace quillan
