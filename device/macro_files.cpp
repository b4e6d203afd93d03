/*
 * Stores one macro per file as numbered records: record 0 holds the description and records 1..100
 * the steps, each read and written through a fixed record layout. LoadMacros and SaveMacros go
 * over every system's start and end macro, naming each file with MacroFileName. A file the folder
 * does not have leaves its macro as it was.
 */
#include "macro_files.h"

#include "core/data_folder.h"
#include "core/record_layout.h"
#include "macro_store.h"

#include <optional>

namespace quillan {
namespace {

// Start macros are handled before end macros for each system.
constexpr MacroKind kKinds[] = {MacroKind::Start, MacroKind::End};

const RecordLayout<Macro>& DescriptionLayout()
{
    // KeepValues leaves the macro's existing description when this record cannot be read.
    static const RecordLayout<Macro> layout{{TextField<Macro>(QStringLiteral("description"), &Macro::description)},
                                            OnDamage::KeepValues,
                                            QStringLiteral("description kept")};
    return layout;
}

const RecordLayout<MacroStep>& StepLayout()
{
    static const RecordLayout<MacroStep> layout{
        {IntegerField<MacroStep>(QStringLiteral("device"), &MacroStep::device),
         IntegerField<MacroStep>(QStringLiteral("signal"), &MacroStep::signal),
         IntegerField<MacroStep>(QStringLiteral("interval"), &MacroStep::intervalMs),
         TextField<MacroStep>(QStringLiteral("comment"), &MacroStep::comment)},
        OnDamage::KeepValues,
        QStringLiteral("step kept")};
    return layout;
}

} // namespace

void ReadMacroFile(const QString& name, const QByteArray& bytes, Macro& macro)
{
    const RecordFile file(name, bytes);
    file.read(0, DescriptionLayout(), macro);
    // Step n is record n + 1, because record 0 is the description.
    for (std::size_t step = 0; step < macro.steps.size(); ++step) {
        file.read(static_cast<qsizetype>(step) + 1, StepLayout(), macro.steps[step]);
    }
}

QByteArray WriteMacroFile(const Macro& macro)
{
    RecordWriter writer;
    WriteRecord(writer, DescriptionLayout(), macro);
    for (const MacroStep& step : macro.steps) {
        WriteRecord(writer, StepLayout(), step);
    }
    return writer.bytes();
}

QString MacroFileName(int system, MacroKind kind)
{
    // System 3's end macro, for example, is "Macro3E.DAT".
    return QStringLiteral("Macro%1%2.DAT").arg(system).arg(kind == MacroKind::Start ? QChar(u'S') : QChar(u'E'));
}

void LoadMacros(MacroTables& tables, const DataFolder& folder)
{
    for (int system = 0; system <= tables.systemMax(); ++system) {
        for (const MacroKind kind : kKinds) {
            // When the folder does not return the file, nothing is read and the macro keeps its
            // values.
            if (const std::optional<QByteArray> bytes = folder.read(MacroFileName(system, kind))) {
                ReadMacroFile(MacroFileName(system, kind), *bytes, tables.macro(system, kind));
            }
        }
    }
}

bool SaveMacros(const MacroTables& tables, DataFolder& folder)
{
    bool allWritten = true;
    for (int system = 0; system <= tables.systemMax(); ++system) {
        for (const MacroKind kind : kKinds) {
            // The write is called before the && test, so every file is still written after an
            // earlier one fails.
            allWritten =
                folder.write(MacroFileName(system, kind), WriteMacroFile(tables.macro(system, kind))) && allWritten;
        }
    }
    return allWritten;
}

} // namespace quillan
