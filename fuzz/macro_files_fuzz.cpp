// Feeds arbitrary bytes to the readers of a macro file and of the signal and remote name files.
// Besides the sanitizers' checks it holds them to their promises: a macro read from anything
// writes a file that reads back as the same macro, with every number unchanged (text the code
// page cannot hold is replaced once, then stays); every remote name is 20 columns; every signal
// name is replaced, from the file or by its default, and reads back as saved.
#include "core/data_folder.h"
#include "core/sjis_codec.h"
#include "device/macro_files.h"
#include "device/macro_store.h"
#include "device/name_files.h"

#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

using namespace quillan;

void Require(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

bool SameNumbers(const Macro& a, const Macro& b)
{
    for (std::size_t i = 0; i < a.steps.size(); ++i) {
        const MacroStep& x = a.steps[i];
        const MacroStep& y = b.steps[i];
        if (x.device != y.device || x.signal != y.signal || x.intervalMs != y.intervalMs) {
            return false;
        }
    }
    return true;
}

void CheckMacro(const QByteArray& bytes)
{
    Macro read;
    ReadMacroFile(QStringLiteral("Macro0S.DAT"), bytes, read);
    Macro once;
    ReadMacroFile(QStringLiteral("Macro0S.DAT"), WriteMacroFile(read), once);
    Require(SameNumbers(read, once));
    Macro twice;
    ReadMacroFile(QStringLiteral("Macro0S.DAT"), WriteMacroFile(once), twice);
    Require(twice == once);
}

void CheckNames(const QByteArray& bytes)
{
    static QTemporaryDir dir;
    Require(dir.isValid());
    DataFolder folder(dir.path());
    folder.write(QStringLiteral("SigName.DAT"), bytes);
    folder.write(QStringLiteral("RC_NAME.DAT"), bytes);

    // Every load below replaces all the names it reads, so the tables can serve every input;
    // building them afresh would cost more than the loads.
    static MacroTables tables(0);
    static MacroTables reread(0);
    static MacroTables again(0);
    // No file can hold U+FFFF, so a name still holding it was never replaced.
    const QString unset(QChar(0xFFFF));
    tables.signalNames.fill(unset);
    LoadSignalNames(tables, folder);
    LoadRemoteNames(tables, folder);
    for (const QString& name : tables.signalNames) {
        Require(name != unset);
    }
    for (const QString& name : tables.remoteNames) {
        Require(SjisWidth(name) == kRemoteNameWidth);
    }
    // Names the file gave read back as they are held once the code page has had its say.
    Require(SaveSignalNames(tables, folder));
    LoadSignalNames(reread, folder);
    Require(SaveSignalNames(reread, folder));
    LoadSignalNames(again, folder);
    Require(again.signalNames == reread.signalNames);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    // The first byte chooses: the names go through files, which costs far more than a macro.
    if (data[0] % 4 == 0) {
        CheckNames(bytes);
    } else {
        CheckMacro(bytes);
    }
    return 0;
}
