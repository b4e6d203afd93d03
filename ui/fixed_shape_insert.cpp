/*
 * Lets the user pick one fixed phrase by its headline and returns that phrase's text. "挿入" stores
 * the selected entry's text and accepts. "キャンセル" rejects and leaves nothing chosen.
 */
#include "fixed_shape_insert.h"

#include "fixed_phrase_list.h"

#include "core/fixed_phrases.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillan {

Form_InsFixedShape::Form_InsFixedShape(const FixedPhrases& phrases, QWidget* parent)
    : DialogBase(Inactivity::Never, parent), m_phrases(phrases)
{
    setObjectName(QStringLiteral("Form_InsFixedShape"));
    setWindowTitle(QStringLiteral("定型文の挿入"));
    auto* layout = new QVBoxLayout(this);
    m_list = AddHeadlineList(*this, phrases);

    auto* insert = new QPushButton(QStringLiteral("挿入"), this);
    insert->setObjectName(QStringLiteral("Command_End"));
    insert->setAutoDefault(false);
    connect(insert, &QPushButton::clicked, this, &Form_InsFixedShape::insert);
    auto* cancel = new QPushButton(QStringLiteral("キャンセル"), this);
    cancel->setObjectName(QStringLiteral("CoCancel"));
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &Form_InsFixedShape::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(insert);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    m_list->setFocus();
}

void Form_InsFixedShape::insert()
{
    const int row = m_list->currentRow();
    // With no valid row selected, the dialog still closes as accepted but chooses nothing, so the
    // caller sees the same result as a cancel.
    if (row >= 0 && row < kFixedPhraseCount) {
        m_chosen = m_phrases.entries[static_cast<std::size_t>(row)].text;
    }
    accept();
}

std::optional<QString> ChooseFixedPhrase(const FixedPhrases& phrases, QWidget* parent)
{
    Form_InsFixedShape dialog(phrases, parent);
    // The result of exec() is not needed, because chosenText() is set only by insert().
    dialog.exec();
    return dialog.chosenText();
}

} // namespace quillan
