#pragma once

#include "converter/converter_files.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace quillan {

class ConverterUi;
class RunningTool;
class ToolStarter;
struct ToolCall;

// The values read from the command string and the paths made from them.
struct ConverterFields
{
    QString fs44;
    QString emph;
    QString gain;
    QString waveName;
    QString kind;
    QString options;
    QString workFolder;
    QString outputFolder;
    QString baseName;
    QString wavePath;
    QString tempPath;
    QString mp3Path;
    QString wmaPath;
    QString commandLine;
};

// Converts one recording: stage 0 reads the options and starts the sample-rate converter when
// any processing is asked for, stage 1 waits for it and puts its output in the place of the
// recording, stage 2 starts the encoder of the output kind, stage 3 waits for it and deletes the
// recording unless the kind keeps it. Each tick() takes one step; the job never blocks on a tool.
class ConverterJob
{
public:
    static constexpr int kNotBegun = 0;
    static constexpr int kWaitingForWaveconv = 1;
    static constexpr int kReadyToEncode = 2;
    static constexpr int kWaitingForEncoder = 3;

    ConverterJob(const QString& commandString, const QString& programFolder, ToolStarter& tools, ConverterFiles& files,
                 ConverterUi& ui);
    ~ConverterJob();

    void tick();

    int stage() const { return m_stage; }
    bool hasEnded() const { return m_ended; }
    // True while a started tool is being waited for.
    bool isWaitingForTool() const { return m_tool != nullptr; }
    const ConverterFields& fields() const { return m_fields; }

private:
    enum class Encoder
    {
        None,
        Mp3,
        Wma8,
        Wma9,
        Undefined,
    };

    void begin();
    void finishWaveconv();
    void startEncoder();
    void finishEncoder();
    bool startTool(const ToolCall& call);
    void fail(const QString& text, const QString& title);
    void end();

    Encoder encoderOfKind() const;
    bool kindKeepsWave() const;
    bool encoderProducedOutput() const;
    QString outputPath() const;
    ToolCall waveconvCall() const;
    QList<ToolCall> mp3Calls() const;
    ToolCall wma8Call() const;
    ToolCall wma9Call() const;

    QString m_commandString;
    QString m_programFolder;
    ToolStarter& m_tools;
    ConverterFiles& m_files;
    ConverterUi& m_ui;

    int m_stage = kNotBegun;
    bool m_ended = false;
    ConverterFields m_fields;
    std::unique_ptr<RunningTool> m_tool;
    // The output file as it was before the encoder started (nullopt: there was none).
    std::optional<FileState> m_outputBefore;
};

} // namespace quillan
