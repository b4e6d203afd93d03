#pragma once

#include "dialog_base.h"

#include "core/start_date_rules.h"

#include <QHash>
#include <QString>

#include <array>
#include <functional>
#include <optional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace quillan {

class Clock;
class CommentField;
class CountField;
class DigitField;
class Prompter;
class Schedule;

// What an entry dialog works with besides the tables.
struct EntryContext
{
    Schedule& schedule;
    const Clock& clock;
    Prompter& prompter;
    std::function<void()> saveSchedule;
    std::function<void()> reservationListChanged;
    // Selects a row of the main window's reservation list (0 = the first reservation).
    std::function<void(int row)> selectListRow;
    // The phrase the user picks to insert into the comment; nothing when none was picked.
    std::function<std::optional<QString>()> chooseFixedPhrase;
};

// One reservation of the selected system entered in a dialog: a new one by day of the month
// (YoyakuNw), a new one by month and day with seconds (YoyakuNen), or an existing one changed
// (YoyakuEd). A commit writes the reservation and settles it; cancel and the inactivity close
// change nothing.
class ReservationEntry final : public DialogBase
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReservationEntry)

public:
    enum class Kind
    {
        NewByDay,     // YoyakuNw
        NewDetailed,  // YoyakuNen
        EditExisting, // YoyakuEd
    };

    // The reservation goes to `system`; EditExisting changes its slot `editedSlot`, the others
    // enter a new one at the top.
    ReservationEntry(Kind kind, EntryContext context, int system, int editedSlot = 0, QWidget* parent = nullptr);
    ~ReservationEntry() override;

    // True once a commit has written the reservation.
    bool committed() const { return m_committed; }

protected:
    bool previewKey(const KeyStroke& key) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    struct EnteredFields;

    void buildControls();
    QGroupBox* buildDateFrame();
    QGroupBox* buildTimeFrame(const QString& title, std::array<DigitField*, 3>& fields);
    QGroupBox* buildWeekdayFrame();
    QGroupBox* frameAround(const QString& title, QWidget* field);
    DigitField* addDigitField(const char* name, int width, const QString& hint);
    QPushButton* addButton(const char* name, const QString& caption, const QString& hint);
    void setTabOrderOfFields();
    void fillFromScratchRow();

    void focusMoved(QWidget* now);
    void applyDateDefault();
    void applyWeekdayDefault();
    MonthDay enteredStartDate() const;
    int startYear(MonthDay date) const;
    WeekdayBoxes weekdayBoxes() const;
    void setWeekdayBoxes(const WeekdayBoxes& boxes);
    void writeStartDate(MonthDay date);
    // One day (or month and day) earlier or later, the weekday boxes rotated along.
    void shiftStartDate(bool forward);
    void refuseShift();
    void insertFixedPhrase();

    void commit();
    bool validate(const EnteredFields& fields);
    bool dateFunctionAllowsCommit();
    void writeReservation(int slot, const EnteredFields& fields);

    bool hasMonthField() const { return m_kind != Kind::NewByDay; }
    bool hasSecondFields() const { return m_kind != Kind::NewByDay; }

    Kind m_kind;
    EntryContext m_context;
    int m_system;
    int m_editedSlot;
    bool m_committed = false;

    QLabel* m_laSysName = nullptr;
    DigitField* m_teStartMonth = nullptr;
    DigitField* m_teStartDay = nullptr;
    std::array<DigitField*, 3> m_startTime{}; // hour, minute, second
    std::array<DigitField*, 3> m_endTime{};
    std::array<QCheckBox*, 7> m_weekCheck{};
    QGroupBox* m_weekFrame = nullptr;
    DigitField* m_teCh = nullptr;
    CountField* m_teCount = nullptr;
    CommentField* m_teComment = nullptr;
    QPushButton* m_coInsFixedShape = nullptr;
    QPushButton* m_coShiftDec = nullptr;
    QPushButton* m_coSiftInc = nullptr;
    QPushButton* m_coEnd = nullptr;
    QPushButton* m_coCancel = nullptr;
    QHash<QWidget*, QString> m_hints;
    QMetaObject::Connection m_focusWatch;
};

} // namespace quillan
