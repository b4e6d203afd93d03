/*
 * Helpers for the converter tests. writeFakeTool writes a shell script whose name decides which
 * argument it treats as its output path and whose FakeOutput decides what it writes there. The
 * script also records its arguments, and fakeToolArguments reads them back after a run. waveFile
 * builds a minimal PCM WAVE file of silence, commandString builds the slash-tagged option text,
 * and runToEnd drives a ConverterJob with repeated tick calls until the job ends or the tick bound
 * runs out.
 */
#include "tests/converter/converter_test_support.h"

#include "converter/converter_job.h"

#include <QDir>
#include <QFile>
#include <QThread>
#include <QtEndian>

#include <gtest/gtest.h>

namespace quillan::test {

namespace {

// A run of the fake tools takes milliseconds; this bounds a hung one to about a minute.
constexpr int kMaxTicks = 12000;
// Together with kMaxTicks this gives the one-minute bound only when every tick sleeps; ticks taken
// while no tool is running do not sleep at all.
constexpr int kPollMs = 5;

// Returns shell lines that set $out to the path the script will write. The name is lowered first,
// so "WaveConv.exe" and "waveconv.exe" both get the second-argument form.
QString outputSelection(const QString& name)
{
    const QString lower = name.toLower();
    if (lower.startsWith(QLatin1String("waveconv"))) {
        return QStringLiteral("out=$2\n");
    }
    // The loop walks every argument, so a repeated "-output" means the last one wins; with no
    // "-output" at all, $out stays empty.
    if (lower.startsWith(QLatin1String("wm8eutil")) || lower.startsWith(QLatin1String("cscript"))) {
        return QStringLiteral("out=\nwhile [ $# -gt 0 ]; do\n"
                              "  if [ \"$1\" = -output ]; then out=$2; fi\n  shift\ndone\n");
    }
    // The loop leaves $out at the last argument; with no arguments, $out is never set.
    return QStringLiteral("for a in \"$@\"; do out=$a; done\n");
}

// Sound uses printf '%s' so no newline follows the bytes. Empty uses the ':' no-op to create or
// truncate the file. Nothing adds no line, so the output file is left as it was.
QString outputAction(FakeOutput output)
{
    switch (output) {
    case FakeOutput::Sound:
        // The bytes of fakeSound are pasted between single quotes in the script, so they must not
        // contain a single quote.
        return QStringLiteral("printf '%s' '") + QString::fromLatin1(fakeSound()) + QStringLiteral("' > \"$out\"\n");
    case FakeOutput::Empty:
        return QStringLiteral(": > \"$out\"\n");
    case FakeOutput::Nothing:
        return {};
    }
    return {};
}

} // namespace

QByteArray fakeSound()
{
    return QByteArrayLiteral("processed sound");
}

void writeFakeTool(const QString& folder, const QString& name, FakeOutput output, int exitCode)
{
    // The steps run in this order: record the arguments to "$0.argv", which lands beside the
    // script because $0 is its path; pick $out; write the output; exit with exitCode.
    const QString script = QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.argv\"\n") + outputSelection(name) +
                           outputAction(output) + QStringLiteral("exit ") + QString::number(exitCode) +
                           QLatin1Char('\n');
    QFile file(QDir(folder).filePath(name));
    // ASSERT_TRUE returns only from this helper, so a caller keeps running unless it checks for a
    // fatal failure.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(script.toUtf8());
    file.close();
    // Owner read, write and execute permission, so the script can be started directly as a
    // program.
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

std::optional<QStringList> fakeToolArguments(const QString& folder, const QString& name)
{
    QFile file(QDir(folder).filePath(name + QStringLiteral(".argv")));
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    QString text = QString::fromUtf8(file.readAll());
    // A run with no arguments records a single "\n". After the chop that becomes empty and yields
    // an empty list rather than one empty item.
    if (text.endsWith(QLatin1Char('\n'))) {
        text.chop(1);
    }
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

QString commandString(const std::vector<std::pair<QString, QString>>& options)
{
    QString text;
    for (const auto& [key, value] : options) {
        // For example, {"fs44", "1"} gives "/fs441/#fs44".
        text += QLatin1Char('/') + key + value + QStringLiteral("/#") + key;
    }
    return text;
}

// Example: rate 44100, 2 channels, 16 bits and 4 frames give blockAlign 4, 16 data bytes, a byte
// rate of 176400 and 60 bytes in all (a 44-byte header plus the data).
QByteArray waveFile(int sampleRate, int channels, int bitsPerSample, int frames)
{
    const int blockAlign = channels * bitsPerSample / 8;
    const quint32 dataBytes = quint32(frames * blockAlign);
    QByteArray bytes;
    const auto append32 = [&bytes](quint32 value) {
        const quint32 little = qToLittleEndian(value);
        bytes.append(reinterpret_cast<const char*>(&little), 4);
    };
    const auto append16 = [&bytes](quint16 value) {
        const quint16 little = qToLittleEndian(value);
        bytes.append(reinterpret_cast<const char*>(&little), 2);
    };
    bytes.append("RIFF");
    // The RIFF size counts everything after this field: the remaining 36 header bytes plus the
    // data.
    append32(36 + dataBytes);
    bytes.append("WAVEfmt ");
    // A fmt chunk of length 16, followed by format tag 1 for PCM.
    append32(16);
    append16(1);
    append16(quint16(channels));
    append32(quint32(sampleRate));
    append32(quint32(sampleRate * blockAlign));
    append16(quint16(blockAlign));
    append16(quint16(bitsPerSample));
    bytes.append("data");
    append32(dataBytes);
    bytes.append(QByteArray(dataBytes, '\0'));
    return bytes;
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    // The file is closed when QFile is destroyed at the end of scope.
    file.write(bytes);
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    // A missing or unreadable file gives an empty array, the same as an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

int runToEnd(ConverterJob& job)
{
    int ticks = 0;
    while (!job.hasEnded() && ticks < kMaxTicks) {
        job.tick();
        ++ticks;
        // The check comes after the tick, so the sleep happens only while a tool started by that
        // tick is still running.
        if (job.isWaitingForTool()) {
            QThread::msleep(kPollMs);
        }
    }
    // EXPECT rather than ASSERT, so the count is still returned when the bound is hit; it then
    // equals kMaxTicks.
    EXPECT_TRUE(job.hasEnded()) << "the job did not end";
    return ticks;
}

} // namespace quillan::test
