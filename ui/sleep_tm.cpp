/*
 * A dialog that picks a sleep duration and enters it through EnterSleepReservation. One button
 * group holds a free option and one option per entry of kSleepPresetMinutes. The free option takes
 * its minutes from a three-digit field. Each preset's button id equals its index, and the free
 * option takes the id after the last preset. chosenMinutes maps the checked id to minutes, and
 * commit passes them on with the session clock's time and the settle callbacks. Only a successful
 * entry closes the dialog; both failures leave it open behind a warning.
 */
#include "sleep_tm.h"

#include "digit_field.h"

#include "core/clock.h"
#include "core/prompter.h"
#include "core/schedule.h"
#include "scheduler/next_occurrence.h"
#include "scheduler/sleep_timer.h"
#include "session/session.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace quillan {
namespace {

// Three digits give at most 999 minutes in the free field.
constexpr int kSleepDigits = 3;
// The option that takes its minutes from the field; the presets have the ids 0..12.
constexpr int kFreeDurationId = static_cast<int>(kSleepPresetMinutes.size());

// "０：１５" for 15 minutes: hours and minutes in full-width digits.
QString PresetCaption(int minutes)
{
    // Maps each ASCII digit to the full-width digit at the same offset from '０', so "30" becomes
    // "３０".
    const auto fullWidth = [](const QString& digits) {
        QString wide;
        for (const QChar digit : digits) {
            wide.append(QChar(u'０' + (digit.unicode() - u'0')));
        }
        return wide;
    };
    // The minutes are padded to two digits: 65 gives "１：０５" and 540 gives "９：００".
    return fullWidth(QString::number(minutes / 60)) + QStringLiteral("：") +
           fullWidth(QStringLiteral("%1").arg(minutes % 60, 2, 10, QLatin1Char('0')));
}

} // namespace

SleepTM::SleepTM(Session& session, Prompter& prompter, int system, std::function<void(int, int)> checkOverlap,
                 QWidget* parent)
    : DialogBase(Inactivity::After65Seconds, parent), m_session(session), m_prompter(prompter), m_system(system),
      m_checkOverlap(std::move(checkOverlap))
{
    setObjectName(QStringLiteral("SleepTM"));
    setWindowTitle(QStringLiteral("スリープタイマーの設定"));
    // The column of options alone is narrower than a title bar needs to show the whole title.
    setMinimumWidth(320);

    auto* laSysName = new QLabel(m_session.schedule().system(system).systemName, this);
    laSysName->setObjectName(QStringLiteral("LaSysName"));

    m_frame = new QGroupBox(QStringLiteral("時間(L)"), this);
    m_frame->setObjectName(QStringLiteral("Frame1"));
    m_opTime = new QButtonGroup(this);
    auto* options = new QGridLayout(m_frame);

    m_teTime = new DigitField(kSleepDigits, m_frame);
    m_teTime->setObjectName(QStringLiteral("TeTime"));
    m_teTime->setAlignment(Qt::AlignRight);
    // Wide enough for five zeros plus 12 pixels, although the field holds three digits.
    m_teTime->setFixedWidth(m_teTime->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 12);
    // "000" reads as 0 minutes until the user types.
    m_teTime->setText(QStringLiteral("000"));
    auto* unit = new QLabel(QStringLiteral("分"), m_frame);
    unit->setObjectName(QStringLiteral("Label1"));
    // The click belongs to the field; passed on to the frame it would focus the option instead.
    unit->setAttribute(Qt::WA_NoMousePropagation);
    focusOnClick(unit, m_teTime);

    // The free option is added first and sits in grid row 0 beside its field and unit; preset n
    // goes to row n + 1 and spans all three columns.
    addOption(kFreeDurationId, QStringLiteral("自由設定"));
    options->addWidget(m_opTime->button(kFreeDurationId), 0, 0);
    options->addWidget(m_teTime, 0, 1);
    options->addWidget(unit, 0, 2);
    for (int id = 0; id < kFreeDurationId; ++id) {
        addOption(id, PresetCaption(kSleepPresetMinutes[static_cast<std::size_t>(id)]));
        options->addWidget(m_opTime->button(id), id + 1, 0, 1, 3);
    }
    // The free option starts checked, so chosenMinutes reads the field unless a preset is picked.
    m_opTime->button(kFreeDurationId)->setChecked(true);
    focusOnClick(m_frame, m_opTime->button(kFreeDurationId));
    // A click on the frame goes to whichever option is chosen now.
    connect(m_opTime, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked) {
            focusOnClick(m_frame, m_opTime->button(id));
        }
    });
    // Clicking an option or editing the field restarts the base's inactivity timing.
    connect(m_opTime, &QButtonGroup::idClicked, this, &SleepTM::restartInactivity);
    connect(m_teTime, &QLineEdit::textChanged, this, &SleepTM::restartInactivity);

    m_coEnd = new QPushButton(QStringLiteral("決定(T)"), this);
    m_coEnd->setObjectName(QStringLiteral("CoEnd"));
    connect(m_coEnd, &QPushButton::clicked, this, &SleepTM::commit);
    auto* coCancel = new QPushButton(QStringLiteral("キャンセル(C)"), this);
    coCancel->setObjectName(QStringLiteral("CoCancel"));
    connect(coCancel, &QPushButton::clicked, this, &SleepTM::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_coEnd);
    buttons->addWidget(coCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(laSysName);
    layout->addWidget(m_frame);
    layout->addLayout(buttons);
    // Tab goes from the free option to its field, then on to the buttons.
    setTabOrder(m_opTime->button(kFreeDurationId), m_teTime);
    setTabOrder(m_teTime, m_opTime->button(0));
    m_opTime->button(kFreeDurationId)->setFocus();
}

