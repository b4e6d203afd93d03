/*
 * Converts one recording as a polled state machine: each tick takes at most one step, and a
 * started tool is held in m_tool and checked on later ticks instead of being waited on. begin
 * reads every option into m_fields and builds the paths, then either starts the sample-rate
 * converter or moves straight to encoding. finishWaveconv swaps the converter's output in,
 * startEncoder picks and starts the encoder for the output kind, and finishEncoder deletes the
 * recording only when fresh output exists. Once m_ended is set, tick does nothing.
 */
#include "converter/converter_job.h"

#include "converter/command_string.h"
#include "converter/converter_log.h"
#include "converter/converter_ui.h"
#include "converter/tool_starter.h"

#include <QProcess>

#include <algorithm>

namespace quillan {

namespace {

const QString kWavePlus = QStringLiteral("WAVE+");

// The encoder options as separate arguments; quoted parts stay together.
QStringList splitOptions(const QString& options)
{
    return QProcess::splitCommand(options);
}

bool isPlainFileName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

} // namespace

ConverterJob::ConverterJob(const QString& commandString, const QString& programFolder, ToolStarter& tools,
                           ConverterFiles& files, ConverterUi& ui)
    : m_commandString(commandString), m_programFolder(programFolder), m_tools(tools), m_files(files), m_ui(ui)
{}

ConverterJob::~ConverterJob() = default;

void ConverterJob::tick()
{
    if (m_ended) {
        return;
    }
    switch (m_stage) {
    case kNotBegun:
        begin();
        break;
    // The waiting stages only poll the tool, so a long tool run costs one check per tick.
    case kWaitingForWaveconv:
        if (m_tool->hasEnded()) {
            finishWaveconv();
        }
        break;
    // This stage is reached from begin when no processing is asked for, or after finishWaveconv,
    // so the encoder starts on the following tick.
    case kReadyToEncode:
        startEncoder();
        break;
    case kWaitingForEncoder:
        if (m_tool->hasEnded()) {
            finishEncoder();
        }
        break;
    default:
        Q_ASSERT_X(false, "ConverterJob::tick", "unknown stage");
        end();
        break;
    }
}

void ConverterJob::begin()
{
    ConverterFields& f = m_fields;
    const auto option = [this](const char* keyWord) {
        return getCommandString(m_commandString, QString::fromLatin1(keyWord));
    };
    f.fs44 = option("fs44");
    f.emph = option("emph");
    f.gain = option("gain");
    f.waveName = option("wave");
    // The last four characters are dropped as the extension: "rec.wav" gives "rec", and a name of
    // four characters or fewer gives an empty base.
    f.baseName = f.waveName.chopped(std::min<qsizetype>(4, f.waveName.size()));
    f.workFolder = getShortName(option("path"), m_programFolder);
    f.outputFolder = getShortName(option("comp"), m_programFolder);
    f.kind = option("form");
    f.options = option("opti");
    f.wmaPath = f.outputFolder + f.baseName + QStringLiteral(".WMA");
    f.mp3Path = f.outputFolder + f.baseName + QStringLiteral(".MP3");
    f.wavePath = f.workFolder + f.waveName;
    // The converter writes beside the recording under a "$"-prefixed name, so the recording stays
    // whole until the swap.
    f.tempPath = f.workFolder + QLatin1Char('$') + f.waveName;
    qCInfo(lcConverter) << "converting" << f.wavePath << "as" << f.kind;

    m_files.makeCurrentFolder(m_programFolder);

    // The name comes from another program: a name with a folder part in it would let the tools
    // write, and the job delete, files outside the recording folder.
    if (!isPlainFileName(f.waveName)) {
        qCWarning(lcConverter) << "not a file name, nothing converted:" << f.waveName;
        end();
        return;
    }

    // A missing option reads as empty, which differs from "0" and "9", so an absent emph or fs44
    // also asks for processing; the converter is skipped only when emph is "0", fs44 is "9" and
    // gain is not "1".
    const bool processing =
        f.emph != QLatin1String("0") || f.gain == QLatin1String("1") || f.fs44 != QLatin1String("9");
    if (!processing) {
        m_stage = kReadyToEncode;
        return;
    }
    const ToolCall call = waveconvCall();
    m_ui.showCommandLine(call.commandLine);
    m_ui.showActivity(QStringLiteral("Ｆｓ変換／ディエンファシス／ノーマライズ処理中"));
    if (!startTool(call)) {
        fail(QStringLiteral("「waveconv.exe」を利用できる状態ではありません。"),
             QStringLiteral("Ｆｓ変換／ディエンファシス／ノーマライズで異常発生"));
        return;
    }
    m_stage = kWaitingForWaveconv;
}

void ConverterJob::finishWaveconv()
{
    // The result is read before the tool is released.
    const bool succeeded = m_tool->succeeded();
    m_tool.reset();
    const ConverterFields& f = m_fields;
    const std::optional<FileState> processed = m_files.state(f.tempPath);
    // A tool that failed may have left a torn file; the recording is worth more than that.
    if (succeeded && processed && processed->size >= 1) {
        m_files.replace(f.tempPath, f.wavePath);
    } else {
        qCWarning(lcConverter) << "the sample-rate converter left no usable output; keeping" << f.wavePath;
    }
    // After a successful replace the temp name no longer exists, so this only clears output that
    // was not swapped in; a missing file is ignored.
    m_files.killFile(f.tempPath);
    m_stage = kReadyToEncode;
}

void ConverterJob::startEncoder()
{
    // Recorded before any encoder runs, so encoderProducedOutput can tell a newly written file
    // from an old one of the same name.
    m_outputBefore = m_files.state(outputPath());
    switch (encoderOfKind()) {
    case Encoder::None:
        end();
        return;
    case Encoder::Mp3:
        // The calls are tried in the order mp3Calls lists them, and the first that starts is used;
        // the job fails only when none starts.
        for (const ToolCall& call : mp3Calls()) {
            if (startTool(call)) {
                m_ui.showActivity(QStringLiteral("ＭＰ３に変換中"));
                m_ui.showCommandLine(call.commandLine);
                m_stage = kWaitingForEncoder;
                return;
            }
        }
        fail(QStringLiteral("「ＭＰ３エンコーダ」を利用できる状態ではありません。"),
             QStringLiteral("ＭＰ３化でエラー"));
        return;
    case Encoder::Wma8:
        if (startTool(wma8Call())) {
            m_ui.showActivity(QStringLiteral("ＷＭＡ８に変換中"));
            // startTool has just stored this call's command line in m_fields, so that is what is
            // shown.
            m_ui.showCommandLine(m_fields.commandLine);
            m_stage = kWaitingForEncoder;
            return;
        }
        fail(QStringLiteral("「ＷＭＡ８エンコーダー」を利用できる状態ではありません。"),
             QStringLiteral("ＷＭＡ化でエラー"));
        return;
    case Encoder::Wma9:
        if (startTool(wma9Call())) {
            m_ui.showActivity(QStringLiteral("WMAに変換中"));
            m_ui.showCommandLine(m_fields.commandLine);
            m_stage = kWaitingForEncoder;
            return;
        }
        fail(QStringLiteral("「WMAエンコーダー」(9以上)を利用できる状態ではありません。"),
             QStringLiteral("ＷＭＡ化でエラー"));
        return;
    case Encoder::Undefined:
        // An unknown kind ends the job with a notice rather than a warning, and without the finish
        // log that end writes.
        m_ended = true;
        m_ui.showNotice(m_fields.kind + QStringLiteral(" ") + QStringLiteral("は未定義のファイル形式"),
                        QStringLiteral("sonofilt"));
        return;
    }
}

void ConverterJob::finishEncoder()
{
    // For "WAVE+" kinds the recording is kept; for any other kind it is deleted only when the
    // encoder produced fresh output.
    if (!kindKeepsWave()) {
        if (encoderProducedOutput()) {
            m_files.killFile(m_fields.wavePath);
        } else {
            qCWarning(lcConverter) << "the encoder failed or wrote nothing to" << outputPath() << "; keeping"
                                   << m_fields.wavePath;
        }
    }
    // Released only after encoderProducedOutput, which reads the tool's result.
    m_tool.reset();
    end();
}

bool ConverterJob::encoderProducedOutput() const
{
    if (!m_tool->succeeded()) {
        return false;
    }
    const std::optional<FileState> output = m_files.state(outputPath());
    // An old file of the same name that the encoder never touched does not count.
    return output && output->size > 0 && output != m_outputBefore;
}

bool ConverterJob::startTool(const ToolCall& call)
{
    m_fields.commandLine = call.commandLine;
    // The command line is stored even when the starter returns no tool.
    m_tool = m_tools.start(call);
    return m_tool != nullptr;
}

void ConverterJob::fail(const QString& text, const QString& title)
{
    // The stage stays where the failure happened; m_ended alone stops further ticks.
    m_ended = true;
    m_ui.showWarning(text, title);
}

void ConverterJob::end()
{
    m_ended = true;
    qCInfo(lcConverter) << "finished" << m_fields.wavePath;
}

ConverterJob::Encoder ConverterJob::encoderOfKind() const
{
    const QString& kind = m_fields.kind;
    if (kind == QLatin1String("WAVE")) {
        return Encoder::None;
    }
    // A "WAVE+" prefix only marks the recording as kept and the rest names the encoder, so
    // "WAVE+MP3a" picks MP3 and a bare "WAVE+" is undefined.
    const QString base = kind.startsWith(kWavePlus) ? kind.mid(kWavePlus.size()) : kind;
    if (base == QLatin1String("MP3a") || base == QLatin1String("MP3b")) {
        return Encoder::Mp3;
    }
    if (base == QLatin1String("WMAa") || base == QLatin1String("WMAb")) {
        return Encoder::Wma8;
    }
    if (base == QLatin1String("WMA9a") || base == QLatin1String("WMA9b")) {
        return Encoder::Wma9;
    }
    return Encoder::Undefined;
}

bool ConverterJob::kindKeepsWave() const
{
    return m_fields.kind.startsWith(kWavePlus);
}

QString ConverterJob::outputPath() const
{
    // Every kind other than MP3 maps to the WMA path, including kinds that start no encoder.
    return encoderOfKind() == Encoder::Mp3 ? m_fields.mp3Path : m_fields.wmaPath;
}

ToolCall ConverterJob::waveconvCall() const
{
    const ConverterFields& f = m_fields;
    // Paths come first and flags after: fs44 "1", emph "1" and gain "1" give the wave path, the
    // temp path, "s44", "p1", "d" and "a".
    ToolCall call{QStringLiteral("waveconv.exe"), {f.wavePath, f.tempPath}, {}};
    QString flags;
    if (f.fs44 != QLatin1String("9")) {
        flags += QStringLiteral(" s44 p") + f.fs44;
        call.arguments << QStringLiteral("s44") << QStringLiteral("p") + f.fs44;
    }
    if (f.emph != QLatin1String("0")) {
        flags += QStringLiteral(" d");
        call.arguments << QStringLiteral("d");
    }
    if (f.gain == QLatin1String("1")) {
        flags += QStringLiteral(" a");
        call.arguments << QStringLiteral("a");
    }
    // commandLine is the form that is shown; arguments keeps each path as a single element.
    call.commandLine = QStringLiteral("waveconv.exe ") + f.wavePath + QLatin1Char(' ') + f.tempPath + flags;
    return call;
}

QList<ToolCall> ConverterJob::mp3Calls() const
{
    const ConverterFields& f = m_fields;
    const QString encoderArguments =
        (f.options + QLatin1Char(' ') + f.wavePath + QLatin1Char(' ') + f.mp3Path).trimmed();
    const QStringList arguments = splitOptions(f.options) << f.wavePath << f.mp3Path;
    const QString nopsy = QStringLiteral("-nopsy");
    const QString fast = QStringLiteral("-f");
    // Only the option words are rewritten for LAME: a path that contains "-nopsy" stays the file it names.
    const QStringList lameArguments = splitOptions(replaceText(f.options, nopsy, fast)) << f.wavePath << f.mp3Path;
    return {
        {QStringLiteral("gogo.exe"), arguments, QStringLiteral("gogo.exe ") + encoderArguments},
        {QStringLiteral("gogodll.exe"), arguments, QStringLiteral("gogodll.exe ") + encoderArguments},
        {QStringLiteral("LAME.exe"), lameArguments,
         QStringLiteral("LAME.exe ") + replaceText(encoderArguments, nopsy, fast)},
    };
}

ToolCall ConverterJob::wma8Call() const
{
    const ConverterFields& f = m_fields;
    const QStringList arguments = QStringList{QStringLiteral("-input"), f.wavePath, QStringLiteral("-output"),
                                              f.wmaPath, QStringLiteral("-a_setting")}
                                  << splitOptions(f.options);
    return {QStringLiteral("WM8EUTIL.exe"), arguments,
            QStringLiteral("WM8EUTIL.exe -input ") + f.wavePath + QStringLiteral(" -output ") + f.wmaPath +
                QStringLiteral(" -a_setting ") + f.options};
}

ToolCall ConverterJob::wma9Call() const
{
    const ConverterFields& f = m_fields;
    // The encoder is a script run through cscript.exe, so the script name is the first argument.
    const QStringList arguments = QStringList{QStringLiteral("wmcmd.vbs"), QStringLiteral("-input"), f.wavePath,
                                              QStringLiteral("-output"), f.wmaPath}
                                  << splitOptions(f.options);
    return {QStringLiteral("cscript.exe"), arguments,
            QStringLiteral("cscript.exe wmcmd.vbs -input ") + f.wavePath + QStringLiteral(" -output ") + f.wmaPath +
                QLatin1Char(' ') + f.options};
}

} // namespace quillan
