/*
 * Edits the fixed phrases one entry at a time. Selecting a headline row shows that entry in the
 * headline field and the text box. "更新" converts the fields back to a stored entry, refreshes the
 * list and keeps the same row selected. "戻る" writes all entries to the data folder and closes,
 * whether or not the write worked.
 */
#include "fixed_shape_editor.h"

#include "fixed_phrase_list.h"

#include "core/fixed_phrases.h"
#include "core/prompter.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillan {
namespace {

const QString kStoredLineBreak = QStringLiteral("\r\n");
const QString kFieldLineBreak = QStringLiteral("\n");

// The row selected first after the list is rebuilt, so that rows below the selection stay in view.
int RowKeepingSelectionInView(int row)
{
    // For rows 0 to 6, the row three below is selected first; for example, row 2 goes to 5 and
    // then back to 2, so three rows below it stay visible. Rows 7 and up jump to the last row.
    return row <= 6 ? row + 3 : kFixedPhraseCount - 1;
}

} // namespace

Form_FixedShape::Form_FixedShape(FixedPhrases& phrases, DataFolder& folder, Prompter& prompter, QWidget* parent)
    : DialogBase(Inactivity::Never, parent), m_phrases(phrases), m_folder(folder), m_prompter(prompter)
{
    setObjectName(QStringLiteral("Form_FixedShape"));
    setWindowTitle(QStringLiteral("定型文の編集"));
    auto* layout = new QVBoxLayout(this);
    m_list = AddHeadlineList(*this, phrases);
    connect(m_list, &QListWidget::currentRowChanged, this, &Form_FixedShape::showEntry);

    layout->addWidget(new QLabel(QStringLiteral("見出し"), this));
    m_text1 = new QLineEdit(this);
    m_text1->setObjectName(QStringLiteral("Text1"));
    m_text1->setMaxLength(kFixedHeadlineLength);
    layout->addWidget(m_text1);
    layout->addWidget(new QLabel(QStringLiteral("定型文"), this));
    m_text2 = new QPlainTextEdit(this);
    m_text2->setObjectName(QStringLiteral("Text2"));
    m_text2->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_text2->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_text2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The keyboard can leave the text for the buttons; a phrase needs no tab characters.
    m_text2->setTabChangesFocus(true);
    layout->addWidget(m_text2);

    auto* refresh = new QPushButton(QStringLiteral("更新"), this);
    refresh->setObjectName(QStringLiteral("Command_Refresh"));
    refresh->setAutoDefault(false);
    connect(refresh, &QPushButton::clicked, this, &Form_FixedShape::storeEntry);
    auto* end = new QPushButton(QStringLiteral("戻る"), this);
    end->setObjectName(QStringLiteral("Command_End"));
    end->setAutoDefault(false);
    connect(end, &QPushButton::clicked, this, &Form_FixedShape::saveAndClose);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(refresh);
    buttons->addWidget(end);
    layout->addLayout(buttons);

    // AddHeadlineList selected row 0 before showEntry was connected, so the first entry has to be
    // shown here.
    showEntry(0);
}

void Form_FixedShape::showEntry(int row)
{
    if (row < 0 || row >= kFixedPhraseCount) {
        return;
    }
    const FixedPhrase& entry = m_phrases.entries[static_cast<std::size_t>(row)];
    m_text1->setText(entry.headline);
    // Stored line breaks are CR LF, as comments hold them; the field shows them as plain breaks.
    m_text2->setPlainText(QString(entry.text).replace(kStoredLineBreak, kFieldLineBreak));
}

void Form_FixedShape::storeEntry()
{
    const int row = m_list->currentRow();
    if (row < 0 || row >= kFixedPhraseCount) {
        return;
    }
    m_phrases.entries[static_cast<std::size_t>(row)] =
        StorableFixedPhrase(m_text1->text(), m_text2->toPlainText().replace(kFieldLineBreak, kStoredLineBreak));
    // The fields are redrawn from the stored entry, so the user sees what StorableFixedPhrase kept
    // of the typed text.
    showEntry(row);
    // This blocks currentRowChanged during the rebuild and the two selections below; otherwise
    // each would call showEntry for rows the user did not choose.
    const QSignalBlocker quiet(m_list);
    FillHeadlineList(*m_list, m_phrases);
    m_list->setCurrentRow(RowKeepingSelectionInView(row));
    m_list->setCurrentRow(row);
}

void Form_FixedShape::saveAndClose()
{
    // A failed save warns but still closes, and the edits stay in the phrases held in memory.
    if (!SaveFixedPhrases(m_phrases, m_folder)) {
        m_prompter.message(QStringLiteral("注意！"), QStringLiteral("定型文を保存できませんでした。"),
                           Prompter::Icon::Warning);
    }
    accept();
}

} // namespace quillan
