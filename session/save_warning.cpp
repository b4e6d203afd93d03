/*
 * Logs and shows one warning about settings files that could not be written, naming each file and
 * the data folder.
 */
#include "save_warning.h"

#include "core/data_folder.h"
#include "core/log.h"
#include "core/prompter.h"

namespace quillan {

void WarnUnsaved(const QStringList& fileNames, const DataFolder& folder, Prompter& prompter)
{
    if (fileNames.isEmpty()) {
        return;
    }
    qCWarning(lcFiles).noquote() << fileNames.join(QStringLiteral(", ")) << "could not be saved";
    prompter.message(QStringLiteral("注意！"),
                     QStringLiteral("設定を保存できませんでした。\n") + fileNames.join(u'\n') +
                         QStringLiteral("\nデータフォルダー：") + folder.path(),
                     Prompter::Icon::Warning);
}

void WarnWhenNotSaved(bool saved, const QString& fileName, const DataFolder& folder, Prompter& prompter)
{
    // An empty list makes WarnUnsaved return at once, so a successful save shows nothing.
    WarnUnsaved(saved ? QStringList() : QStringList{fileName}, folder, prompter);
}

} // namespace quillan
