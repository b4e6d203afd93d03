#pragma once

#include "dialog_base.h"

#include <array>
#include <functional>

class QGroupBox;
class QLabel;
class QPushButton;

namespace quillan {

class DigitField;
class Session;

// Moves a reservation past a number of its occurrences: the digit keys choose how many, and the
// dialog shows the start date and weekday pattern before and after.
class Skip final : public DialogBase
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Skip)

public:
    Skip(Session& session, int slot, std::function<void(int system, int slot)> checkOverlap, QWidget* parent = nullptr);

protected:
    bool previewKey(const KeyStroke& key) override;

private:
    // One of the two rows "変更前" and "変更後": the date, the weekday letters and the start marks.
    struct DateRow
    {
        QLabel* date = nullptr;
        std::array<QLabel*, 7> weekdays{};
        std::array<QLabel*, 7> startMarks{};
    };

    QGroupBox* buildDateRow(const QString& title, int number, DateRow& row);
    void showRow(DateRow& row, int system);
    void shift(int skips);
    void commit();

    Session& m_session;
    int m_slot;
    std::function<void(int, int)> m_checkOverlap;
    DigitField* m_teSkip = nullptr;
    QPushButton* m_coEnd = nullptr;
    QPushButton* m_coCancel = nullptr;
    DateRow m_before;
    DateRow m_after;
};

} // namespace quillan
