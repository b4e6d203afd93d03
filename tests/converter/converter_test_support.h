#pragma once

#include "converter/converter_ui.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

namespace quillan {
class ConverterJob;
}

namespace quillan::test {

// Remembers what the job showed, in order.
class RecordingConverterUi final : public ConverterUi
{
public:
    struct Box
    {
        QString text;
        QString title;
        bool warning = false;
    };

    void showActivity(const QString& text) override { activities.append(text); }
    void showCommandLine(const QString& text) override { commandLines.append(text); }
    void showWarning(const QString& text, const QString& title) override { boxes.push_back({text, title, true}); }
    void showNotice(const QString& text, const QString& title) override { boxes.push_back({text, title, false}); }

    QStringList activities;
    QStringList commandLines;
    std::vector<Box> boxes;
};

// What a fake tool leaves in the file it is asked to write.
enum class FakeOutput
{
    Sound,   // a few bytes
    Empty,   // a file of length 0
    Nothing, // no file at all
};

// Writes an executable script `name` into `folder` that records its arguments (one per line) in
// "<name>.argv" beside itself, writes its output file as told and exits with `exitCode`. The
// output file is the second argument for a sample-rate converter, the one after "-output" for a
// WMA tool, and the last argument otherwise.
void writeFakeTool(const QString& folder, const QString& name, FakeOutput output = FakeOutput::Sound, int exitCode = 0);
// The arguments the fake tool `name` in `folder` was started with; nullopt when it never ran.
std::optional<QStringList> fakeToolArguments(const QString& folder, const QString& name);
// The bytes a fake tool writes for FakeOutput::Sound.
QByteArray fakeSound();

// The command string of the given options, each written as "/" + key + value + "/#" + key.
QString commandString(const std::vector<std::pair<QString, QString>>& options);

// A PCM WAVE file of `frames` frames of silence.
QByteArray waveFile(int sampleRate, int channels, int bitsPerSample, int frames);
void writeFile(const QString& path, const QByteArray& bytes);
QByteArray readFile(const QString& path);

// Ticks the job until it ends and returns the number of ticks; while a tool runs it waits a
// little between ticks instead of spinning.
int runToEnd(ConverterJob& job);

} // namespace quillan::test
