/*
 * Carries out two settings-menu choices. Each asks the user, applies the answer to the link where
 * it takes effect at once, and saves it to its file. WarnWhenNotSaved tells the user whenever the
 * save fails.
 */
#include "unit_setting_changes.h"

#include "save_warning.h"
#include "unit_choice.h"

#include "core/data_folder.h"
#include "core/prompter.h"
#include "device/unit_protocol.h"
#include "device/unit_settings_files.h"

namespace quillan {

void ChangeUnitUse(UnitLink& link, DataFolder& folder, Prompter& prompter)
{
    const QString fileName = QStringLiteral("ComPort.DAT");
    if (!prompter.ask(kUseUnitTitle.toString(), kUseUnitQuestion.toString())) {
        link.setUnitInUse(false);
        WarnWhenNotSaved(SaveComPort(kUnitNotUsed, folder), fileName, folder, prompter);
        return;
    }
    // On Yes a saved real port number is kept, so the next start-up checks that port. Only the
    // not-used value becomes not-chosen, which makes the next start-up ask the question again and
    // then ask for a port.
    std::int16_t comPortNumber = LoadComPort(folder);
    if (comPortNumber == kUnitNotUsed) {
        comPortNumber = kPortNotChosen;
    }
    WarnWhenNotSaved(SaveComPort(comPortNumber, folder), fileName, folder, prompter);
    prompter.message(QStringLiteral("再起動して下さい"),
                     QStringLiteral("学習リモコンを使用できるようにするためには、本ソフトの再起動が必要です！"),
                     Prompter::Icon::Warning);
}

void ChangeResendSetting(UnitLink& link, DataFolder& folder, Prompter& prompter)
{
    // Only the value 1 is shown as resend on; any other value is shown as off. The answer is
    // stored as exactly 1 or 0.
    const QString current = link.resendEnabled() == 1 ? QStringLiteral("現在の設定は「再送する」です。")
                                                      : QStringLiteral("現在の設定は「再送しない」です。");
    const bool resend =
        prompter.ask(QStringLiteral("再送の設定"),
                     current + u'\r' + QStringLiteral("赤外線信号の送信で、エラーを検出した場合に再送しますか？"));
    link.setResendEnabled(resend ? 1 : 0);
    // The value saved is read back from the link after setting it, so the file and the link hold
    // the same number.
    WarnWhenNotSaved(SaveResendSetting(link.resendEnabled(), folder), QStringLiteral("RetryEn.DAT"), folder, prompter);
}

} // namespace quillan
