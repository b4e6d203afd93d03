/*
 * Provides the QListWidget subclass the settings dialogs share, and a helper that adds it under a
 * caption. refill replaces every row with signals blocked and selects the given row. leadTo
 * records the dialog's field and key, and focusByKey later uses them to move the focus between the
 * list and the field. keyboardSearch is overridden with an empty body, so typed letters never move
 * the selection.
 */
#include "settings_system_list.h"

#include "dialog_base.h"
#include "list_font.h"
#include "list_selection.h"

#include <QBoxLayout>
#include <QLabel>
#include <QSignalBlocker>

namespace quillan {
namespace {

// Rows shown at the list's minimum height.
constexpr int kVisibleRows = 10;

} // namespace

SettingsSystemList::SettingsSystemList(QWidget* parent) : QListWidget(parent)
{
    setObjectName(QStringLiteral("ListSys"));
    setFont(ListFont());
}

void SettingsSystemList::refill(const QStringList& lines, int row)
{
    // The blocker lasts to the end of the method, so clearing, filling and selecting all stay
    // silent.
    const QSignalBlocker quiet(this);
    clear();
    addItems(lines);
    SelectKeepingRowsBelowInView(*this, row);
}

void SettingsSystemList::leadTo(QWidget* field, int fieldKey)
{
    m_field = field;
    m_fieldKey = fieldKey;
    // The field is the connection's context object, so the connection ends when the field is
    // destroyed.
    connect(this, &QListWidget::itemDoubleClicked, field, [field] { field->setFocus(Qt::MouseFocusReason); });
}

bool SettingsSystemList::focusByKey(const KeyStroke& key)
{
    // Keypad Enter carries the keypad modifier, so that modifier is allowed alongside Shift.
    if ((key.modifiers & ~(Qt::ShiftModifier | Qt::KeypadModifier)) != Qt::NoModifier) {
        return false;
    }
    // Enter moves the focus only from the list; Enter in other widgets keeps its usual effect.
    const bool enterOnList = (key.key == Qt::Key_Return || key.key == Qt::Key_Enter) && hasFocus();
    // m_field is null until leadTo runs, or after the field is destroyed; then only M is handled.
    if (m_field && (enterOnList || key.key == m_fieldKey)) {
        m_field->setFocus(Qt::ShortcutFocusReason);
        return true;
    }
    if (key.key == Qt::Key_M) {
        setFocus(Qt::ShortcutFocusReason);
        return true;
    }
    return false;
}

void SettingsSystemList::keyboardSearch(const QString&)
{}

SettingsSystemList* AddSettingsSystemList(DialogBase& dialog, QBoxLayout& layout, QStringView caption)
{
    auto* header = new QLabel(caption.toString(), &dialog);
    header->setObjectName(QStringLiteral("LaHeader"));
    header->setFont(ListFont());
    auto* list = new SettingsSystemList(&dialog);
    const QFontMetrics metrics(list->font());
    // Caption width plus both frame edges plus 24 pixels.
    list->setMinimumWidth(metrics.horizontalAdvance(header->text()) + 2 * list->frameWidth() + 24);
    list->setMinimumHeight(metrics.height() * kVisibleRows + 2 * list->frameWidth());
    header->setBuddy(list);
    dialog.focusOnClick(header, list);
    layout.addWidget(header);
    layout.addWidget(list);
    return list;
}

} // namespace quillan