void SleepTM::addOption(int id, const QString& caption)
{
    auto* option = new QRadioButton(caption, m_frame);
    option->setObjectName(QStringLiteral("OpTime(%1)").arg(id));
    m_opTime->addButton(option, id);
}

bool SleepTM::previewKey(const KeyStroke& key)
{
    // Only L, alone or with Shift, is taken; masking off Shift lets both l and L through, while
    // Ctrl+L and the like pass on.
    if (key.key != Qt::Key_L || (key.modifiers & ~Qt::ShiftModifier) != Qt::NoModifier) {
        return false;
    }
    QAbstractButton* chosen = m_opTime->checkedButton();
    (chosen != nullptr ? chosen : m_opTime->button(kFreeDurationId))->setFocus(Qt::ShortcutFocusReason);
    return true;
}

int SleepTM::chosenMinutes() const
{
    // checkedId is -1 when nothing is checked, and that falls through to the field just like the
    // free option's id.
    const int id = m_opTime->checkedId();
    if (id >= 0 && id < kFreeDurationId) {
        return kSleepPresetMinutes[static_cast<std::size_t>(id)];
    }
    // toInt gives 0 for empty or non-numeric text, and "045" gives 45.
    return m_teTime->text().toInt();
}

void SleepTM::commit()
{
    // Built by aggregate initialisation, so the three callbacks must follow SettleActions's member
    // order; the list callback ignores its int.
    const SettleActions settle{
        [this] { m_session.saveSchedule(); },
        [this](int) { m_session.reservationListChanged(); },
        m_checkOverlap,
    };
    // The session clock's time is read at the moment of commit.
    switch (EnterSleepReservation(m_session.schedule(), m_system, m_session.clock().now(), chosenMinutes(), settle)) {
    case SleepEntry::Entered:
        accept();
        return;
    // The warning leaves the dialog open so another duration can be chosen.
    case SleepEntry::DurationOutOfRange:
        m_prompter.message(QStringLiteral("注意！"), QStringLiteral("1～540分にしてください！"),
                           Prompter::Icon::Warning);
        return;
    case SleepEntry::TableFull:
        m_prompter.message(QStringLiteral("注意！"), QStringLiteral("予約が満杯です！"), Prompter::Icon::Warning);
        return;
    }
}

void OpenSleepTimer(Session& session, Prompter& prompter, int system, std::function<void(int, int)> checkOverlap)
{
    // The dialog lives on the stack; exec blocks until it closes.
    SleepTM dialog(session, prompter, system, std::move(checkOverlap));
    dialog.attachSession(session);
    dialog.exec();
}

} // namespace quillan
