/*
 * Builds the modal history dialog: the schedule's used history lines are listed in the list font
 * under a column header, with a clear button and a back button. The constructor fills the list
 * once from the session's schedule. previewKey makes L jump to the list, and clearHistory empties
 * the schedule's history, the list and the saved history, but only after the prompter gets a yes.
 * OpenHistory builds the dialog on the stack, attaches the session and runs it modally.
 */
#include "rireki.h"

#include "list_font.h"

#include "core/prompter.h"
#include "scheduler/history_log.h"
#include "session/session.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillan {
namespace {

// The header's pixel width in the list font sets the list's minimum width, so the column captions
// sit over list lines drawn in the same font.
constexpr QStringView kHistoryHeader = u"     日付         時間      CH  コメント                     (L)";
// Rows the list shows at its minimum height; with a 16-pixel line height that gives 320 pixels.
constexpr int kVisibleRows = 20;

} // namespace

Rireki::Rireki(Session& session, Prompter& prompter, QWidget* parent)
    : DialogBase(Inactivity::After65Seconds, parent), m_session(session), m_prompter(prompter)
{
    setObjectName(QStringLiteral("Rireki"));
    setWindowTitle(QStringLiteral("履歴の表示"));

    // Measured with the list font rather than the dialog's own font, because every size below is
    // for text drawn in that font.
    const QFont listFont = ListFont();
    const QFontMetrics metrics(listFont);
    auto* frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto* header = new QLabel(kHistoryHeader.toString(), frame);
    header->setObjectName(QStringLiteral("Label1"));
    header->setFont(listFont);
    m_liRireki = new QListWidget(frame);
    m_liRireki->setObjectName(QStringLiteral("LiRireki"));
    m_liRireki->setFont(listFont);
    // Header width plus a 40-pixel margin, and kVisibleRows line heights.
    m_liRireki->setMinimumSize(metrics.horizontalAdvance(kHistoryHeader.toString()) + 40,
                               metrics.height() * kVisibleRows);
    // Filled once, at construction; afterwards the list changes only when clearHistory empties it.
    m_liRireki->addItems(UsedHistoryLines(m_session.schedule()));
    focusOnClick(frame, m_liRireki);
    focusOnClick(header, m_liRireki);
    auto* inFrame = new QVBoxLayout(frame);
    inFrame->addWidget(header);
    inFrame->addWidget(m_liRireki);

    auto* coCancel = new QPushButton(QStringLiteral("戻る(Q)"), this);
    coCancel->setObjectName(QStringLiteral("CoCancel"));
    connect(coCancel, &QPushButton::clicked, this, &Rireki::reject);
    auto* coClear = new QPushButton(QStringLiteral("消去(C)"), this);
    coClear->setObjectName(QStringLiteral("CoClear"));
    connect(coClear, &QPushButton::clicked, this, &Rireki::clearHistory);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(coClear);
    buttons->addWidget(coCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(buttons);
}

bool Rireki::previewKey(const KeyStroke& key)
{
    // Only L, plain or with Shift: Shift+L leaves no modifier once Shift is masked out, while
    // Ctrl+L returns false for other handling.
    if (key.key != Qt::Key_L || (key.modifiers & ~Qt::ShiftModifier) != Qt::NoModifier) {
        return false;
    }
    m_liRireki->setFocus(Qt::ShortcutFocusReason);
    // Row 0 becomes current only when nothing is selected and the list is not empty; on an empty
    // list the key only moves the focus, and it is still consumed.
    if (m_liRireki->selectedItems().isEmpty() && m_liRireki->count() > 0) {
        m_liRireki->setCurrentRow(0);
    }
    return true;
}

void Rireki::clearHistory()
{
    // The inactivity timeout restarts on both sides of the question, so the time spent answering
    // does not count toward closing the dialog.
    restartInactivity();
    if (m_prompter.ask(QStringLiteral("注意！"), QStringLiteral("履歴を消去しますか？"))) {
        // On a yes, the schedule, the list and the saved history are emptied in that order; on a
        // no, nothing changes.
        ClearHistory(m_session.schedule());
        m_liRireki->clear();
        m_session.saveHistory();
    }
    restartInactivity();
}

void OpenHistory(Session& session, Prompter& prompter)
{
    Rireki dialog(session, prompter);
    dialog.attachSession(session);
    dialog.exec();
}

} // namespace quillan
