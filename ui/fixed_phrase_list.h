#pragma once

class QListWidget;
class QWidget;

namespace quillan {

struct FixedPhrases;

// The list of the ten headlines both fixed-phrase dialogs show, with its label above it.
QListWidget* AddHeadlineList(QWidget& dialog, const FixedPhrases& phrases);
// Rebuilds the rows from the phrases, keeping the count at ten.
void FillHeadlineList(QListWidget& list, const FixedPhrases& phrases);

} // namespace quillan
