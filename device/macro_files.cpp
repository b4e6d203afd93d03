#include "macro_files.h"

#include "core/data_folder.h"
#include "core/record_format.h"
#include "macro_store.h"

#include <optional>

namespace quillan {
namespace {

constexpr MacroKind kKinds[] = {MacroKind::Start, MacroKind::End};

template <typename T> void Assign(T& field, std::optional<T> value)
{
    if (value) {
        field = *value;
    }
}

} // namespace

void ReadMacroFile(const QByteArray& bytes, Macro& macro)
{
    RecordReader reader(bytes);
    Assign(macro.description, reader.readString());
    for (MacroStep& step : macro.steps) {
        Assign(step.device, reader.readInt16());
        Assign(step.signal, reader.readInt16());
        Assign(step.intervalMs, reader.readInt32());
        Assign(step.comment, reader.readString());
    }
}

QByteArray WriteMacroFile(const Macro& macro)
{
    RecordWriter writer;
    writer.string(macro.description);
    writer.endRecord();
    for (const MacroStep& step : macro.steps) {
        writer.number(step.device);
        writer.number(step.signal);
        writer.number(step.intervalMs);
        writer.string(step.comment);
        writer.endRecord();
    }
    return writer.bytes();
}

QString MacroFileName(int system, MacroKind kind)
{
    return QStringLiteral("Macro%1%2.DAT").arg(system).arg(kind == MacroKind::Start ? QChar(u'S') : QChar(u'E'));
}

void LoadMacros(MacroTables& tables, const DataFolder& folder)
{
    for (int system = 0; system <= tables.systemMax(); ++system) {
        for (const MacroKind kind : kKinds) {
            if (const std::optional<QByteArray> bytes = folder.read(MacroFileName(system, kind))) {
                ReadMacroFile(*bytes, tables.macro(system, kind));
            }
        }
    }
}

bool SaveMacros(const MacroTables& tables, DataFolder& folder)
{
    bool allWritten = true;
    for (int system = 0; system <= tables.systemMax(); ++system) {
        for (const MacroKind kind : kKinds) {
            allWritten =
                folder.write(MacroFileName(system, kind), WriteMacroFile(tables.macro(system, kind))) && allWritten;
        }
    }
    return allWritten;
}

} // namespace quillan
