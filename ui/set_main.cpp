/*
 * Builds the settings menu as a tab widget with four pages of buttons. Each button is tied to a
 * SettingsButton and is enabled only when the actions map holds a non-empty function for it.
 * Pressing the recording volume button runs its action at once and keeps the menu open. Any other
 * button stores its choice and accepts, and OpenSettingsMenu runs the stored action after exec
 * returns, unless the session is stopping. Letter keys are looked up in m_keys by previewKey, so
 * they press a button on any page. The session's timers stay paused for the whole of
 * OpenSettingsMenu.
 */
#include "set_main.h"

#include "session/session.h"

#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace quillan {

SetMain::SetMain(SettingsMenuActions actions, QWidget* parent)
    : DialogBase(Inactivity::After65Seconds, parent), m_actions(std::move(actions))
{
    setObjectName(QStringLiteral("SetMain"));
    setWindowTitle(QStringLiteral("設定変更"));

    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("TabSettings"));
    // Every page's caption in view at once.
    m_pages->setUsesScrollButtons(false);
    // Each page gets a QVBoxLayout as its only layout; addButton and the stretch loop below reach
    // it through layout().
    const auto page = [this](const QString& caption) {
        auto* widget = new QWidget(m_pages);
        new QVBoxLayout(widget);
        m_pages->addTab(widget, caption);
        return widget;
    };
    QWidget* initial = page(QStringLiteral("初期設定"));
    addButton(initial, SettingsButton::SystemNames, "CoSysName", QStringLiteral("システム名称の設定(N)"), Qt::Key_N);
    addButton(initial, SettingsButton::Groups, "CoGroup", QStringLiteral("グループの設定(G)"), Qt::Key_G);
    addButton(initial, SettingsButton::FlyingOverrun, "CoFryOver", QStringLiteral("フライング／オーバーランの設定(F)"),
              Qt::Key_F);
    addButton(initial, SettingsButton::MacroEditor, "CoMacroEdit", QStringLiteral("マクロ編集(M)"), Qt::Key_M);
    addButton(initial, SettingsButton::Maxima, "CoSetMax", QStringLiteral("最大数の設定(S)"), Qt::Key_S);
    // Key 0 means the button has no letter, and addButton leaves it out of m_keys.
    addButton(initial, SettingsButton::FixedPhrases, "CoFixedShape", QStringLiteral("定型文の編集"), 0);
    QWidget* remote = page(QStringLiteral("赤外線リモコン"));
    addButton(remote, SettingsButton::RemoteLearning, "CoIrLearning", QStringLiteral("リモコン信号の学習(L)"),
              Qt::Key_L);
    addButton(remote, SettingsButton::UnitUse, "CoUseRemocon", QStringLiteral("学習リモコンの使用・不使用(R)"),
              Qt::Key_R);
    addButton(remote, SettingsButton::Resend, "CoRetryEnable", QStringLiteral("再送の設定(T)"), Qt::Key_T);
    QWidget* recording = page(QStringLiteral("録音"));
    addButton(recording, SettingsButton::RecordingVolume, "CoVolume", QStringLiteral("録音ボリュームの設定(V)"),
              Qt::Key_V);
    addButton(recording, SettingsButton::RecorderSettings, "CoHddRecorder", QStringLiteral("ＨＤＤ録音の設定(H)"),
              Qt::Key_H);
    QWidget* mail = page(QStringLiteral("メール予約"));
    addButton(mail, SettingsButton::Mail, "CoMail", QStringLiteral("メール設定"), 0);
    // A stretch after the last button keeps each page's buttons at the top; the static_cast holds
    // because the page lambda gave every page a QVBoxLayout.
    for (QWidget* filled : {initial, remote, recording, mail}) {
        static_cast<QVBoxLayout*>(filled->layout())->addStretch();
    }
    m_pages->setCurrentIndex(0);

    auto* cancel = new QPushButton(QStringLiteral("戻る(Q)"), this);
    cancel->setObjectName(QStringLiteral("CoCancel"));
    connect(cancel, &QPushButton::clicked, this, &SetMain::reject);
    // Q goes into the same table as the page buttons, so previewKey handles the back button the
    // same way.
    m_keys.insert(Qt::Key_Q, cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
    layout->addWidget(cancel, 0, Qt::AlignRight);
}

QPushButton* SetMain::addButton(QWidget* page, SettingsButton which, const char* name, const QString& caption, int key)
{
    auto* button = new QPushButton(caption, page);
    button->setObjectName(QString::fromLatin1(name));
    // Wide enough for the caption plus 40 pixels.
    button->setMinimumWidth(button->fontMetrics().horizontalAdvance(caption) + 40);
    // Offered once there is something for it to open.
    const auto action = m_actions.find(which);
    // A map entry holding an empty std::function counts as missing too, since an empty function
    // tests false.
    button->setEnabled(action != m_actions.end() && action->second);
    // `which` is captured by value, so each button reports its own entry.
    connect(button, &QPushButton::clicked, this, [this, which] { press(which); });
    page->layout()->addWidget(button);
    if (key != 0) {
        m_keys.insert(key, button);
    }
    return button;
}

void SetMain::press(SettingsButton which)
{
    if (which == SettingsButton::RecordingVolume) {
        // Started beside the menu, which stays open.
        restartInactivity();
        // This runs only from an enabled button, so the entry exists and holds a function, and
        // at() finds it.
        m_actions.at(which)();
        return;
    }
    // The dialog opens once the menu has gone; the user comes back to the main window.
    m_chosen = which;
    accept();
}

bool SetMain::previewKey(const KeyStroke& key)
{
    // Any modifier other than Shift sends the key on; L and Shift+L act alike.
    if (key.modifiers & ~Qt::ShiftModifier) {
        return false;
    }
    // QHash::value gives nullptr for a key without a button.
    QPushButton* button = m_keys.value(key.key);
    if (button == nullptr) {
        return false;
    }
    // Wherever the focus is and whichever page shows.
    if (button->isEnabled()) {
        // A disabled button's key is still consumed (true is returned) but does nothing.
        button->click();
    }
    return true;
}

void OpenSettingsMenu(Session& session, const SettingsMenuActions& actions)
{
    // Nothing fires between the menu closing and the chosen dialog opening.
    const Session::TimerPause pause = session.pauseTimers();
    SetMain menu(actions);
    menu.attachSession(session);
    menu.exec();
    // If a stop was requested while the menu was open, no dialog opens. The chosen button was
    // enabled, so at() finds its action.
    if (const std::optional<SettingsButton> chosen = menu.chosen(); chosen && !session.stopRequested()) {
        actions.at (*chosen)();
    }
}

} // namespace quillan
