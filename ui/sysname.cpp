/*
 * A dialog for renaming systems and changing their order. Selecting a row of the system list loads
 * that system's name into the field, and 更新 stores the field's text on that system in memory. The
 * arrow buttons swap the selected system with its neighbour through SwapSystems and tell the main
 * window each time. 戻る saves the system files, passes the result to WarnUnsaved and closes. done
 * tells the main window again however the dialog ends, and every change redraws the list through
 * refill with the affected row selected.
 */
#include "sysname.h"

#include "settings_system_list.h"
#include "system_list_keys.h"

#include "core/record_format.h"
#include "core/schedule.h"
#include "core/text_fit.h"
#include "scheduler/system_setting_lines.h"
#include "session/save_warning.h"
#include "session/session.h"
#include "session/system_moves.h"

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillan {
namespace {

// The field caps the number of characters at this value, while FitBytes caps the stored name at
// this many bytes.
constexpr int kNameBytes = 30;

// Half-width and full-width blanks at the end of a name are dropped.
QString WithoutTrailingBlanks(QString text)
{
    while (!text.isEmpty() && (text.back() == u' ' || text.back() == u'　')) {
        text.chop(1);
    }
    return text;
}

QPushButton* AddButton(QWidget* parent, QBoxLayout& layout, const char* name, const QString& caption)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    layout.addWidget(button);
    return button;
}

} // namespace

Sysname::Sysname(Session& session, Prompter& prompter, QWidget* parent)
    : DialogBase(Inactivity::After65Seconds, parent), m_session(session), m_prompter(prompter)
{
    setObjectName(QStringLiteral("Sysname"));
    setWindowTitle(QStringLiteral("システム名称の設定"));

    auto* layout = new QVBoxLayout(this);
    m_listSys = AddSettingsSystemList(*this, *layout, kSystemNameListHeader);

    auto* frame = new QGroupBox(QStringLiteral("新しい名称(N)"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    m_textNewName = new QLineEdit(frame);
    m_textNewName->setObjectName(QStringLiteral("TextNewName"));
    m_textNewName->setMaxLength(kNameBytes);
    auto* frameLayout = new QHBoxLayout(frame);
    frameLayout->addWidget(m_textNewName);
    focusOnClick(frame, m_textNewName);
    layout->addWidget(frame);

    auto* buttons = new QHBoxLayout;
    auto* coUp = AddButton(this, *buttons, "CoUp", QStringLiteral("↑上へ(U)"));
    auto* coDown = AddButton(this, *buttons, "CoDown", QStringLiteral("↓下へ(D)"));
    auto* coSet = AddButton(this, *buttons, "CoSet", QStringLiteral("更新(T)"));
    auto* coEnd = AddButton(this, *buttons, "CoEnd", QStringLiteral("戻る(Q)"));
    layout->addLayout(buttons);
    connect(coUp, &QPushButton::clicked, this, [this] { moveSelected(-1); });
    connect(coDown, &QPushButton::clicked, this, [this] { moveSelected(1); });
    connect(coSet, &QPushButton::clicked, this, &Sysname::storeName);
    connect(coEnd, &QPushButton::clicked, this, &Sysname::saveAndClose);

    connect(m_listSys, &QListWidget::currentRowChanged, this, &Sysname::showName);
    m_listSys->leadTo(m_textNewName, Qt::Key_N);

    // Fills the list with the first system selected, which also loads its name into the field.
    refill(0);
    m_listSys->setFocus();
}

void Sysname::showName(int row)
{
    // currentRowChanged sends -1 when the list has no current row, and rows past systemMax have no
    // system; both leave the field as it is.
    if (row < 0 || row > m_session.schedule().systemMax()) {
        return;
    }
    m_textNewName->setText(m_session.schedule().system(row).systemName);
    // end(false) moves the cursor to the end without selecting text.
    m_textNewName->end(false);
}

bool Sysname::previewKey(const KeyStroke& key)
{
    // In the name field every key types.
    if (IsFreeTextField(focusWidget())) {
        return false;
    }
    if (SelectSystemByDigit(*m_listSys, key.key)) {
        return true;
    }
    return m_listSys->focusByKey(key);
}

bool Sysname::eventFilter(QObject* watched, QEvent* event)
{
    // Trailing blanks are trimmed when the field loses focus, and the text is set only when
    // trimming changed it.
    if (watched == m_textNewName && event->type() == QEvent::FocusOut) {
        const QString trimmed = WithoutTrailingBlanks(m_textNewName->text());
        if (trimmed != m_textNewName->text()) {
            m_textNewName->setText(trimmed);
        }
    }
    // The event always goes on to the base filter as well.
    return DialogBase::eventFilter(watched, event);
}

// A change runs to its end before the next key or click is read, so no button needs to be
// disabled meanwhile.
void Sysname::storeName()
{
    const int row = m_listSys->currentRow();
    // No current row means no system to rename.
    if (row < 0) {
        return;
    }
    // QuotableText runs before FitBytes, so the 30-byte cut applies to the text as it is stored.
    m_session.schedule().system(row).systemName = FitBytes(QuotableText(m_textNewName->text()), kNameBytes);
    // Redrawing reloads the stored name into the field, so any cut shows at once.
    refill(row);
}

void Sysname::moveSelected(int offset)
{
    const int row = m_listSys->currentRow();
    const int target = row + offset;
    // Moving the first row up or the last row down gives a target outside 0..systemMax and changes
    // nothing; row 2 with offset -1 swaps systems 2 and 1.
    if (row < 0 || target < 0 || target > m_session.schedule().systemMax()) {
        return;
    }
    SwapSystems(m_session.schedule(), m_session.macros(), row, target);
    // The main window keeps its selected row, which now shows the other system.
    m_session.systemListChanged();
    // The selection follows the moved system to its new row.
    refill(target);
}

void Sysname::saveAndClose()
{
    WarnUnsaved(SaveSystemFiles(m_session.schedule(), m_session.macros(), m_session.folder()), m_session.folder(),
                m_prompter);
    accept();
}

void Sysname::done(int result)
{
    // Names changed in memory show in the main window however the dialog closes.
    m_session.systemListChanged();
    DialogBase::done(result);
}

void Sysname::refill(int row)
{
    m_listSys->refill(RenderSystemNameList(m_session.schedule()), row);
    showName(row);
}

void OpenSystemNames(Session& session, Prompter& prompter)
{
    ExecAttached<Sysname>(session, session, prompter);
}

} // namespace quillan
