#pragma once

#include "dialog_base.h"

#include <functional>
#include <optional>

class QLabel;
class QListWidget;
class QPushButton;

namespace quillan {

class Prompter;
class Session;

// Exchanges a reservation of the selected system with any list position of any system, an empty
// one included, then shows both sides before it closes.
class Exchange final : public DialogBase
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Exchange)

public:
    Exchange(Session& session, Prompter& prompter, int sourceSlot,
             std::function<void(int system, int slot)> checkOverlap, QWidget* parent = nullptr);

    // Where the exchanged reservation stands now in the destination system; nothing when
    // nothing was exchanged.
    std::optional<int> movedSlot() const { return m_movedSlot; }

protected:
    bool previewKey(const KeyStroke& key) override;

private:
    void fillReservations();
    void showSystem(int system);
    void focusReservations();
    void exchangeWithRow();
    void showSide(int system, int slot, const QString& message, const QColor& colour);

    Session& m_session;
    Prompter& m_prompter;
    int m_sourceSystem;
    int m_sourceSlot;
    std::function<void(int, int)> m_checkOverlap;
    QListWidget* m_listSys = nullptr;
    QListWidget* m_listPgm = nullptr;
    QLabel* m_laMsg = nullptr;
    std::optional<int> m_movedSlot;
};

} // namespace quillan
