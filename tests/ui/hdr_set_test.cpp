// The recorder settings dialog, driven by clicks and keys: what it shows from the option files,
// what each page change and "戻る" store, the buffer field, and a recording started by hand on
// the scripted recorder.
#include "ui/hdr_set.h"

#include "core/data_folder.h"
#include "recording/converter_command.h"
#include "recording/recording_controller.h"
#include "recording/recording_option_files.h"
#include "recording/recording_settings.h"
#include "started_session.h"
#include "support/fixed_free_space.h"
#include "support/recording_launcher.h"
#include "support/scripted_audio_recorder.h"
#include "support/scripted_external_recorder.h"
#include "support/window_driving.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

#include <memory>

namespace quillan {
namespace {

using namespace Qt::StringLiterals;

// SSTab1's pages.
enum Page
{
    // The values are SSTab1's tab indices, in the order of the captions checked in the first test.
    ManualPage,
    FolderPage,
    Mp3Page,
    WmaPage,
    WavePage
};

class HdrSetTest : public testing::Test
{
protected:
    // The dialog, the controller and the tests all work on the session's single settings object.
    RecordingSettings& settings() { return started.session.recordingSettings(); }
    test::TempDataFolder& home() { return started.home; }

    // The option files now in the folder, as a start-up reads them, then the dialog on them.
    void open()
    {
        // open reads the option files a test wrote first. reopen skips that, which shows whether a
        // change was kept in memory or only on file.
        LoadRecordingOptionFiles(settings(), started.folder);
        reopen();
    }
    // The dialog on the settings in use.
    void reopen()
    {
        // Assigning a new dialog destroys the one from an earlier open.
        m_dialog = std::make_unique<HDR_Set>(settings(), m_recorder, started.folder, started.clock, started.prompter);
        m_dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_dialog.get()));
    }

    template <typename T> T* child(const QString& name) { return test::Child<T>(*m_dialog, name); }
    QRadioButton* option(const QString& name, int index)
    {
        // Option buttons are named as arrays, "Name(index)".
        return child<QRadioButton>(u"%1(%2)"_s.arg(name).arg(index));
    }
    bool selected(const QString& name, int index) { return option(name, index)->isChecked(); }
    void click(QAbstractButton* button)
    {
        // The click lands near the left edge at half height rather than at the widget's centre.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
    }
    void click(const QString& name) { click(child<QAbstractButton>(name)); }
    void clickTab(const QString& tabs, int index)
    {
        QTabBar* bar = child<QTabWidget>(tabs)->tabBar();
        // Choices are stored on page changes, so the assertion checks that the click really
        // switched pages.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
        ASSERT_EQ(child<QTabWidget>(tabs)->currentIndex(), index);
    }
    void clickLine(const QString& list, int row)
    {
        auto* widget = child<QListWidget>(list);
        // Scrolling first puts the row's rect inside the viewport, which matters for the 24-row
        // format list.
        widget->scrollToItem(widget->item(row));
        QTest::mouseClick(widget->viewport(), Qt::LeftButton, {}, widget->visualItemRect(widget->item(row)).center());
        ASSERT_EQ(widget->currentRow(), row);
    }
    void leave()
    {
        // CoEnd is "戻る". Leaving this way must close the dialog as accepted.
        click(u"CoEnd"_s);
        EXPECT_FALSE(m_dialog->isVisible());
        EXPECT_EQ(m_dialog->result(), QDialog::Accepted);
    }
    QStringList shown() const
    {
        QStringList texts;
        for (const test::ScriptedPrompter::Prompt& prompt : started.prompter.prompts()) {
            // Each prompt is reduced to "title: text" for whole-string comparisons.
            texts.append(prompt.title + u": "_s + prompt.text);
        }
        return texts;
    }

    test::StartedSession started{TimeCode{20240131213005}};
    test::ScriptedAudioRecorder m_audio;
    test::ScriptedExternalRecorder m_outside;
    test::RecordingLauncher m_launcher;
    test::FixedFreeSpace m_space;
    // settings() and home() are used here, so started must be declared before m_recorder, as must
    // the four devices.
    RecordingController m_recorder{settings(),
                                   started.schedule(),
                                   started.session.history(),
                                   started.clock,
                                   started.prompter,
                                   started.folder,
                                   RecordingDevices{m_audio, m_outside, m_launcher, m_space},
                                   home().path()};
    std::unique_ptr<HDR_Set> m_dialog;
};

