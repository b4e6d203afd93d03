/*
 * A dialog that lists the schedule's systems and lets the user pick one by click or digit key. On
 * commit it copies the given slot of the currently selected system to slot 1 of the chosen system.
 * The remembered row is restored at construction and saved in done, which every close passes
 * through. The caller reads copiedToSystem afterwards to learn whether a copy was made.
 */
#include "copy_edit.h"

#include "list_font.h"
#include "system_list_keys.h"

#include "core/copy_edit_choice.h"
#include "core/log.h"
#include "core/prompter.h"
#include "core/schedule.h"
#include "scheduler/list_lines.h"
#include "session/session.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>

namespace quillan {
namespace {

// The copy is parked at system 0, slot 0, before the destination is shifted, so the shift cannot
// move the source first when source and destination are the same system.
constexpr int kScratchSystem = 0;
constexpr int kScratchSlot = 0;

// The row the user chose. Focus alone makes a row current without choosing it.
int SelectedRow(const QListWidget& list)
{
    const QList<QListWidgetItem*> selected = list.selectedItems();
    return selected.isEmpty() ? -1 : list.row(selected.front());
}

} // namespace

Form_CopyEdit::Form_CopyEdit(Session& session, Prompter& prompter, int sourceSlot, QWidget* parent)
    : DialogBase(Inactivity::After65Seconds, parent), m_session(session), m_prompter(prompter), m_sourceSlot(sourceSlot)
{
    setObjectName(QStringLiteral("Form_CopyEdit"));
    setWindowTitle(QStringLiteral("複写編集"));

    auto* header = new QLabel(QStringLiteral("No  システム                (0-9,M)"), this);
    header->setObjectName(QStringLiteral("Label1"));
    header->setFont(ListFont());
    m_listSys = new QListWidget(this);
    m_listSys->setObjectName(QStringLiteral("ListSys"));
    m_listSys->setFont(ListFont());
    m_listSys->setMinimumWidth(360);
    m_listSys->addItems(RenderSystemList(session.schedule()));
    focusOnClick(header, m_listSys);

    // A stored index above the highest system stands for the highest.
    if (const std::optional<int> stored = LoadCopyEditChoice(session.folder())) {
        // For example, a stored 12 with ten rows selects row 9.
        m_listSys->setCurrentRow(std::min(*stored, m_listSys->count() - 1));
    }

    auto* coSystem = new QPushButton(QStringLiteral("決定(T)"), this);
    coSystem->setObjectName(QStringLiteral("CoSystem"));
    coSystem->setAutoDefault(false);
    connect(coSystem, &QPushButton::clicked, this, &Form_CopyEdit::commit);
    auto* coCancel = new QPushButton(QStringLiteral("キャンセル(C)"), this);
    coCancel->setObjectName(QStringLiteral("CoCancel"));
    coCancel->setAutoDefault(false);
    connect(coCancel, &QPushButton::clicked, this, &Form_CopyEdit::reject);

    auto* layout = new QGridLayout(this);
    layout->addWidget(header, 0, 0, 1, 2);
    layout->addWidget(m_listSys, 1, 0, 1, 2);
    layout->addWidget(coSystem, 2, 0);
    layout->addWidget(coCancel, 2, 1);
    m_listSys->setFocus();
}

bool Form_CopyEdit::previewKey(const KeyStroke& key)
{
    // M brings the focus back to the list, as the header's "(0-9,M)" announces.
    if (key.key == Qt::Key_M) {
        m_listSys->setFocus(Qt::ShortcutFocusReason);
        return true;
    }
    if (key.key >= Qt::Key_0 && key.key <= Qt::Key_9) {
        // A digit beyond the highest system is swallowed too: the list never searches by key.
        SelectSystemByDigit(*m_listSys, key.key);
        return true;
    }
    return false;
}

void Form_CopyEdit::commit()
{
    // Without a selected system there is nowhere to copy to; the dialog waits for a choice.
    const int destination = SelectedRow(*m_listSys);
    // A row past systemMax has no system to copy into, so nothing is done.
    if (destination < 0 || destination > m_session.schedule().systemMax()) {
        return;
    }
    Schedule& schedule = m_session.schedule();
    CompactReservations(schedule);
    if (IsTableFull(schedule, destination)) {
        m_prompter.message(QStringLiteral("注意！"), QStringLiteral("複写先は予約が満杯です！"),
                           Prompter::Icon::Warning);
        // Rejecting leaves m_copiedTo empty, so the caller opens nothing for editing.
        reject();
        return;
    }
    CopyReservation(schedule, kScratchSystem, kScratchSlot, schedule.selectedSystem, m_sourceSlot);
    MakeRoomAtTop(schedule, destination);
    // The shift above has freed slot 1 for the parked copy.
    CopyReservation(schedule, destination, 1, kScratchSystem, kScratchSlot);
    // A copy of a running reservation has not started: it must not end a recording it never began.
    schedule.at(destination, 1).running = 0;
    schedule.at(destination, 1).startedFireStart = TimeCode{};
    // The copy's system becomes the selected one, so the edit that follows works on the new first
    // reservation.
    schedule.selectedSystem = destination;
    m_session.reservationListChanged();
    // Pending events, such as those queued by the change notice, run before the dialog closes.
    QCoreApplication::processEvents();
    m_copiedTo = destination;
    accept();
}

void Form_CopyEdit::done(int result)
{
    const int row = SelectedRow(*m_listSys);
    // No selected row is saved as no choice, rather than as row -1.
    if (!SaveCopyEditChoice(row >= 0 ? std::optional<int>(row) : std::nullopt, m_session.folder())) {
        qCWarning(lcFiles) << "could not save the copy's destination system to CopyEdit.DAT";
    }
    DialogBase::done(result);
}

} // namespace quillan
