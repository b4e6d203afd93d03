/*
 * Lets the user pick a destination position for a reservation and then exchanges the two. The
 * upper list chooses the system and refills the lower list with that system's reservations. Enter
 * or a double-click on a reservation row swaps the source slot with that row's slot and compacts
 * the schedule. It then shows first the source side and then the destination side in the main
 * list, and only after that saves and accepts. The destination system becomes the selected one,
 * and movedSlot() reports where the exchanged reservation ended up.
 */
#include "exchange.h"

#include "list_font.h"
#include "system_list_keys.h"

#include "core/prompter.h"
#include "core/schedule.h"
#include "scheduler/list_lines.h"
#include "session/session.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillan {
namespace {

// The filled slot the moved reservation stands in: its own when still filled, else compaction
// moved it up to the nearest filled slot before it.
int MovedSlot(const Schedule& schedule, int system, int slot)
{
    // Walks back from the given slot. For example, if slot 3 is empty after compaction but slot 2
    // is filled, the result is 2. If no slot from `slot` down to 1 is filled, slot 1 is returned.
    for (int k = slot; k >= 1; --k) {
        if (!schedule.at(system, k).isEmpty()) {
            return k;
        }
    }
    return 1;
}

bool IsTypedCharacter(int key)
{
    // Qt key codes from Space up to ydiaeresis are the printable Latin-1 characters, so this
    // catches letters, digits and punctuation but not Return or the arrow keys.
    return key >= Qt::Key_Space && key <= Qt::Key_ydiaeresis;
}

} // namespace