TEST_F(HdrSetTest, OpensWithTheStoredOptionsAndTheTestRecordingReady)
{
    // Both MP3 lines, the two WMA lines, the encoder choices 1 and 2, a 3000 ms buffer, the
    // shown-recorder flag and the three file-name parts are written before open reads them.
    home().write(u"MP3_Opt.DAT"_s, "\"Easy-b 112\"\r\n\"-q 2 -V 4\"\r\n");
    home().write(u"WMA8_Opt.DAT"_s, "\"-a_setting 64_44_2\"\r\n\"-a_codec x\"\r\n");
    home().write(u"WMA_Enc.DAT"_s, "1\r\n2\r\n");
    home().write(u"Buffer.DAT"_s, "3000\r\n");
    home().write(u"RecShow.DAT"_s, "1\r\n");
    home().write(u"WaveName.DAT"_s, "\"Comment_Clock\"\r\n\"2\"\r\n\"hhmm\"\r\n");
    open();

    EXPECT_EQ(m_dialog->windowTitle(), u"ＨＤＤレコーダーの設定"_s);
    const QStringList pages{u"手動録音"_s, u"保存フォルダ"_s, u"MP3"_s, u"WMA"_s, u"WAVE"_s};
    for (int page = 0; page < pages.size(); ++page) {
        EXPECT_EQ(child<QTabWidget>(u"SSTab1"_s)->tabText(page), pages[page]);
    }
    EXPECT_EQ(child<QTabWidget>(u"SSTab1"_s)->currentIndex(), ManualPage);

    // "Easy-b 112": 簡易設定 with 112 kbps and the box unticked; free text: 詳細設定 with the text.
    EXPECT_TRUE(selected(u"OpMP3a"_s, 1));
    // Index 2 is 112 kbps, while index 3 reads " 96Kbps".
    EXPECT_TRUE(selected(u"OpBps_a"_s, 2));
    EXPECT_FALSE(child<QCheckBox>(u"CheckPsy_a"_s)->isChecked());
    EXPECT_EQ(child<QLineEdit>(u"TextUserOption_a"_s)->text(), u""_s);
    EXPECT_TRUE(selected(u"OpMP3b"_s, 2));
    EXPECT_EQ(child<QLineEdit>(u"TextUserOption_b"_s)->text(), u"-q 2 -V 4"_s);
    EXPECT_TRUE(selected(u"OpBps_b"_s, 1));
    EXPECT_EQ(option(u"OpBps_a"_s, 3)->text(), u" 96Kbps"_s);

    // "-a_setting 64_44_2" under encoder choice 1: preset 8, no text shown.
    EXPECT_TRUE(selected(u"opt_WMA_Enc_a"_s, 1));
    EXPECT_TRUE(selected(u"WMA_Bps_a"_s, 8));
    EXPECT_EQ(option(u"WMA_Bps_a"_s, 8)->text(), u"Stereo 44KHz  64Kbps"_s);
    EXPECT_EQ(child<QLineEdit>(u"txt_WMA_0pt_a"_s)->text(), u""_s);
    EXPECT_TRUE(selected(u"opt_WMA_Enc_b"_s, 2));
    EXPECT_EQ(child<QLineEdit>(u"txt_WMA_0pt_b"_s)->text(), u"-a_codec x"_s);

    // The 3000 ms buffer is shown in seconds.
    EXPECT_EQ(child<QLineEdit>(u"txtNCT_BufferSize"_s)->text(), u"3"_s);
    // No Recorder.DAT was written, and method 0 is shown.
    EXPECT_TRUE(selected(u"optRecOption"_s, 0));
    EXPECT_TRUE(child<QCheckBox>(u"ckShowRecorderForm"_s)->isChecked());
    // "Comment_Clock", "2" and "hhmm" select order 1, year 1 and time 0.
    EXPECT_TRUE(selected(u"opt_Order"_s, 1));
    EXPECT_TRUE(selected(u"opt_Year"_s, 1));
    EXPECT_TRUE(selected(u"opt_Time"_s, 0));

    auto* formats = child<QListWidget>(u"ListMCI"_s);
    // There are 24 capture formats, from 48000 Hz stereo 16 bit down to 8000 Hz mono 8 bit, and 9
    // output kinds.
    ASSERT_EQ(formats->count(), 24);
    EXPECT_EQ(formats->item(0)->text(), u"48000Hz Stereo 16bit"_s);
    EXPECT_EQ(formats->item(23)->text(), u" 8000Hz Mono    8bit"_s);
    EXPECT_EQ(formats->currentRow(), 0);
    auto* kinds = child<QListWidget>(u"ListFormat"_s);
    ASSERT_EQ(kinds->count(), 9);
    EXPECT_EQ(kinds->item(2)->text(), u"WAVE+MP3a"_s);
    EXPECT_EQ(kinds->currentRow(), 0);
    EXPECT_TRUE(selected(u"OptionFs44"_s, 0));
    EXPECT_FALSE(child<QCheckBox>(u"chDemp"_s)->isChecked());
    EXPECT_FALSE(child<QCheckBox>(u"chNormal"_s)->isChecked());
    EXPECT_TRUE(child<QPushButton>(u"CoRecStart"_s)->isEnabled());
    EXPECT_FALSE(child<QPushButton>(u"CoRecEnd"_s)->isEnabled());
    // Opening stores nothing.
    EXPECT_FALSE(home().exists(u"FilePath.DAT"_s));
    EXPECT_TRUE(started.prompter.prompts().empty());
}

