/*
 * Builds the dialog for the system and reservation maxima. It has two two-digit DigitFields,
 * filled from the sizes stored in the data folder, with a size that is not stored shown as "00".
 * The decide button hands both numbers to ChangeMaxima. commit turns each outcome into a warning
 * with a focus move, an unsaved-files warning, or the restart message followed by accept. Nothing
 * here touches the running tables. S and P move the focus to the two fields through previewKey.
 */
#include "set_max.h"

#include "digit_field.h"

#include "core/prompter.h"
#include "core/schedule_files.h"
#include "session/maxima_change.h"
#include "session/save_warning.h"
#include "session/session.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillan {
namespace {

// Two digits cap each field at 99.
constexpr int kMaximumDigits = 2;
const QString kRangeTitle = QStringLiteral("設定誤り");

} // namespace

SetMax::SetMax(DataFolder& folder, Prompter& prompter, QWidget* parent)
    : DialogBase(Inactivity::After65Seconds, parent), m_folder(folder), m_prompter(prompter)
{
    setObjectName(QStringLiteral("SetMax"));
    setWindowTitle(QStringLiteral("最大数の設定"));
    // The two small fields alone are narrower than a title bar needs to show the whole title.
    setMinimumWidth(280);

    const StoredTableSizes stored = LoadStoredTableSizes(folder);
    auto* layout = new QVBoxLayout(this);
    auto* fields = new QHBoxLayout;
    layout->addLayout(fields);
    m_textSystemMax = addField(QStringLiteral("システム(S)"), "Frame1", "TextSystemMax", stored.systems.value_or(0));
    m_textProgramMax = addField(QStringLiteral("予約(P)"), "Frame2", "TextProgramMax", stored.reservations.value_or(0));
    // Each field's parent is its group box, so parentWidget() gives the box to put in the row.
    fields->addWidget(m_textSystemMax->parentWidget());
    fields->addWidget(m_textProgramMax->parentWidget());

    auto* coEnd = new QPushButton(QStringLiteral("決定(T)"), this);
    coEnd->setObjectName(QStringLiteral("CoEnd"));
    connect(coEnd, &QPushButton::clicked, this, &SetMax::commit);
    auto* coCancel = new QPushButton(QStringLiteral("キャンセル(C)"), this);
    coCancel->setObjectName(QStringLiteral("CoCancel"));
    connect(coCancel, &QPushButton::clicked, this, &SetMax::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(coEnd);
    buttons->addWidget(coCancel);
    layout->addLayout(buttons);

    m_textSystemMax->setFocus();
}

DigitField* SetMax::addField(const QString& caption, const char* frameName, const char* fieldName, int shown)
{
    auto* frame = new QGroupBox(caption, this);
    frame->setObjectName(QString::fromLatin1(frameName));
    auto* field = new DigitField(kMaximumDigits, frame);
    field->setObjectName(QString::fromLatin1(fieldName));
    field->setAlignment(Qt::AlignRight);
    // Sized from the width of "0000" in the field's own font, so it grows with that font.
    field->setFixedWidth(field->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 12);
    // Padded to two digits: a stored 5 shows as "05".
    field->setText(QStringLiteral("%1").arg(shown, kMaximumDigits, 10, QLatin1Char('0')));
    auto* frameLayout = new QHBoxLayout(frame);
    frameLayout->addWidget(field);
    focusOnClick(frame, field);
    return field;
}

bool SetMax::previewKey(const KeyStroke& key)
{
    // Shift is allowed; keys with any other modifier are passed on.
    if ((key.modifiers & ~Qt::ShiftModifier) != Qt::NoModifier) {
        return false;
    }
    // T and C are the letters of the buttons' captions.
    if (key.key == Qt::Key_S) {
        m_textSystemMax->setFocus(Qt::ShortcutFocusReason);
        return true;
    }
    if (key.key == Qt::Key_P) {
        m_textProgramMax->setFocus(Qt::ShortcutFocusReason);
        return true;
    }
    return false;
}

void SetMax::commit()
{
    // Each field's text goes through toInt, so "05" gives 5 and an empty field gives 0; whatever
    // comes out, ChangeMaxima is the one that judges the range.
    switch (ChangeMaxima(m_textSystemMax->text().toInt(), m_textProgramMax->text().toInt(), m_folder)) {
    // Each out-of-range outcome keeps the dialog open and puts the focus on the field at fault;
    // one press shows only one message.
    case MaximaChange::SystemCountOutOfRange:
        m_prompter.message(kRangeTitle, QStringLiteral("システム数は２～９９です！"), Prompter::Icon::Warning);
        m_textSystemMax->setFocus();
        return;
    case MaximaChange::ReservationCountOutOfRange:
        m_prompter.message(kRangeTitle, QStringLiteral("予約数は２～９９です！"), Prompter::Icon::Warning);
        m_textProgramMax->setFocus();
        return;
    case MaximaChange::NotSaved:
        // Nothing changes at the next start; the user may try again or cancel.
        WarnUnsaved({QStringLiteral("Sys_Max.DAT"), QStringLiteral("PGM_Max.DAT")}, m_folder, m_prompter);
        return;
    // The dialog accepts only when the new sizes were saved.
    case MaximaChange::Saved:
        m_prompter.message(QStringLiteral("再起動して下さい!"),
                           QStringLiteral("システム数と予約数の変更は、再起動後に有効となります。"),
                           Prompter::Icon::Warning);
        accept();
        return;
    }
}

void OpenMaxima(Session& session, Prompter& prompter)
{
    // The folder comes from the session, so the stored sizes read and written are those of the
    // session's data folder.
    ExecAttached<SetMax>(session, session.folder(), prompter);
}

} // namespace quillan
