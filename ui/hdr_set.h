#pragma once

#include "dialog_base.h"

#include "recording/recorder_settings_form.h"

#include <array>
#include <functional>

class QButtonGroup;
class QCheckBox;
class QFileSystemModel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;

namespace quillan {

class Clock;
class DataFolder;
class DigitField;
class FolderPicker;
class Prompter;
class RecordingController;
class Session;
struct ManualRecordingChoices;
struct RecordingSettings;

// The recorder settings: output folders, the MP3 and WMA encoder options of the settings a and
// b, the record method and the outside recorder's buffer and window, the file-name rule, and a
// recording started and ended by hand. The values are stored whenever a page changes and when
// "戻る" closes the dialog, its only way out; the record method waits for the next start.
class HDR_Set final : public DialogBase
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HDR_Set)

public:
    HDR_Set(RecordingSettings& settings, RecordingController& recorder, DataFolder& folder, const Clock& clock,
            Prompter& prompter, QWidget* parent = nullptr);
    ~HDR_Set() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The widgets of one MP3 or WMA setting (a or b).
    struct Mp3Page
    {
        QButtonGroup* choice = nullptr;
        QButtonGroup* bitRate = nullptr;
        QCheckBox* noPsychoacoustics = nullptr;
        QLineEdit* userOption = nullptr;
    };
    struct WmaPage
    {
        QButtonGroup* encoder = nullptr;
        QButtonGroup* preset = nullptr;
        QLineEdit* userOption = nullptr;
    };

    QWidget* buildManualPage();
    QWidget* buildFolderPage();
    // Inner pages prefix + "a" and prefix + "b", one for each setting.
    QWidget* buildSettingPages(const QString& name, const QString& prefix,
                               const std::function<QWidget*(std::size_t, const QString&)>& buildSetting);
    QWidget* buildMp3Setting(Mp3Page& page, const QString& suffix);
    QWidget* buildWmaSetting(WmaPage& page, const QString& suffix);
    QWidget* buildWavePage();
    QButtonGroup* addOptions(QWidget* box, const QString& name, const QStringList& captions, int columns = 1);

    void showForm(const RecorderSettingsForm& form);
    RecorderSettingsForm typedForm() const;
    void showManualChoices(const ManualRecordingChoices& choices);
    ManualRecordingChoices manualChoices() const;
    // Choosing a bit rate or the psychoacoustic switch means 簡易設定; the text box, 詳細設定.
    void followFocus(const QObject* focused);
    void keepBufferDigit();

    void saveData();
    // "戻る": stores everything, remembers the test recording's choices and closes.
    void leave();
    void startRecording();
    void finishRecording();
    void showRecordingButtons();

    RecordingSettings& m_settings;
    RecordingController& m_recorder;
    DataFolder& m_folder;
    const Clock& m_clock;
    Prompter& m_prompter;

    QTabWidget* m_ssTab1 = nullptr;
    QListWidget* m_listMci = nullptr;
    QListWidget* m_listFormat = nullptr;
    QPushButton* m_coRecStart = nullptr;
    QPushButton* m_coRecEnd = nullptr;
    QButtonGroup* m_optionFs44 = nullptr;
    QCheckBox* m_chDemp = nullptr;
    QCheckBox* m_chNormal = nullptr;

    QFileSystemModel* m_folders = nullptr;
    FolderPicker* m_waveFolder = nullptr;
    FolderPicker* m_mp3Folder = nullptr;
    FolderPicker* m_wmaFolder = nullptr;

    std::array<Mp3Page, 2> m_mp3;
    std::array<WmaPage, 2> m_wma;

    QButtonGroup* m_optRecOption = nullptr;
    DigitField* m_bufferSize = nullptr;
    QCheckBox* m_showRecorderForm = nullptr;
    QButtonGroup* m_optOrder = nullptr;
    QButtonGroup* m_optYear = nullptr;
    QButtonGroup* m_optTime = nullptr;
    // Page changes store the values; none may reach a dialog that is being taken apart.
    QList<QMetaObject::Connection> m_pageChanges;
};

// Opens the recorder settings on the session's settings; the scheduler is paused while it is open.
void OpenRecorderSettings(Session& session, RecordingController& recorder, Prompter& prompter);

} // namespace quillan