TEST_F(HdrSetTest, EasyNinetySixWithoutPsychoacousticsIsStoredOnAPageChangeAndReachesTheConverterTrimmed)
{
    open();
    clickTab(u"SSTab1"_s, Mp3Page);
    // With no MP3_Opt.DAT, option A opens on choice 0.
    ASSERT_TRUE(selected(u"OpMP3a"_s, 0));
    // Choosing a rate and the box is choosing 簡易設定.
    click(option(u"OpBps_a"_s, 3));
    // Clicking a rate selected 簡易設定, index 1.
    EXPECT_TRUE(selected(u"OpMP3a"_s, 1));
    click(u"CheckPsy_a"_s);
    ASSERT_TRUE(child<QCheckBox>(u"CheckPsy_a"_s)->isChecked());
    // Nothing is stored while the MP3 page is still shown.
    EXPECT_TRUE(settings().mp3OptionA.isEmpty());

    clickTab(u"SSTab1"_s, WmaPage);

    // Leaving the page stored A as "Easy -b 96 -nopsy" and wrote both lines, with B empty.
    EXPECT_EQ(settings().mp3OptionA, u"Easy -b 96 -nopsy"_s);
    EXPECT_EQ(home().read(u"MP3_Opt.DAT"_s), "\"Easy -b 96 -nopsy\"\r\n\"\"\r\n");
    settings().conversion.outputKind = OutputKind::Mp3A;
    settings().currentWaveName = u"0131_213005.WAV"_s;
    // The converter gets the options without the "Easy" word.
    EXPECT_TRUE(ConverterCommandString(settings()).contains(u"/opti -b 96 -nopsy/#opti"_s));
}

TEST_F(HdrSetTest, TypingAnOptionChoosesDetailedAndIsStoredCleanedWhenLeaving)
{
    // Option B starts as "Easy-b 112".
    home().write(u"MP3_Opt.DAT"_s, "\"\"\r\n\"Easy-b 112\"\r\n");
    open();
    clickTab(u"SSTab1"_s, Mp3Page);
    // Inner tab 1 is option B.
    clickTab(u"Tab_MP3"_s, 1);
    auto* text = child<QLineEdit>(u"TextUserOption_b"_s);
    // Clicking the text field selects 詳細設定 (index 2).
    QTest::mouseClick(text, Qt::LeftButton);
    EXPECT_TRUE(selected(u"OpMP3b"_s, 2));
    // Back to 簡易設定 by focusing a bit rate, then typing selects 詳細設定 again.
    option(u"OpBps_b"_s, 4)->setFocus(Qt::TabFocusReason);
    // Keyboard focus on a rate alone, without a click, switched back to 簡易設定.
    EXPECT_TRUE(selected(u"OpMP3b"_s, 1));
    // Typing selects 詳細設定 again. The spaces around the text are kept in the field until leaving.
    QTest::keyClicks(text, u"  -V 2 "_s);
    EXPECT_TRUE(selected(u"OpMP3b"_s, 2));

    leave();

    // On leaving, the option is stored trimmed, and the field is rewritten with the trimmed text.
    EXPECT_EQ(settings().mp3OptionB, u"-V 2"_s);
    EXPECT_EQ(text->text(), u"-V 2"_s);
    EXPECT_EQ(home().read(u"MP3_Opt.DAT"_s), "\"\"\r\n\"-V 2\"\r\n");
}