Exchange::Exchange(Session& session, Prompter& prompter, int sourceSlot, std::function<void(int, int)> checkOverlap,
                   QWidget* parent)
    : DialogBase(Inactivity::After65Seconds, parent), m_session(session), m_prompter(prompter),
      m_sourceSystem(session.schedule().selectedSystem), m_sourceSlot(sourceSlot),
      m_checkOverlap(std::move(checkOverlap))
{
    setObjectName(QStringLiteral("Exchange"));
    setWindowTitle(QStringLiteral("入れ替える予約を選択して下さい。"));

    auto* systemHeader = new QLabel(kSystemListHeader.toString(), this);
    systemHeader->setFont(ListFont());
    m_listSys = new QListWidget(this);
    m_listSys->setObjectName(QStringLiteral("ListSys"));
    m_listSys->setFont(ListFont());
    m_listSys->setMaximumHeight(140);
    m_listSys->addItems(RenderSystemList(session.schedule()));
    focusOnClick(systemHeader, m_listSys);

    auto* frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto* pgmHeader = new QLabel(kReservationListHeader.toString(), frame);
    pgmHeader->setFont(ListFont());
    m_listPgm = new QListWidget(frame);
    m_listPgm->setObjectName(QStringLiteral("ListPgm"));
    m_listPgm->setFont(ListFont());
    // The reservation list is at least as wide as 76 digits in the list font.
    m_listPgm->setMinimumWidth(QFontMetrics(ListFont()).horizontalAdvance(QString(76, u'0')));
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->addWidget(pgmHeader);
    frameLayout->addWidget(m_listPgm);
    focusOnClick(frame, m_listPgm);
    focusOnClick(pgmHeader, m_listPgm);

    m_laMsg = new QLabel(this);
    m_laMsg->setObjectName(QStringLiteral("LaMSG"));
    QFont large = m_laMsg->font();
    large.setPixelSize(24);
    m_laMsg->setFont(large);
    auto* coCancel = new QPushButton(QStringLiteral("キャンセル(C)"), this);
    coCancel->setObjectName(QStringLiteral("CoCancel"));
    coCancel->setAutoDefault(false);
    connect(coCancel, &QPushButton::clicked, this, &Exchange::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(systemHeader);
    layout->addWidget(m_listSys);
    layout->addWidget(frame);
    layout->addWidget(m_laMsg);
    layout->addWidget(coCancel, 0, Qt::AlignRight);

    // The source system is selected before the signals are connected, so the reservation list is
    // filled once here by hand.
    m_listSys->setCurrentRow(m_sourceSystem);
    fillReservations();
    connect(m_listSys, &QListWidget::itemClicked, this, &Exchange::fillReservations);
    connect(m_listSys, &QListWidget::currentRowChanged, this, &Exchange::fillReservations);
    connect(m_listPgm, &QListWidget::itemDoubleClicked, this, &Exchange::exchangeWithRow);
    m_listSys->setFocus();
}

void Exchange::fillReservations()
{
    m_listPgm->clear();
    m_listPgm->addItems(RenderReservationList(m_session.schedule(), m_listSys->currentRow()));
}

bool Exchange::previewKey(const KeyStroke& key)
{
    // Enter exchanges only while the reservation list has focus, so Enter in the system list never
    // picks a row.
    if ((key.key == Qt::Key_Return || key.key == Qt::Key_Enter) && focusWidget() == m_listPgm) {
        exchangeWithRow();
        return true;
    }
    if (key.key >= Qt::Key_0 && key.key <= Qt::Key_9) {
        SelectSystemByDigit(*m_listSys, key.key);
        return true;
    }
    switch (key.key) {
    case Qt::Key_M:
        m_listSys->setFocus(Qt::ShortcutFocusReason);
        return true;
    case Qt::Key_L:
        focusReservations();
        return true;
    case Qt::Key_C:
        reject();
        return true;
    default:
        // The lists never search by a typed letter.
        return IsTypedCharacter(key.key);
    }
}

void Exchange::focusReservations()
{
    m_listPgm->setFocus(Qt::ShortcutFocusReason);
    if (m_listPgm->currentRow() < 0 && m_listPgm->count() > 0) {
        m_listPgm->setCurrentRow(0);
    }
}

void Exchange::exchangeWithRow()
{
    const int destinationSystem = m_listSys->currentRow();
    // List rows are 0-based and slots are 1-based. With no current row the slot is 0, and the
    // guard below returns without any change.
    const int destinationSlot = m_listPgm->currentRow() + 1;
    Schedule& schedule = m_session.schedule();
    if (destinationSystem < 0 || destinationSlot < 1) {
        return;
    }
    // Exchanging a slot with itself is refused with a warning and the dialog is rejected, so
    // movedSlot() stays empty.
    if (destinationSystem == m_sourceSystem && destinationSlot == m_sourceSlot) {
        m_prompter.message(QStringLiteral("注意！"), QStringLiteral("交換元と交換先が同じです！"),
                           Prompter::Icon::Warning);
        reject();
        return;
    }
    // This is read before the swap. Only when the destination held a reservation does the source
    // slot receive one whose overlap must be checked.
    const bool destinationWasFilled = !schedule.at(destinationSystem, destinationSlot).isEmpty();
    SwapReservations(schedule, m_sourceSystem, m_sourceSlot, destinationSystem, destinationSlot);
    CompactReservations(schedule);

    // The source side is shown and repainted before the destination side, so each side is shown in
    // turn.
    showSide(m_sourceSystem, m_sourceSlot, QStringLiteral("交換元を表示中"), Qt::red);
    if (destinationWasFilled && m_checkOverlap) {
        m_checkOverlap(m_sourceSystem, m_sourceSlot);
    }
    const int movedSlot = MovedSlot(schedule, destinationSystem, destinationSlot);
    showSide(destinationSystem, movedSlot, QStringLiteral("交換先を表示中"), Qt::blue);

    // The destination system stays selected after the dialog closes, which is why the caller
    // selects the moved slot within it.
    schedule.selectedSystem = destinationSystem;
    m_session.reservationListChanged();
    if (m_checkOverlap) {
        m_checkOverlap(destinationSystem, movedSlot);
    }
    m_session.saveSchedule();
    m_movedSlot = movedSlot;
    accept();
}

void Exchange::showSide(int system, int slot, const QString& message, const QColor& colour)
{
    m_listSys->setCurrentRow(system);
    fillReservations();
    m_session.schedule().selectedSystem = system;
    m_session.reservationListChanged();
    m_listPgm->setCurrentRow(slot - 1);
    QPalette palette = m_laMsg->palette();
    palette.setColor(QPalette::WindowText, colour);
    m_laMsg->setPalette(palette);
    m_laMsg->setText(message);
    // Processing events here lets the lists and the message repaint at once; without it the
    // exchange would run to its end before anything is drawn.
    QCoreApplication::processEvents();
}

} // namespace quillan
