#pragma once

#include <QStringList>

namespace quillan {

class DataFolder;
class Prompter;

// The user has just been told a setting holds; files that could not be written must not pass
// unnoticed. Logs them and shows one warning naming them all; nothing when the list is empty.
void WarnUnsaved(const QStringList& fileNames, const DataFolder& folder, Prompter& prompter);
// The same for one file whose save returned `saved`.
void WarnWhenNotSaved(bool saved, const QString& fileName, const DataFolder& folder, Prompter& prompter);

} // namespace quillan