TEST_F(HdrSetTest, WmaChoicesAreStoredByTheirEncoderOnAnInnerPageChange)
{
    open();
    clickTab(u"SSTab1"_s, WmaPage);
    // Encoder 1 with preset 8 is stored as the preset's own option text.
    click(option(u"opt_WMA_Enc_a"_s, 1));
    click(option(u"WMA_Bps_a"_s, 8));
    clickTab(u"Tab_WMA"_s, 1);
    click(option(u"opt_WMA_Enc_b"_s, 2));
    // Option B is free text under encoder 2, with spaces around it.
    QTest::keyClicks(child<QLineEdit>(u"txt_WMA_0pt_b"_s), u" -a_setting 48_44_2 "_s);
    // Switching the inner WMA tab stores both options, trimmed, and both encoder choices.
    clickTab(u"Tab_WMA"_s, 0);

    EXPECT_EQ(settings().wmaOptionA, u"-a_setting 64_44_2"_s);
    EXPECT_EQ(settings().useWma9A, 1);
    EXPECT_EQ(settings().wmaOptionB, u"-a_setting 48_44_2"_s);
    EXPECT_EQ(settings().useWma9B, 2);
    EXPECT_EQ(home().read(u"WMA_Enc.DAT"_s), "1\r\n2\r\n");
    EXPECT_EQ(home().read(u"WMA8_Opt.DAT"_s), "\"-a_setting 64_44_2\"\r\n\"-a_setting 48_44_2\"\r\n");
}

TEST_F(HdrSetTest, TheBufferTakesOneDigitZeroBecomesOneAndEmptyStoresZero)
{
    open();
    clickTab(u"SSTab1"_s, WavePage);
    auto* buffer = child<QLineEdit>(u"txtNCT_BufferSize"_s);
    // With no Buffer.DAT, the field shows "1".
    ASSERT_EQ(buffer->text(), u"1"_s);
    QTest::mouseClick(buffer, Qt::LeftButton);
    QTest::keyClick(buffer, Qt::Key_End);
    // Backspace empties the field. A 0 typed into the empty field then becomes "1".
    QTest::keyClick(buffer, Qt::Key_Backspace);
    QTest::keyClick(buffer, Qt::Key_0);
    EXPECT_EQ(buffer->text(), u"1"_s);
    // The letter and the minus are ignored.
    QTest::keyClick(buffer, Qt::Key_A);
    QTest::keyClick(buffer, Qt::Key_Minus);
    EXPECT_EQ(buffer->text(), u"1"_s);
    // A second digit replaces the first, on either side of it.
    QTest::keyClick(buffer, Qt::Key_End);
    // The new digit replaces the old one, and the caret ends after it.
    QTest::keyClick(buffer, Qt::Key_7);
    EXPECT_EQ(buffer->text(), u"7"_s);
    EXPECT_EQ(buffer->cursorPosition(), 1);
    QTest::keyClick(buffer, Qt::Key_Home);
    QTest::keyClick(buffer, Qt::Key_4);
    EXPECT_EQ(buffer->text(), u"4"_s);
    // A 0 replacing the digit also becomes "1".
    QTest::keyClick(buffer, Qt::Key_Home);
    QTest::keyClick(buffer, Qt::Key_0);
    EXPECT_EQ(buffer->text(), u"1"_s);

    // Keypad digits are accepted too.
    QTest::keyClick(buffer, Qt::Key_8, Qt::KeypadModifier);
    EXPECT_EQ(buffer->text(), u"8"_s);
    clickTab(u"SSTab1"_s, ManualPage);
    // The page change stored 8 seconds as 8000 ms.
    EXPECT_EQ(settings().recordBufferMs, 8000);
    EXPECT_EQ(home().read(u"Buffer.DAT"_s), "8000\r\n");

    clickTab(u"SSTab1"_s, WavePage);
    QTest::mouseClick(buffer, Qt::LeftButton);
    QTest::keyClick(buffer, Qt::Key_End);
    // The field is left empty when leaving.
    QTest::keyClick(buffer, Qt::Key_Backspace);
    leave();
    // The empty field is stored as "0", yet both a fresh load and the settings in memory read it
    // as 1000 ms.
    EXPECT_EQ(home().read(u"Buffer.DAT"_s), "0\r\n");
    RecordingSettings nextStart;
    LoadRecordingOptionFiles(nextStart, started.folder);
    EXPECT_EQ(nextStart.recordBufferMs, 1000);
    EXPECT_EQ(settings().recordBufferMs, 1000);
}

