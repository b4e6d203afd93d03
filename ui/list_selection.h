#pragma once

class QListWidget;

namespace quillan {

// Selects `row` of a list that was just rebuilt so that two rows below it stay in view: the
// row two below (or the last row) is selected first, then the chosen one.
void SelectKeepingRowsBelowInView(QListWidget& list, int row);

} // namespace quillan
