/*
 * Picks the data folder, and recognises a folder that already holds the program's files by
 * scanning the names of its files.
 */
#include "data_folder_location.h"

#include <QDirIterator>
#include <QRegularExpression>

namespace quillan {

QString ChooseDataFolder(const QString& homeVariable, const QString& executableFolder, const QString& dataHome)
{
    if (!homeVariable.isEmpty()) {
        return homeVariable;
    }
    return HoldsProgramData(executableFolder) ? executableFolder : dataHome;
}

bool HoldsProgramData(const QString& folder)
{
    // The pattern is anchored, so the whole name must match: PGM7.DAT and pgm12.dat do, while
    // PGM123.DAT and XPGM1.DAT do not.
    static const QRegularExpression kDataFile(
        QRegularExpression::anchoredPattern(QStringLiteral("(PGM[0-9]{1,2}|SYSNAME|Sys_Max|PGM_Max)\\.DAT")),
        QRegularExpression::CaseInsensitiveOption);
    // Only the top level of the folder is scanned, and the first match ends the walk.
    QDirIterator it(folder, QDir::Files);
    while (it.hasNext()) {
        it.next();
        if (kDataFile.match(it.fileName()).hasMatch()) {
            return true;
        }
    }
    return false;
}

} // namespace quillan