TEST_F(HdrSetTest, AChangedRecordMethodIsStoredForTheNextStartOnly)
{
    open();
    clickTab(u"SSTab1"_s, WavePage);
    // The label says a changed method takes effect after a restart.
    EXPECT_EQ(child<QLabel>(u"Label3"_s)->text(), u"録音方法の変更は再起動後に有効となります。"_s);
    click(option(u"optRecOption"_s, 1));
    click(u"ckShowRecorderForm"_s);
    click(option(u"opt_Order"_s, 0));
    click(option(u"opt_Year"_s, 1));
    click(option(u"opt_Time"_s, 0));
    leave();

    // Recorder.DAT holds method 1, but the method in use stays 0. The other choices apply at once.
    EXPECT_EQ(home().read(u"Recorder.DAT"_s), "1\r\n");
    EXPECT_EQ(settings().recordMethod, 0);
    // The check box started unticked, so the click ticked it to 1.
    EXPECT_EQ(settings().showRecorderWindow, 1);
    EXPECT_EQ(settings().fileNameOrder, u"Clock"_s);
    EXPECT_EQ(settings().yearDigits, u"2"_s);
    EXPECT_EQ(settings().timeDigits, u"hhmm"_s);
    EXPECT_EQ(home().read(u"WaveName.DAT"_s), "\"Clock\"\r\n\"2\"\r\n\"hhmm\"\r\n");

    // Opened again before the restart, it shows the method on file.
    reopen();
    // Reopening shows the method on file while memory still holds 0.
    EXPECT_TRUE(selected(u"optRecOption"_s, 1));
    EXPECT_EQ(settings().recordMethod, 0);
}

TEST_F(HdrSetTest, TheTestRecordingChoicesAreRememberedForTheNextOpening)
{
    open();
    clickLine(u"ListMCI"_s, 5);
    clickLine(u"ListFormat"_s, 3);
    click(option(u"OptionFs44"_s, 2));
    click(u"chDemp"_s);
    leave();
    // ManuRec.DAT lines are: format row 5, kind row 3, OptionFs44 index 2, chDemp ticked, chNormal
    // unticked.
    EXPECT_EQ(home().read(u"ManuRec.DAT"_s), "5\r\n3\r\n2\r\n1\r\n0\r\n");

    reopen();
    EXPECT_EQ(child<QListWidget>(u"ListMCI"_s)->currentRow(), 5);
    EXPECT_EQ(child<QListWidget>(u"ListFormat"_s)->currentRow(), 3);
    EXPECT_TRUE(selected(u"OptionFs44"_s, 2));
    EXPECT_TRUE(child<QCheckBox>(u"chDemp"_s)->isChecked());
    EXPECT_FALSE(child<QCheckBox>(u"chNormal"_s)->isChecked());
}

TEST_F(HdrSetTest, AFolderThatIsNotThereShowsTheDataFolderAndAChosenFolderIsStored)
{
    const QString chosen = home().filePath(u"mp3 files"_s);
    ASSERT_TRUE(QDir().mkpath(chosen));
    // The wave folder does not exist, and the MP3 and WMA entries are empty.
    home().write(u"FilePath.DAT"_s, "\"/no/such/folder\"\r\n\"\"\r\n\"\"\r\n");
    open();
    // The missing path stays in settings, while the labels show the data folder in its place.
    EXPECT_EQ(settings().waveFolder, u"/no/such/folder"_s);
    EXPECT_EQ(child<QLabel>(u"Label_Wav"_s)->text(), home().path());
    EXPECT_EQ(child<QLabel>(u"Label_MP3"_s)->text(), home().path());

    clickTab(u"SSTab1"_s, FolderPage);
    clickTab(u"Tab_Folda"_s, 1);
    // Open the data folder's branch of the tree and go down to its only folder.
    auto* tree = child<QTreeView>(u"Dir_MP3"_s);
    // The tree's current index starts on the data folder.
    tree->setFocus();
    auto* model = static_cast<QFileSystemModel*>(tree->model());
    ASSERT_EQ(model->filePath(tree->currentIndex()), home().path());
    // Right expands the branch. QFileSystemModel lists folders asynchronously, hence the waits
    // below.
    QTest::keyClick(tree, Qt::Key_Right);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return model->index(chosen).isValid() && tree->isExpanded(tree->currentIndex()); }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->rowCount(tree->currentIndex()) == 1; }));
    // Down moves onto the only child folder, and the MP3 label follows the selection.
    QTest::keyClick(tree, Qt::Key_Down);
    EXPECT_EQ(child<QLabel>(u"Label_MP3"_s)->text(), chosen);

    // Switching the inner tab stores all three folders. The missing wave folder is replaced by the
    // data folder that was shown.
    clickTab(u"Tab_Folda"_s, 2);
    EXPECT_EQ(settings().waveFolder, home().path());
    EXPECT_EQ(settings().mp3Folder, chosen);
    EXPECT_EQ(settings().wmaFolder, home().path());
    // A fresh load from the files returns the chosen MP3 folder.
    RecordingSettings nextStart;
    LoadRecordingOptionFiles(nextStart, started.folder);
    EXPECT_EQ(nextStart.mp3Folder, chosen);
}

