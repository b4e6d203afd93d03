/*
 * A modal dialog that drives a ConnectionProbe with a single-shot timer. Each tick calls the probe
 * and shows its reply, then either schedules the next tick with the delay the probe returns or
 * ends. The window stays disabled while the probe runs. When the unit is not found, it beeps and
 * enables itself and its three buttons, and each button closes the dialog with its own outcome.
 * finish stops the timer, records the outcome that outcome() reports, and accepts.
 */
#include "syokika.h"

#include "core/prompter.h"
#include "device/connection_probe.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace quillan {

using CheckOutcome = UnitChoiceWindows::CheckOutcome;

Syokika::Syokika(ConnectionProbe& probe, Prompter& prompter, QWidget* parent)
    : DialogBase(Inactivity::Never, parent), m_probe(probe), m_prompter(prompter)
{
    setObjectName(QStringLiteral("Syokika"));
    setWindowTitle(QStringLiteral("テッサロ接続確認"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(0x80, 0xE0, 0x80));
    // The reply and the message stay readable while the window is disabled for the probe.
    palette.setColor(QPalette::Disabled, QPalette::WindowText, Qt::black);
    setPalette(palette);

    m_recString = new QLabel(this);
    m_recString->setObjectName(QStringLiteral("RecString"));
    m_recString->setAlignment(Qt::AlignCenter);
    QFont large = m_recString->font();
    // The reply is drawn at 32 pixels, and the 48-pixel minimum keeps its row's height while the
    // label is still empty.
    large.setPixelSize(32);
    m_recString->setFont(large);
    m_recString->setMinimumHeight(48);
    m_mesString = new QLabel(QStringLiteral("確認中"), this);
    m_mesString->setObjectName(QStringLiteral("MesString"));
    m_mesString->setAlignment(Qt::AlignCenter);
    m_mesString->setMinimumWidth(420);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(addButton("CoSetComPort", QStringLiteral("ＣＯＭポート変更"), CheckOutcome::ChangePort));
    buttons->addWidget(addButton("CoNoSyokika", QStringLiteral("テッサロを使わない"), CheckOutcome::WithoutCheck));
    buttons->addWidget(addButton("CoCancel", QStringLiteral("起動中止"), CheckOutcome::Cancel));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_recString);
    layout->addWidget(m_mesString);
    layout->addLayout(buttons);

    // Nothing to press while the probe runs.
    for (QPushButton* button : std::as_const(m_buttons)) {
        button->setEnabled(false);
    }
    setEnabled(false);

    m_timer1 = new QTimer(this);
    m_timer1->setObjectName(QStringLiteral("Timer1"));
    m_timer1->setSingleShot(true);
    connect(m_timer1, &QTimer::timeout, this, &Syokika::tick);
    // The first probe step runs after one kTickMs; later delays come from the probe itself.
    m_timer1->start(ConnectionProbe::kTickMs);
}

QPushButton* Syokika::addButton(const char* name, const QString& caption, CheckOutcome outcome)
{
    auto* button = new QPushButton(caption, this);
    button->setObjectName(QString::fromLatin1(name));
    // Each button captures its own outcome, so all three share finish.
    connect(button, &QPushButton::clicked, this, [this, outcome] { finish(outcome); });
    m_buttons.append(button);
    return button;
}

void Syokika::tick()
{
    // Single-shot: a probe action that lets events run while it waits is never entered twice.
    const std::optional<int> next = m_probe.tick();
    if (!isVisible()) {
        return; // the program stopped meanwhile
    }
    m_recString->setText(m_probe.reply());
    switch (m_probe.result()) {
    case ConnectionProbe::Result::Pending:
        break;
    case ConnectionProbe::Result::Found:
        m_mesString->setText(QStringLiteral("接続を確認"));
        break;
    case ConnectionProbe::Result::NotFound:
        waitForChoice();
        return;
    case ConnectionProbe::Result::PortFailed:
        finish(CheckOutcome::PortFailed);
        return;
    }
    // With no further delay the check ends as Found, whether the last result was Found or Pending.
    if (next) {
        m_timer1->start(*next);
    } else {
        finish(CheckOutcome::Found);
    }
}

void Syokika::waitForChoice()
{
    m_prompter.beep();
    m_mesString->setText(QStringLiteral("指定のＣＯＭポートにテッサロが見つかりません"));
    // Enabling the window alone would leave the buttons disabled, so both are enabled.
    setEnabled(true);
    for (QPushButton* button : std::as_const(m_buttons)) {
        button->setEnabled(true);
    }
    // The keyboard reaches the buttons without a click first.
    m_buttons.front()->setFocus();
}

void Syokika::finish(CheckOutcome outcome)
{
    // Stopping the timer keeps a queued tick from probing after the dialog has been accepted.
    m_timer1->stop();
    m_outcome = outcome;
    accept();
}

} // namespace quillan
