/*
 * Holds the macros, learned signals and names in memory and turns the column widths and defaults
 * into text. Lookups by signal number or remote go through range checks, and out of range they
 * return one shared empty byte array instead of indexing past the arrays.
 */
#include "macro_store.h"

#include "unit_sequences.h"

#include "core/text_fit.h"

#include <algorithm>
#include <utility>

namespace quillan {
namespace {

const QByteArray& EmptySignal()
{
    static const QByteArray kEmpty;
    return kEmpty;
}

bool IsSignalNumber(int number)
{
    return number >= 1 && number <= kSignalCount;
}

} // namespace

// A macro with no terminator in any slot has length 100.
int Macro::length() const
{
    const auto terminator = std::find_if(steps.begin(), steps.end(),
                                         [](const MacroStep& step) { return step.signal == signal_code::kTerminator; });
    return static_cast<int>(terminator - steps.begin());
}

const QByteArray& LearnedRemote::signal(int number) const
{
    // Signal n is kept at index n - 1.
    return IsSignalNumber(number) ? m_signals[static_cast<std::size_t>(number - 1)] : EmptySignal();
}

void LearnedRemote::setSignal(int number, QByteArray data)
{
    if (IsSignalNumber(number)) {
        m_signals[static_cast<std::size_t>(number - 1)] = std::move(data);
    }
}

void LearnedRemote::clear()
{
    // Empties all 40 slots of this remote.
    m_signals.fill(QByteArray());
}

bool HasEndMark(const QByteArray& data)
{
    return data.endsWith(kEndMark);
}

QString FitToColumns(const QString& text, int width)
{
    // The first cut keeps whole characters; the blanks then fill what it left and the second cut
    // trims to the width, so "Ch+" at width 5 becomes "Ch+" and two blanks.
    return FitBytes(FitBytes(text, width) + QString(width, u' '), width);
}

QString FitRemoteName(const QString& name)
{
    return FitToColumns(name, kRemoteNameWidth);
}

QString DefaultRemoteName(int remote)
{
    return FitRemoteName(QStringLiteral("学習リモコン") + ToFullWidthDigit(QString::number(remote)));
}

SignalNames DefaultSignalNames()
{
    // Entry n - 1 is the default name of signal n.
    static const char16_t* const kNames[kSignalCount] = {
        u"Ch 1",        u"Ch 2",         u"Ch 3",        u"Ch 4",          u"Ch 5",        u"Ch 6",
        u"Ch 7",        u"Ch 8",         u"Ch 9",        u"Ch10 / 0",      u"Ch11 / Fun1", u"Ch12 / Fun2",
        u"Ch13 / Fun3", u"Ch14 / Fun4",  u"Ch15 / Fun5", u"Ch16 / Fun6",   u"Ch17 / Fun7", u"Ch18 / Fun8",
        u"Ch19 / Fun9", u"Ch20 / Fun10", u"Fun11",       u"Fun12",         u"Fun13",       u"SOUND",
        u"ENTER",       u"Ch+",          u"Ch-",         u"VOL+",          u"VOL-",        u"SP / EP",
        u"UV / BS",     u"TUNER / LINE", u"POWER(OFF)",  u"REW",           u"PLAY",        u"FF",
        u"REC",         u"STOP",         u"PAUSE",       u"POWER(ON/OFF)",
    };
    SignalNames names;
    for (std::size_t i = 0; i < names.size(); ++i) {
        names[i] = QString::fromUtf16(kNames[i]);
    }
    return names;
}

MacroTables::MacroTables(int systemMax)
    : signalNames(DefaultSignalNames()), m_systemMax(systemMax), m_macros(static_cast<std::size_t>((systemMax + 1) * 2))
{
    assert(systemMax >= 0);
    for (int remote = 0; remote < kLearnedRemoteCount; ++remote) {
        remoteNames[static_cast<std::size_t>(remote)] = DefaultRemoteName(remote);
    }
}

const QByteArray& MacroTables::learnedSignal(int remote, int number) const
{
    // The remote is range-checked here, and the signal number inside LearnedRemote::signal.
    if (remote < 0 || remote >= kLearnedRemoteCount) {
        return EmptySignal();
    }
    return learnedSignals[static_cast<std::size_t>(remote)].signal(number);
}

} // namespace quillan
