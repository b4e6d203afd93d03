#pragma once

#include "core/macro_codes.h"
#include "core/schedule.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cassert>
#include <cstdint>
#include <vector>

namespace quillan {

inline constexpr int kMacroStepCount = 100;
inline constexpr int kSignalCount = 40;     // signal numbers 1..40
inline constexpr int kRemoteNameWidth = 20; // columns of every remote name

struct MacroStep
{
    std::int16_t device = 0;
    std::int16_t signal = 0; // 0 ends the macro
    std::int32_t intervalMs = 0;
    QString comment;

    friend bool operator==(const MacroStep&, const MacroStep&) = default;
};

struct Macro
{
    QString description;
    std::array<MacroStep, kMacroStepCount> steps{};

    // The steps that run: those before the first terminator. Steps behind it are kept.
    int length() const;

    friend bool operator==(const Macro&, const Macro&) = default;
};

// The 40 signal slots of one remote whose signals the unit has learned. A slot holds the bytes
// the unit sent while learning, ending with the end mark 00 40 00, or nothing.
class LearnedRemote
{
public:
    // Empty for a number outside 1..40.
    const QByteArray& signal(int number) const;
    // A number outside 1..40 changes nothing.
    void setSignal(int number, QByteArray data);
    void clear();

    friend bool operator==(const LearnedRemote&, const LearnedRemote&) = default;

private:
    std::array<QByteArray, kSignalCount> m_signals; // signal n at n - 1
};

// True when the data ends with the end mark, as every signal the unit learned does.
bool HasEndMark(const QByteArray& data);

using RemoteNames = std::array<QString, kLearnedRemoteCount>; // remote r at r
using SignalNames = std::array<QString, kSignalCount>;        // signal n at n - 1

// Cut to at most the width, never splitting a full-width character, then padded with blanks to
// exactly the width.
QString FitToColumns(const QString& text, int width);
// FitToColumns to 20 columns.
QString FitRemoteName(const QString& name);
// "学習リモコン" and the number (full-width for 0..9), fitted to 20 columns.
QString DefaultRemoteName(int remote);
// "Ch 1" … "POWER(ON/OFF)".
SignalNames DefaultSignalNames();

// The macros of every system and what their steps refer to: the learned signals and the names
// of the learned remotes and their signals. Filled at start-up, changed only by the editors.
class MacroTables
{
public:
    // Every macro empty, every learned slot empty, every name its default.
    explicit MacroTables(int systemMax);

    int systemMax() const { return m_systemMax; }

    Macro& macro(int system, MacroKind kind) { return m_macros[macroIndex(system, kind)]; }
    const Macro& macro(int system, MacroKind kind) const { return m_macros[macroIndex(system, kind)]; }

    // Empty when the remote or the number names no slot (a step's device 320..999, a channel
    // digit past 40), so such a step sends nothing.
    const QByteArray& learnedSignal(int remote, int number) const;

    std::array<LearnedRemote, kLearnedRemoteCount> learnedSignals;
    RemoteNames remoteNames;
    SignalNames signalNames;

private:
    std::size_t macroIndex(int system, MacroKind kind) const
    {
        assert(system >= 0 && system <= m_systemMax && (kind == MacroKind::Start || kind == MacroKind::End));
        return static_cast<std::size_t>(system * 2 + static_cast<int>(kind));
    }

    int m_systemMax;
    std::vector<Macro> m_macros; // start then end macro of each system
};

} // namespace quillan
