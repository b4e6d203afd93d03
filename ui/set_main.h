#pragma once

#include "dialog_base.h"

#include <QHash>

#include <functional>
#include <map>
#include <optional>

class QPushButton;
class QTabWidget;

namespace quillan {

class Session;

// The buttons of the settings menu, page by page.
enum class SettingsButton
{
    SystemNames, // 初期設定
    Groups,
    FlyingOverrun,
    MacroEditor,
    Maxima,
    FixedPhrases,
    RemoteLearning, // 赤外線リモコン
    UnitUse,
    Resend,
    RecordingVolume, // 録音
    RecorderSettings,
    Mail, // メール予約
};

// What each button opens. A button without an action is shown disabled.
using SettingsMenuActions = std::map<SettingsButton, std::function<void()>>;

// The settings menu: four pages of buttons, each opening one settings dialog. The menu closes
// when a button is chosen and its dialog opens in its place, so the user is back in the main
// window afterwards; only the recording volume leaves the menu open. A button's letter works
// on every page.
class SetMain final : public DialogBase
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SetMain)

public:
    explicit SetMain(SettingsMenuActions actions, QWidget* parent = nullptr);

    // The button whose dialog is to open now that the menu has closed; nothing after "戻る(Q)".
    std::optional<SettingsButton> chosen() const { return m_chosen; }

protected:
    bool previewKey(const KeyStroke& key) override;

private:
    QPushButton* addButton(QWidget* page, SettingsButton which, const char* name, const QString& caption, int key);
    void press(SettingsButton which);

    SettingsMenuActions m_actions;
    QTabWidget* m_pages = nullptr;
    QHash<int, QPushButton*> m_keys;
    std::optional<SettingsButton> m_chosen;
};

// Opens the settings menu modally, then the chosen button's dialog; the scheduler is paused until
// both have closed.
void OpenSettingsMenu(Session& session, const SettingsMenuActions& actions);

} // namespace quillan
