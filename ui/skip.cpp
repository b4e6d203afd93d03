/*
 * A dialog that moves a reservation past some of its occurrences. The constructor passes the
 * selected system and the slot to BeginSkip. Only then does it fill the "変更前" and "変更後" rows from
 * the scratch slot of kSkipSourceSystem and kSkipCopySystem. Each digit key hands its value to
 * ShiftSkipCopy and redraws the "変更後" row alone. Committing runs CommitSkip, then
 * SettleReservation with callbacks that save the schedule, redraw the reservation list and check
 * overlaps, and then accepts the dialog.
 */
#include "skip.h"

#include "digit_field.h"
#include "list_font.h"

#include "core/schedule.h"
#include "core/text_fit.h"
#include "scheduler/list_lines.h"
#include "scheduler/next_occurrence.h"
#include "scheduler/occurrence_skip.h"
#include "session/session.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace quillan {
namespace {

// The count field takes one digit, so a single key gives the whole count, from 0 to 9.
constexpr int kSkipDigits = 1;
// Both rows read this slot of the two skip systems, not the reservation's own slot.
constexpr int kScratchSlot = 0;

// Counts the weekday entries equal to 1; a reservation ticked on two weekdays gives 2.
int TickedWeekdays(const Reservation& r)
{
    return static_cast<int>(std::count(r.weekdays.begin(), r.weekdays.end(), 1));
}

QLabel* ListLabel(const QString& text, QWidget* parent)
{
    // The header and every list line share the list font, since the header lines up its columns
    // with spaces.
    auto* label = new QLabel(text, parent);
    label->setFont(ListFont());
    return label;
}

} // namespace

Skip::Skip(Session& session, int slot, std::function<void(int, int)> checkOverlap, QWidget* parent)
    : DialogBase(Inactivity::After65Seconds, parent), m_session(session), m_slot(slot),
      m_checkOverlap(std::move(checkOverlap))
{
    setObjectName(QStringLiteral("Skip"));
    setWindowTitle(QStringLiteral("スキップ設定"));
    Schedule& schedule = session.schedule();
    // Must run before any row is filled: the times line and showRow read the schedule only after
    // this call has worked on it.
    BeginSkip(schedule, schedule.selectedSystem, slot);

    auto* countFrame = new QGroupBox(QStringLiteral("回数(K)"), this);
    countFrame->setObjectName(QStringLiteral("Frame1"));
    m_teSkip = new DigitField(kSkipDigits, countFrame);
    m_teSkip->setObjectName(QStringLiteral("TeSkip"));
    // Starts at 0; the field's text is never read back, since digit keys go straight to shift.
    m_teSkip->setText(QStringLiteral("0"));
    m_teSkip->setFixedWidth(48);
    m_teSkip->setAlignment(Qt::AlignCenter);
    (new QHBoxLayout(countFrame))->addWidget(m_teSkip);
    focusOnClick(countFrame, m_teSkip);

    auto* header = ListLabel(QStringLiteral("開始時間  終了時間   CH  残   コメント"), this);
    // This line is rendered once, from the source system, and is not redrawn when the count
    // changes.
    auto* line = ListLabel(RenderTimesLine(schedule.at(kSkipSourceSystem, kScratchSlot)), this);
    line->setObjectName(QStringLiteral("LaSonotaHyouji"));

    m_coEnd = new QPushButton(QStringLiteral("  決定(T)  "), this);
    m_coEnd->setObjectName(QStringLiteral("CoEnd"));
    // Neither button becomes the dialog's default, so Enter presses neither of them.
    m_coEnd->setAutoDefault(false);
    connect(m_coEnd, &QPushButton::clicked, this, &Skip::commit);
    m_coCancel = new QPushButton(QStringLiteral("キャンセル(C)"), this);
    m_coCancel->setObjectName(QStringLiteral("CoCancel"));
    m_coCancel->setAutoDefault(false);
    connect(m_coCancel, &QPushButton::clicked, this, &Skip::reject);

    auto* layout = new QGridLayout(this);
    // The count frame fills column 0 of the first two grid rows, beside the header and times line
    // that span columns 1 and 2; each date row spans all three columns.
    layout->addWidget(countFrame, 0, 0, 2, 1);
    layout->addWidget(header, 0, 1, 1, 2);
    layout->addWidget(line, 1, 1, 1, 2);
    layout->addWidget(buildDateRow(QStringLiteral("変更前"), 1, m_before), 2, 0, 1, 3);
    layout->addWidget(buildDateRow(QStringLiteral("変更後"), 2, m_after), 3, 0, 1, 3);
    layout->addWidget(m_coEnd, 4, 1);
    layout->addWidget(m_coCancel, 4, 2);

    // The two rows differ only in which skip system they show.
    showRow(m_before, kSkipSourceSystem);
    showRow(m_after, kSkipCopySystem);
    m_teSkip->setFocus();
}

