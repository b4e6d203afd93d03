/*
 * Sets the flying and overrun seconds of each system. The system list shows both values, and a
 * three-digit field holds the seconds. Each of two buttons writes that number into its own field
 * of the current system's entry and redraws the list on the same row. "戻る" writes both files and
 * warns about any that failed. Every way of closing recomputes the fire times from the values in
 * memory.
 */
#include "fry_over.h"

#include "digit_field.h"
#include "settings_system_list.h"

#include "core/schedule.h"
#include "core/schedule_files.h"
#include "scheduler/next_occurrence.h"
#include "scheduler/system_setting_lines.h"
#include "session/save_warning.h"
#include "session/session.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillan {
namespace {

constexpr int kSecondsDigits = 3;

} // namespace

FryOver::FryOver(Session& session, Prompter& prompter, QWidget* parent)
    : DialogBase(Inactivity::After65Seconds, parent), m_session(session), m_prompter(prompter)
{
    setObjectName(QStringLiteral("FryOver"));
    setWindowTitle(QStringLiteral("フライング／オーバーラン時間の設定"));

    auto* layout = new QVBoxLayout(this);
    m_listSys = AddSettingsSystemList(*this, *layout, kFlyingOverrunListHeader);

    auto* frame = new QGroupBox(QStringLiteral("設定時間(T)"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    m_textTime = new DigitField(kSecondsDigits, frame);
    m_textTime->setObjectName(QStringLiteral("TextTime"));
    m_textTime->setAlignment(Qt::AlignRight);
    m_textTime->setFixedWidth(m_textTime->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 12);
    // The field starts at zero and takes at most three digits, so its value ranges from 0 to 999.
    m_textTime->setText(QStringLiteral("000"));
    auto* unit = new QLabel(QStringLiteral("秒"), frame);
    unit->setObjectName(QStringLiteral("Label1"));
    // The click belongs to the field, not to the frame around it.
    unit->setAttribute(Qt::WA_NoMousePropagation);
    auto* frameLayout = new QHBoxLayout(frame);
    frameLayout->addWidget(m_textTime);
    frameLayout->addWidget(unit);
    frameLayout->addStretch();
    focusOnClick(frame, m_textTime);
    focusOnClick(unit, m_textTime);

    auto* coSetFrying = new QPushButton(QStringLiteral("フライング適用(F)"), this);
    coSetFrying->setObjectName(QStringLiteral("CoSetFrying"));
    // Both buttons share apply(); the pointer to member picks whether the flying or the overrun
    // seconds change.
    connect(coSetFrying, &QPushButton::clicked, this, [this] { apply(&SystemEntry::flyingSeconds); });
    auto* coSetOverRun = new QPushButton(QStringLiteral("オーバーラン適用(O)"), this);
    coSetOverRun->setObjectName(QStringLiteral("CoSetOverRun"));
    connect(coSetOverRun, &QPushButton::clicked, this, [this] { apply(&SystemEntry::overrunSeconds); });
    auto* coEnd = new QPushButton(QStringLiteral("戻る(Q)"), this);
    coEnd->setObjectName(QStringLiteral("CoEnd"));
    connect(coEnd, &QPushButton::clicked, this, &FryOver::saveAndClose);

    auto* row = new QHBoxLayout;
    row->addWidget(frame);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(coSetFrying);
    buttons->addWidget(coSetOverRun);
    buttons->addWidget(coEnd);
    row->addLayout(buttons);
    layout->addLayout(row);

    m_listSys->leadTo(m_textTime, Qt::Key_T);
    m_listSys->refill(RenderFlyingOverrunList(m_session.schedule()), 0);
    m_listSys->setFocus();
}

bool FryOver::previewKey(const KeyStroke& key)
{
    // F, O and Q are the letters of the buttons' captions.
    return m_listSys->focusByKey(key);
}

// A change runs to its end before the next key or click is read, so no button needs to be
// disabled meanwhile.
void FryOver::apply(std::int16_t SystemEntry::*seconds)
{
    const int row = m_listSys->currentRow();
    if (row < 0) {
        return;
    }
    // The field holds at most three digits, so toInt gives 0 to 999, which fits std::int16_t; an
    // empty field gives 0.
    m_session.schedule().system(row).*seconds = static_cast<std::int16_t>(m_textTime->text().toInt());
    // Refilling with the same row keeps the user on the system just changed; for example, row 4
    // stays selected after its overrun becomes 30.
    m_listSys->refill(RenderFlyingOverrunList(m_session.schedule()), row);
}

void FryOver::saveAndClose()
{
    QStringList unsaved;
    // Both files are tried even if the first one fails, and the names of any not written are
    // collected for one warning.
    if (!SaveFlyingSeconds(m_session.schedule(), m_session.folder())) {
        unsaved.append(QStringLiteral("Frying.DAT"));
    }
    if (!SaveOverrunSeconds(m_session.schedule(), m_session.folder())) {
        unsaved.append(QStringLiteral("OverRun.DAT"));
    }
    WarnUnsaved(unsaved, m_session.folder(), m_prompter);
    // The dialog closes after the warning whatever the save result, and the values in memory stay
    // in use.
    accept();
}

void FryOver::done(int result)
{
    // The seconds in memory are what the scheduler fires by, however the dialog closes.
    ComputeAllFireTimes(m_session.schedule());
    DialogBase::done(result);
}

void OpenFlyingOverrun(Session& session, Prompter& prompter)
{
    ExecAttached<FryOver>(session, session, prompter);
}

} // namespace quillan
