/*
 * Carries each recording from start to conversion. A macro start step builds the WAVE name from
 * the current reservation's comment and the clock, then picks a format. It records either through
 * AudioRecorder here or through the ExternalRecorder, as settings.recordMethod chooses. A failed
 * start is logged and tagged in the history, and device failures are also shown through Prompter.
 * Finishing by the end step, a full drive or shutdown stops the recording, saves it when recorded
 * here, starts the converter detached and clears currentWaveName. While a recording runs, starts
 * and option steps are ignored.
 */
#include "recording_controller.h"

#include "audio_recorder.h"
#include "converter_command.h"
#include "external_recorder.h"
#include "free_space_provider.h"
#include "process_launcher.h"
#include "recording_file_name.h"
#include "recording_folders.h"
#include "recording_settings.h"

#include "core/clock.h"
#include "core/data_folder.h"
#include "core/log.h"
#include "core/macro_codes.h"
#include "core/prompter.h"
#include "core/schedule.h"
#include "core/text_fit.h"
#include "scheduler/history_log.h"

#include <QDir>

#include <utility>

namespace quillan {
namespace {

// The byte budget FlattenAndFit gets for the comment part of the file name.
constexpr int kCommentBytes = 128;
const QString kNoRoomTag = QStringLiteral("◆容");
// Dialog titles for the failures reported through fail; the text under each comes from the device
// or from the code below.
const QString kOpenTitle =
    QStringLiteral("このパソコンにはサウンドデバイスが用意されていないようです。(open waveaudio)");
const QString kPcmTitle = QStringLiteral("このパソコンはＰＣＭ録音に対応していないようです。(format tag pcm)");
const QString kFormatTitle = QStringLiteral("このパソコンでは希望のフォーマットが使えません。");
const QString kRecordTitle = QStringLiteral("録音を開始できません。(record)");
const QString kSaveTitle = QStringLiteral("録音を保存できません。(save)");
const QString kConverterTitle = QStringLiteral("Wave処理でエラー");
const QString kConverterMissing = QStringLiteral("「Sonofilt」を利用できる状態ではありません。");

// The converter sits in the program folder, with .exe added on Windows only.
QString ConverterProgram(const QString& programFolder)
{
#ifdef Q_OS_WIN
    return QDir(programFolder).filePath(QStringLiteral("sonofilt.exe"));
#else
    return QDir(programFolder).filePath(QStringLiteral("sonofilt"));
#endif
}

bool IsOptionStep(int signal)
{
    // An option step is any code from kFs44Fast through kFs44VeryHigh, or kDeEmphasis, or
    // kNormalize.
    return (signal >= signal_code::kFs44Fast && signal <= signal_code::kFs44VeryHigh) ||
           signal == signal_code::kDeEmphasis || signal == signal_code::kNormalize;
}

} // namespace

RecordingController::RecordingController(RecordingSettings& settings, const Schedule& schedule, HistoryLog& history,
                                         const Clock& clock, Prompter& prompter, DataFolder& dataFolder,
                                         RecordingDevices devices, QString programFolder)
    : m_settings(settings), m_schedule(schedule), m_history(history), m_clock(clock), m_prompter(prompter),
      m_dataFolder(dataFolder), m_devices(devices), m_programFolder(std::move(programFolder))
{}

bool RecordingController::recordingInProgress() const
{
    return m_settings.recording();
}

void RecordingController::resetConversionOptions()
{
    // The recording in progress keeps the options it was started with.
    if (!recordingInProgress()) {
        m_settings.conversion.resetOptions();
    }
}

void RecordingController::runInternalStep(int signal)
{
    // The end step is checked first because it is the one code that acts while recording; with
    // nothing recorded it does nothing.
    if (signal == signal_code::kRecordingEnd) {
        if (recordingInProgress()) {
            stopAndClear();
        }
        return;
    }
    // Options and starts wait for the recording in progress to end: its choices stay as made.
    if (recordingInProgress()) {
        return;
    }
    if (signal >= signal_code::kFirstRecordingStart && signal <= signal_code::kLastRecordingStart) {
        startStep(signal);
    } else if (IsOptionStep(signal)) {
        m_settings.conversion.apply(signal);
    }
}

void RecordingController::startStep(int signal)
{
    const Reservation& reservation = m_schedule.at(m_schedule.currentSystem, m_schedule.currentReservation);
    // The comment is made fit for a file name before it is fitted to kCommentBytes.
    const QString comment = FlattenAndFit(SanitizeForFileName(reservation.comment), kCommentBytes);
    // The name is set before starting because the external recorder's path callback and, at the
    // end, saveHere read it.
    m_settings.currentWaveName = BuildRecordingFileName(comment, m_clock.now(), m_settings);

    // The last two digits pick the format, e.g. 312 % 100 = 12. An unknown format makes started
    // false without calling startRecording.
    const std::optional<RecordingFormat> format = FindRecordingFormat(signal % 100);
    const bool started = format && startRecording(format->sampleRate, format->channels, format->bits);
    // The kind is taken whether or not the recording began.
    m_settings.conversion.apply(signal);
    if (!started) {
        if (!format) {
            qCWarning(lcRecording) << "recording format" << signal % 100 << "does not exist; nothing recorded";
        }
        qCWarning(lcRecording).noquote() << "the recording" << m_settings.currentWaveName << "did not start";
        // The history gets the same tag as for a full drive, and the name is cleared because no
        // recording holds it.
        m_history.append(kNoRoomTag);
        m_settings.currentWaveName.clear();
        return;
    }
    qCInfo(lcRecording).noquote() << "recording" << m_settings.currentWaveName;
}

bool RecordingController::startRecording(int sampleRate, int channels, int bits)
{
    // The format is kept in the settings, where recordHere reads it back for setFormat.
    m_settings.recSampleRate = sampleRate;
    m_settings.recChannels = channels;
    m_settings.recBits = bits;
    switch (m_settings.recordMethod) {
    case 0:
        return recordHere();
    case 1:
        // The path is built only when the external recorder asks for it, and the WAVE folder goes
        // through ValidateFolder at that moment.
        return m_devices.external.start(sampleRate, channels, bits, [this] {
            ValidateFolder(m_settings, OutputFolder::Wave, m_dataFolder);
            return GetShortName(m_settings.waveFolder, m_dataFolder.path()) + m_settings.currentWaveName;
        });
    default:
        qCWarning(lcRecording) << "record method" << m_settings.recordMethod << "is unknown; nothing recorded";
        return false;
    }
}

bool RecordingController::recordHere()
{
    // Free space is checked before the device is opened, so a full drive leaves nothing to close.
    if (!CheckFreeSpace(m_settings, m_devices.freeSpace, m_dataFolder.path())) {
        return false;
    }
    AudioRecorder& audio = m_devices.audio;
    bool prepared = true;
    // Each step is tried even after one failed, so that the user sees every problem at once.
    const auto check = [this, &prepared](const std::optional<QString>& failure, const QString& title) {
        if (failure) {
            fail(title, *failure);
            prepared = false;
        }
    };
    check(audio.open(), kOpenTitle);
    check(audio.setPcm(), kPcmTitle);
    check(audio.setFormat(m_settings.recSampleRate, m_settings.recBits, m_settings.recChannels), kFormatTitle);
    bool recording = true;
    // record runs even after a failed preparation; its own failure is tracked apart from prepared.
    if (const std::optional<QString> failure = audio.record()) {
        fail(kRecordTitle, *failure);
        recording = false;
    }
    if (prepared && recording) {
        return true;
    }
    // A start that is reported as failed must not leave the device recording unseen.
    audio.close();
    return false;
}

void RecordingController::fail(const QString& title, const QString& text)
{
    qCWarning(lcRecording).noquote() << title << text;
    m_prompter.message(title, text, Prompter::Icon::Warning);
}

void RecordingController::finishRecording()
{
    switch (m_settings.recordMethod) {
    case 0:
        // A failed save leaves no WAVE file, so the converter is not started.
        if (!saveHere()) {
            return;
        }
        break;
    case 1:
        m_devices.external.stop();
        break;
    default:
        break;
    }
    startConverter();
}

bool RecordingController::saveHere()
{
    AudioRecorder& audio = m_devices.audio;
    // A failed stop is only logged; the save is still tried with whatever was recorded.
    if (const std::optional<QString> failure = audio.stop()) {
        qCWarning(lcRecording).noquote() << "stopping the recording:" << *failure;
    }
    ValidateFolder(m_settings, OutputFolder::Wave, m_dataFolder);
    const QString path = GetShortName(m_settings.waveFolder, m_dataFolder.path()) + m_settings.currentWaveName;
    if (const std::optional<QString> failure = audio.save(path)) {
        // The device's message and the path go into one text, split by a carriage return.
        fail(kSaveTitle, *failure + u'\r' + path);
        // The device is closed on both paths, so a failed save does not keep it open.
        audio.close();
        return false;
    }
    qCInfo(lcRecording).noquote() << "recording saved as" << path;
    audio.close();
    return true;
}

void RecordingController::startConverter()
{
    // An output kind for which CompressedFolder gives no folder skips this check.
    if (const std::optional<OutputFolder> compressed = CompressedFolder(m_settings.conversion.outputKind)) {
        ValidateFolder(m_settings, *compressed, m_dataFolder);
    }
    const std::vector<ConverterOption> options = ConverterOptions(m_settings);
    // A value the converter would cut short could send the result elsewhere, after which the
    // converter deletes the recording.
    if (const QStringList misread = MisreadConverterOptions(options); !misread.isEmpty()) {
        const QString which = misread.join(QStringLiteral(", "));
        qCWarning(lcRecording).noquote() << "the converter would misread" << which << "of"
                                         << ConverterCommandString(options);
        // The WAVE file stays in place and no converter is started.
        fail(kConverterTitle,
             QStringLiteral("フォルダー名またはエンコーダーの設定に、変換の指定と紛らわしい文字があります（%1）。")
                     .arg(which) +
                 u'\r' + QStringLiteral("WAVEファイルは変換せずに残します。"));
        return;
    }
    const QString command = ConverterCommandString(options);
    const QString program = ConverterProgram(m_programFolder);
    // The whole command string is passed as one argument; the converter runs detached from the
    // program folder and is not waited for.
    if (!m_devices.launcher.startDetached(program, {command}, m_programFolder)) {
        fail(kConverterTitle, kConverterMissing);
        qCWarning(lcRecording).noquote() << "could not start" << program << "with" << command;
        return;
    }
    qCInfo(lcRecording).noquote() << "converting with" << program << command;
}

void RecordingController::stopAndClear()
{
    // The name is cleared even when the save failed.
    finishRecording();
    m_settings.currentWaveName.clear();
}

void RecordingController::watchFreeSpace()
{
    // Nothing happens unless a recording runs and the free-space check fails.
    if (!recordingInProgress() || CheckFreeSpace(m_settings, m_devices.freeSpace, m_dataFolder.path())) {
        return;
    }
    qCWarning(lcRecording).noquote() << "the recording" << m_settings.currentWaveName << "ends: the drive is full";
    stopAndClear();
    m_history.append(kNoRoomTag);
}

void RecordingController::finishAtShutdown()
{
    if (recordingInProgress()) {
        stopAndClear();
    }
}

bool RecordingController::outsideRecorderBusy() const
{
    return m_devices.external.busy();
}

} // namespace quillan