TEST_F(HdrSetTest, ATestRecordingStartsAndEndsLikeAScheduledOne)
{
    const QString wave = home().filePath(u"wave"_s);
    ASSERT_TRUE(QDir().mkpath(wave));
    // All three output folders point at the wave folder.
    home().write(u"FilePath.DAT"_s, u"\"%1\"\r\n\"%1\"\r\n\"%1\"\r\n"_s.arg(wave).toUtf8());
    open();
    // Format row 0 is 48000 Hz stereo 16 bit, which appears as "setFormat 48000 16 2". Kind row 1
    // shows in the launch as MP3a.
    clickLine(u"ListMCI"_s, 0);
    clickLine(u"ListFormat"_s, 1);
    click(option(u"OptionFs44"_s, 2));
    // chDemp stays unticked and chNormal is ticked; the launch arguments show them as emph0 and
    // gain1.
    click(u"chNormal"_s);

    click(u"CoRecStart"_s);

    // The file name comes from the fixed clock time.
    EXPECT_EQ(settings().currentWaveName, u"2024_0131_213005.WAV"_s);
    EXPECT_TRUE(m_audio.capturing());
    EXPECT_TRUE(m_audio.calls().contains(u"setFormat 48000 16 2"_s)) << m_audio.calls().join(u", "_s).toStdString();
    EXPECT_FALSE(child<QPushButton>(u"CoRecStart"_s)->isEnabled());
    EXPECT_TRUE(child<QPushButton>(u"CoRecEnd"_s)->isEnabled());

    click(u"CoRecEnd"_s);

    // Ending the recording clears the current name, saves into the wave folder and launches the
    // converter once.
    EXPECT_TRUE(settings().currentWaveName.isEmpty());
    EXPECT_TRUE(m_audio.calls().contains(u"save %1/2024_0131_213005.WAV"_s.arg(wave)))
        << m_audio.calls().join(u", "_s).toStdString();
    EXPECT_TRUE(QFile::exists(wave + u"/2024_0131_213005.WAV"_s));
    ASSERT_EQ(m_launcher.launches().size(), 1u);
    // The opti section is empty because no MP3 option is set.
    EXPECT_EQ(m_launcher.launches()[0].arguments,
              QStringList{u"/fs441/#fs44/emph0/#emph/gain1/#gain/wave2024_0131_213005.WAV/#wave/path%1/#path"
                          u"/formMP3a/#form/opti/#opti/comp%1/#comp"_s.arg(wave)});
    EXPECT_TRUE(child<QPushButton>(u"CoRecStart"_s)->isEnabled());
    EXPECT_FALSE(child<QPushButton>(u"CoRecEnd"_s)->isEnabled());
    // If this fails, the prompts that were shown are printed.
    EXPECT_TRUE(started.prompter.prompts().empty()) << shown().join(u'\n').toStdString();
}