QGroupBox* Skip::buildDateRow(const QString& title, int number, DateRow& row)
{
    auto* frame = new QGroupBox(title, this);
    auto* grid = new QGridLayout(frame);
    row.date = ListLabel(QString(), frame);
    row.date->setObjectName(QStringLiteral("LaDate%1").arg(number));
    grid->addWidget(row.date, 1, 0);
    // Row 0 holds the start marks and row 1 the date in column 0, so each mark in columns 1 to 7
    // sits above its weekday letter.
    for (int weekday = 1; weekday <= 7; ++weekday) {
        const auto index = static_cast<std::size_t>(weekday - 1);
        row.startMarks[index] = ListLabel(QString(), frame);
        // The names carry the row number and the weekday, e.g. "LaStartDay2_3" for weekday 3 of
        // the "変更後" row.
        row.startMarks[index]->setObjectName(QStringLiteral("LaStartDay%1_%2").arg(number).arg(weekday));
        row.startMarks[index]->setAlignment(Qt::AlignCenter);
        row.weekdays[index] = ListLabel(QString(), frame);
        row.weekdays[index]->setObjectName(QStringLiteral("LaWeek%1_%2").arg(number).arg(weekday));
        row.weekdays[index]->setAlignment(Qt::AlignCenter);
        grid->addWidget(row.startMarks[index], 0, weekday);
        grid->addWidget(row.weekdays[index], 1, weekday);
    }
    return frame;
}

void Skip::showRow(DateRow& row, int system)
{
    const Reservation& r = m_session.schedule().at(system, kScratchSlot);
    row.date->setText(RenderDate(r.startTime));
    // The start mark only tells something when the reservation runs on more than one weekday.
    const int startWeekday = TickedWeekdays(r) >= 2 ? WeekdayOf(r.startTime.date()) : 0;
    // A startWeekday of 0 matches no weekday of this loop, so a reservation on one weekday gets no
    // "▼" at all.
    for (int weekday = 1; weekday <= 7; ++weekday) {
        const auto index = static_cast<std::size_t>(weekday - 1);
        // Weekdays the reservation does not run on show "－" instead of a letter.
        row.weekdays[index]->setText(r.runsOnWeekday(weekday) ? WeekdayChar(weekday) : QStringLiteral("－"));
        row.startMarks[index]->setText(weekday == startWeekday ? QStringLiteral("▼") : QString());
    }
}

bool Skip::previewKey(const KeyStroke& key)
{
    // Qt's digit key codes are consecutive, so Key_7 minus Key_0 gives a shift of 7.
    if (key.key >= Qt::Key_0 && key.key <= Qt::Key_9) {
        shift(key.key - Qt::Key_0);
        return false; // the count field still takes the digit when it has the focus
    }
    switch (key.key) {
    case Qt::Key_K:
        m_teSkip->setFocus(Qt::ShortcutFocusReason);
        // Returning true consumes the key, so the letter never reaches a focused field.
        return true;
    case Qt::Key_T:
        commitByKey(m_coEnd);
        return true;
    case Qt::Key_C:
        commitByKey(m_coCancel);
        return true;
    default:
        return false;
    }
}

void Skip::shift(int skips)
{
    ShiftSkipCopy(m_session.schedule(), skips);
    showRow(m_after, kSkipCopySystem);
}

void Skip::commit()
{
    Schedule& schedule = m_session.schedule();
    // The selected system is read again at commit rather than kept from the constructor.
    const int system = schedule.selectedSystem;
    // CommitSkip runs before SettleReservation, and both are handed the same system and slot.
    CommitSkip(schedule, system, m_slot);
    SettleActions actions;
    actions.saveSchedule = [this] { m_session.saveSchedule(); };
    actions.renderList = [this](int) { m_session.reservationListChanged(); };
    // The callback given to the constructor is passed on unchanged.
    actions.checkOverlap = m_checkOverlap;
    SettleReservation(schedule, system, m_slot, actions);
    accept();
}

} // namespace quillan
