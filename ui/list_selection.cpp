/*
 * Scrolls a rebuilt list so the selected row sits above two visible rows.
 */
#include "list_selection.h"

#include <QListWidget>

#include <algorithm>

namespace quillan {

void SelectKeepingRowsBelowInView(QListWidget& list, int row)
{
    if (list.count() == 0) {
        return;
    }
    // Clamped to the last row: for example, row 8 of a 10-row list first selects row 9, the last
    // one.
    list.setCurrentRow(std::min(row + 2, list.count() - 1));
    list.setCurrentRow(row);
}

} // namespace quillan