TEST_F(HdrSetTest, ATestRecordingIsRefusedWhileAnotherRecordingRuns)
{
    open();
    ASSERT_TRUE(child<QPushButton>(u"CoRecStart"_s)->isEnabled());
    // A macro's start step records while the dialog is open.
    m_recorder.runInternalStep(201);
    // The running recording's name must survive the refused start.
    const QString running = settings().currentWaveName;
    ASSERT_FALSE(running.isEmpty());

    click(u"CoRecStart"_s);

    // The refusal is a warning prompt, and record was called only once, by the macro step.
    EXPECT_EQ(shown(), QStringList{u"注意！: 録音中のため録音開始は出来ません。"_s});
    EXPECT_EQ(started.prompter.prompts().front().icon, Prompter::Icon::Warning);
    EXPECT_EQ(settings().currentWaveName, running);
    EXPECT_EQ(m_audio.calls().count(u"record"_s), 1);
    // This ends the recording the macro step started.
    m_recorder.finishAtShutdown();
}

TEST_F(HdrSetTest, OpenedDuringARecordingItOffersToEndIt)
{
    // The option files are loaded without opening the dialog, so the recording can start before
    // the dialog is built.
    LoadRecordingOptionFiles(settings(), started.folder);
    m_recorder.runInternalStep(301);
    ASSERT_TRUE(settings().recording());
    reopen();
    // Opened during a recording, the dialog disables start and enables end.
    EXPECT_FALSE(child<QPushButton>(u"CoRecStart"_s)->isEnabled());
    EXPECT_TRUE(child<QPushButton>(u"CoRecEnd"_s)->isEnabled());

    click(u"CoRecEnd"_s);

    EXPECT_FALSE(settings().recording());
    EXPECT_FALSE(m_audio.capturing());
    // The kind the macro chose goes to the converter.
    ASSERT_EQ(m_launcher.launches().size(), 1u);
    // One converter launch follows, with the macro's kind.
    EXPECT_TRUE(m_launcher.launches()[0].arguments.join(u' ').contains(u"/formMP3a/#form"_s));
    EXPECT_TRUE(child<QPushButton>(u"CoRecStart"_s)->isEnabled());
    EXPECT_FALSE(child<QPushButton>(u"CoRecEnd"_s)->isEnabled());
}

TEST_F(HdrSetTest, AFailedStartIsShownAndLeavesNothingRecording)
{
    open();
    // The scripted audio recorder's "open" step fails with this message.
    m_audio.failStep(u"open"_s, u"no sound device"_s);

    click(u"CoRecStart"_s);

    const QStringList texts = shown();
    // Two prompts appear: first the device error, then the dialog's own warning.
    ASSERT_EQ(texts.size(), 2) << texts.join(u'\n').toStdString();
    EXPECT_TRUE(texts[0].endsWith(u"no sound device"_s));
    EXPECT_EQ(texts[1],
              u"注意！: ハードディスクの容量不足、または録音モジュールの起動失敗により録音開始は出来ません。"_s);
    // Nothing is left recording, and the buttons are back to their idle state.
    EXPECT_FALSE(settings().recording());
    EXPECT_FALSE(m_audio.capturing());
    EXPECT_TRUE(child<QPushButton>(u"CoRecStart"_s)->isEnabled());
    EXPECT_FALSE(child<QPushButton>(u"CoRecEnd"_s)->isEnabled());
}

TEST_F(HdrSetTest, OpenedFromTheSettingsMenuItWorksOnTheSessionsSettingsWithTheSchedulerPaused)
{
    ASSERT_TRUE(started.session.timersRunning());
    bool driven = false;
    // OpenRecorderSettings runs the dialog modally, so the driving code is queued to run inside
    // its loop. driven shows that the code ran.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<HDR_Set*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        driven = true;
        // The session's timers are paused while the dialog is open and run again after it closes.
        EXPECT_FALSE(started.session.timersRunning());
        auto* rate = dialog->findChild<QRadioButton*>(u"OpBps_a(0)"_s);
        auto* leave = dialog->findChild<QPushButton*>(u"CoEnd"_s);
        ASSERT_NE(rate, nullptr);
        ASSERT_NE(leave, nullptr);
        // The buttons are clicked directly here, without mouse events.
        rate->click();
        leave->click();
        EXPECT_FALSE(dialog->isVisible());
    });

    OpenRecorderSettings(started.session, m_recorder, started.prompter);

    EXPECT_TRUE(driven);
    EXPECT_TRUE(started.session.timersRunning());
    // Rate index 0 is 160 kbps. Leaving with "戻る" stored it as "Easy-b 160".
    EXPECT_EQ(settings().mp3OptionA, u"Easy-b 160"_s);
    EXPECT_EQ(home().read(u"MP3_Opt.DAT"_s), "\"Easy-b 160\"\r\n\"\"\r\n");
}

} // namespace
} // namespace quillan
