/*
 * Maps digit keys to rows: key 3 selects row 3 only when the list has at least four rows.
 */
#include "system_list_keys.h"

#include <QListWidget>

namespace quillan {

bool SelectSystemByDigit(QListWidget& list, int key)
{
    if (key < Qt::Key_0 || key > Qt::Key_9) {
        return false;
    }
    const int system = key - Qt::Key_0;
    if (system >= list.count()) {
        return false;
    }
    list.setCurrentRow(system);
    list.setFocus(Qt::ShortcutFocusReason);
    return true;
}

} // namespace quillan
