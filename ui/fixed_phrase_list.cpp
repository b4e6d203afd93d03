/*
 * Builds and refills the headline list shared by the fixed-phrase dialogs, with one row per stored
 * headline at a fixed row height.
 */
#include "fixed_phrase_list.h"

#include "core/fixed_phrases.h"

#include <QLabel>
#include <QLayout>
#include <QListWidget>

namespace quillan {

QListWidget* AddHeadlineList(QWidget& dialog, const FixedPhrases& phrases)
{
    auto* label = new QLabel(QStringLiteral("見出し一覧"), &dialog);
    auto* list = new QListWidget(&dialog);
    list->setObjectName(QStringLiteral("List_of_FixedShape"));
    list->setMinimumWidth(300);
    FillHeadlineList(*list, phrases);
    list->setCurrentRow(0);
    // The dialog must already have a layout. The label and the list are appended after whatever
    // that layout already holds.
    dialog.layout()->addWidget(label);
    dialog.layout()->addWidget(list);
    return list;
}

void FillHeadlineList(QListWidget& list, const FixedPhrases& phrases)
{
    list.clear();
    list.addItems(phrases.headlines());
    // An empty entry keeps a full row, so the rows line up with their numbers.
    const QSize rowSize(0, list.fontMetrics().height() + 2);
    for (int row = 0; row < list.count(); ++row) {
        list.item(row)->setSizeHint(rowSize);
    }
}

} // namespace quillan
