/*
 * Shows the menu of changes to one reservation and then runs the chosen change. OpenEditMenu first
 * checks that the slot holds a reservation and pauses the session's timers. Editmenu only records
 * a Choice; after the menu closes, the choice is handed to delete, edit, copy-and-edit, skip or
 * exchange. Each branch works on the session's schedule, compacts it where slots may have emptied,
 * and tells the session the list changed. The optional result names the slot the main list should
 * select next.
 */
#include "edit_menu.h"

#include "copy_edit.h"
#include "exchange.h"
#include "list_operation_seams.h"
#include "skip.h"

#include "core/prompter.h"
#include "core/schedule.h"
#include "session/session.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace quillan {
namespace {

void DeleteReservation(Session& session, Prompter& prompter, int slot)
{
    // A refusal returns before anything changes, so the schedule and its file stay untouched.
    if (!prompter.ask(QStringLiteral("注意！"), QStringLiteral("削除しますか？"))) {
        return;
    }
    Schedule& schedule = session.schedule();
    // The reservation's remaining count is zeroed, and then the schedule is compacted, saved and
    // redrawn in that order, so the file and the list both see the compacted schedule.
    schedule.at(schedule.selectedSystem, slot).remaining = 0;
    CompactReservations(schedule);
    session.saveSchedule();
    session.reservationListChanged();
}

void EditReservation(Session& session, int slot, const ListOperationSeams& seams)
{
    // Without an edit hook the list is still compacted and redrawn.
    if (seams.editReservation) {
        seams.editReservation(session.schedule().selectedSystem, slot);
    }
    CompactReservations(session.schedule());
    session.reservationListChanged();
}

std::optional<int> CopyAndEdit(Session& session, Prompter& prompter, int slot, const ListOperationSeams& seams)
{
    Form_CopyEdit dialog(session, prompter, slot);
    dialog.attachSession(session);
    dialog.exec();
    // Only a finished copy is edited. Its target system comes from the copy dialog, and the copy
    // is edited in slot 1 of that system, which is also the slot returned for the list to select.
    if (const std::optional<int> copy = dialog.copiedToSystem()) {
        if (seams.editReservation) {
            seams.editReservation(*copy, 1);
        }
        CompactReservations(session.schedule());
        session.reservationListChanged();
        return 1;
    }
    return std::nullopt;
}

} // namespace

Editmenu::Editmenu(QWidget* parent) : DialogBase(Inactivity::After65Seconds, parent)
{
    setObjectName(QStringLiteral("Editmenu"));
    setWindowTitle(QStringLiteral("予約の変更"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(addChoice("CoCopyEdit", QStringLiteral("複写編集(C)"), Choice::CopyEdit));
    layout->addWidget(addChoice("CoSkip", QStringLiteral("スキップ(S)"), Choice::Skip));
    layout->addWidget(addChoice("CoEdit", QStringLiteral("内容修正(E)"), Choice::Edit));
    layout->addWidget(addChoice("CoExchange", QStringLiteral("交換(X)"), Choice::Exchange));
    layout->addWidget(addChoice("CoDelPgm", QStringLiteral("削除(D)"), Choice::Delete));
    layout->addWidget(addChoice("CoCancel", QStringLiteral("戻る(Q)"), Choice::None));
    setMinimumWidth(220);
}

QPushButton* Editmenu::addChoice(const char* name, const QString& caption, Choice choice)
{
    auto* button = new QPushButton(caption, this);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    // The choice is stored before accept(), so choice() can read it after exec() returns; a menu
    // closed any other way keeps None.
    connect(button, &QPushButton::clicked, this, [this, choice] {
        m_choice = choice;
        accept();
    });
    return button;
}

std::optional<int> OpenEditMenu(Session& session, Prompter& prompter, int slot, const ListOperationSeams& seams)
{
    Schedule& schedule = session.schedule();
    if (slot < 1 || slot > schedule.reservationMax() || schedule.at(schedule.selectedSystem, slot).isEmpty()) {
        return std::nullopt; // only a reservation can be changed
    }
    // Nothing fires between the menu closing and the operation's dialog opening.
    const Session::TimerPause pause = session.pauseTimers();
    Editmenu menu;
    menu.attachSession(session);
    menu.exec();
    switch (menu.choice()) {
    case Editmenu::Choice::None:
        return std::nullopt;
    case Editmenu::Choice::Delete:
        DeleteReservation(session, prompter, slot);
        return std::nullopt;
    case Editmenu::Choice::Edit:
        EditReservation(session, slot, seams);
        return std::nullopt;
    case Editmenu::Choice::CopyEdit:
        return CopyAndEdit(session, prompter, slot, seams);
    case Editmenu::Choice::Skip: {
        Skip dialog(session, slot, seams.checkOverlap);
        dialog.attachSession(session);
        const bool skipped = dialog.exec() == QDialog::Accepted;
        // The skipped reservation is selected only if the dialog was accepted and its slot still
        // holds a reservation afterwards; otherwise the selection stays where it is.
        return skipped && !schedule.at(schedule.selectedSystem, slot).isEmpty() ? std::optional<int>(slot)
                                                                                : std::nullopt;
    }
    case Editmenu::Choice::Exchange: {
        Exchange dialog(session, prompter, slot, seams.checkOverlap);
        dialog.attachSession(session);
        dialog.exec();
        // This is empty when no exchange happened, and then the selection stays.
        return dialog.movedSlot();
    }
    }
    return std::nullopt;
}

} // namespace quillan
