// The macro editor, driven from the keyboard and the mouse on a started session.
#include "tools/macro_edit.h"

#include "ui/started_session.h"

#include "core/sjis_codec.h"
#include "device/macro_files.h"
#include "device/macro_store.h"
#include "support/window_driving.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace quillan {
namespace {

// Title of every refusal prompt that the error tests expect, kept apart from the caution title
// used by the recording warnings.
const QString kSettingError = QStringLiteral("設定エラー");

// Rows of the input lists.
constexpr int kVictorTv1 = 0;
// ListHard rows: the tests expect row 0 to be stored as device 0, kRemote0 (row 44) as device 300
// and kRemote5 (row 49) as device 305.
constexpr int kVictorVtr1 = 17;
constexpr int kRemote0 = 44;
constexpr int kRemote5 = 49;
// ListSignal rows: row 0 is stored as signal 1 and kPowerOnOff (row 39) as signal 40, but
// kChannelHundreds (row 43) as 103, so a signal code is not a fixed offset from its row.
constexpr int kVolPlus = 27;
constexpr int kVolMinus = 28;
constexpr int kPlay = 34;
constexpr int kPowerOnOff = 39;
constexpr int kChannelHundreds = 43;

// Builds an expected step for comparisons; device and signal are narrowed to int16 to match the
// MacroStep fields, and an omitted comment stays empty.
MacroStep Step(int device, int signal, int interval, const QString& comment = {})
{
    return MacroStep{static_cast<std::int16_t>(device), static_cast<std::int16_t>(signal), interval, comment};
}

// Each test gets a fresh started session, and the dialog is built only in open(), so a test can
// seed macros in the session before the dialog reads them.
class MacroEditTest : public testing::Test
{
protected:
    // The three systems are named before any dialog exists, so the system lists show these names,
    // as in " 1  寝室".
    MacroEditTest()
    {
        rig.schedule().system(0).systemName = QStringLiteral("居間");
        rig.schedule().system(1).systemName = QStringLiteral("寝室");
        rig.schedule().system(2).systemName = QStringLiteral("書斎");
    }

    MacroTables& tables() { return rig.session.macros(); }
    // Returns a reference into the session's tables: writing it before open() seeds the dialog,
    // and reading it afterwards shows what the dialog stored. The kind defaults to the start
    // macro.
    Macro& macro(int system, MacroKind kind = MacroKind::Start) { return tables().macro(system, kind); }

    // unitInUse is passed to the dialog; with false the dialog starts on the Object(1) inputs. The
    // dialog is shown active so that key clicks reach a focused widget, and calling open() again
    // replaces the earlier dialog.
    MacroEdit& open(bool unitInUse = true)
    {
        dialog = std::make_unique<MacroEdit>(rig.session, rig.prompter, unitInUse);
        test::ShowActive(*dialog);
        return *dialog;
    }

    template <typename T> T* child(const QString& name) { return test::Child<T>(*dialog, name); }
    QListWidget* list(const char* name) { return child<QListWidget>(QString::fromLatin1(name)); }
    QLineEdit* interval() { return child<QLineEdit>(QStringLiteral("TextInterval")); }
    QPlainTextEdit* comment() { return child<QPlainTextEdit>(QStringLiteral("TextComment")); }
    QRadioButton* option(const char* name) { return child<QRadioButton>(QString::fromLatin1(name)); }

    // Keys go to whichever widget has focus, not to the dialog, so the dialog's letter keys are
    // tested from wherever focus sits. An ASSERT here ends only this helper, not the calling test.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, key, modifiers);
    }
    void type(const QString& text)
    {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClicks(focus, text);
    }

    // Clicks a row of a list as the user does.
    void pick(const char* name, int row)
    {
        QListWidget* target = list(name);
        ASSERT_NE(target, nullptr);
        ASSERT_LT(row, target->count());
        // ListHard has 64 rows, so a far row can lie outside the viewport; without the scroll its
        // rectangle would be off-screen and the click would miss.
        target->scrollToItem(target->item(row));
        const QRect place = target->visualItemRect(target->item(row));
        QTest::mouseClick(target->viewport(), Qt::LeftButton, Qt::NoModifier, place.center());
        // Confirms that the click selected the row, so a later failure is not blamed on the wrong
        // input.
        ASSERT_EQ(target->currentRow(), row) << name;
    }

    // The step interval as typed at the end of the field: the digits scroll in from the right.
    void typeInterval(const QString& digits)
    {
        // N moves focus to the interval field. Because the field keeps a fixed width, typing
        // "00249" over the default "01000" leaves exactly "00249", which the assert checks.
        press(Qt::Key_N);
        ASSERT_TRUE(interval()->hasFocus());
        QCoreApplication::processEvents(); // the caret goes to the end
        type(digits);
        ASSERT_EQ(interval()->text(), digits);
    }

    void insertAt(int row)
    {
        pick("ListMacro", row);
        press(Qt::Key_I);
    }

    // Ticks or clears the box by a click on its caption.
    void clickAutoComment()
    {
        auto* box = child<QCheckBox>(QStringLiteral("CheckAutoComment"));
        // Each call toggles the box, so two calls restore the original state.
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(box->height() / 2, box->height() / 2));
    }

    // Reads the rows as shown. An empty macro shows 3 numbered lines, one step shows 4, and a full
    // macro shows 100, so the list holds the steps plus three blank lines, up to 100.
    QStringList macroLines()
    {
        QStringList lines;
        QListWidget* steps = list("ListMacro");
        for (int row = 0; row < steps->count(); ++row) {
            lines.append(steps->item(row)->text());
        }
        return lines;
    }

    // A copy of what the scripted prompter recorded; tests assign a new ScriptedPrompter to start
    // counting again.
    std::vector<test::ScriptedPrompter::Prompt> prompts() const { return rig.prompter.prompts(); }

    // The session starts at a fixed time code, so every run starts the same.
    test::StartedSession rig{TimeCode{20240106213450}};
    std::unique_ptr<MacroEdit> dialog;
};

TEST_F(MacroEditTest, OpensOnTheStartMacroOfSystemZero)
{
    macro(0).description = QStringLiteral("一行目\r\n二行目");
    open();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("手順編集"));
    EXPECT_TRUE(option("MacroSelect(0)")->isChecked());
    EXPECT_EQ(list("ListSys")->currentRow(), 0);
    EXPECT_EQ(list("ListSys")->item(1)->text(), QStringLiteral(" 1  寝室"));
    EXPECT_EQ(list("ListSys")->count(), 3);
    EXPECT_EQ(list("ListCopiedSystem")->item(2)->text(), QStringLiteral(" 2  書斎"));
    // With no steps the list still offers three numbered empty lines to insert into.
    EXPECT_EQ(macroLines(), (QStringList{QStringLiteral(" 1 "), QStringLiteral(" 2 "), QStringLiteral(" 3 ")}));
    EXPECT_EQ(list("ListMacro")->currentRow(), 0);
    EXPECT_EQ(child<QPlainTextEdit>(QStringLiteral("TextMacroComment"))->toPlainText(),
              QStringLiteral("一行目\n二行目"));
    EXPECT_EQ(macro(0).description, QStringLiteral("一行目\r\n二行目")); // shown, not changed
    // The default 1000 ms is shown zero-padded to five digits, while the field accepts up to six
    // characters.
    EXPECT_EQ(interval()->text(), QStringLiteral("01000"));
    EXPECT_EQ(interval()->maxLength(), 6);
    EXPECT_TRUE(comment()->toPlainText().isEmpty());
    EXPECT_TRUE(child<QCheckBox>(QStringLiteral("CheckAutoComment"))->isChecked());
    EXPECT_TRUE(option("Object(0)")->isChecked());
    // These counts fix which entries the row constants above refer to.
    EXPECT_EQ(list("ListHard")->count(), 64);
    EXPECT_EQ(list("ListSignal")->count(), 44);
    EXPECT_EQ(list("ListMCI")->count(), 31);
    EXPECT_EQ(list("ListFormat")->count(), 9);
    for (const char* name : {"ListHard", "ListSignal", "ListMCI", "ListFormat", "ListCopiedSystem"}) {
        EXPECT_EQ(list(name)->currentRow(), 0) << name;
    }
    const QStringList captions = {QStringLiteral("挿入(I)"), QStringLiteral("クリップ(C)"),
                                  QStringLiteral("切り取り(P)"), QStringLiteral("削除(D)"), QStringLiteral("戻る(Q)")};
    // Object names of the buttons whose captions carry the letters I, C, P, D and Q that the tests
    // press as keys.
    const char* names[] = {"CoIns", "CoClip", "CoCripAndDel", "CoDel", "CoEnd"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(child<QPushButton>(QString::fromLatin1(names[i]))->text(), captions[i]);
    }
}

TEST_F(MacroEditTest, WithoutTheUnitInternalStepsAreChosen)
{
    open(false);
    EXPECT_TRUE(option("Object(1)")->isChecked());
}

TEST_F(MacroEditTest, AnEmptyMacroTakesItsFirstStepOnlyOnLineOne)
{
    open();
    pick("ListHard", kRemote0);
    for (const int row : {1, 2}) {
        insertAt(row);
        ASSERT_EQ(prompts().size(), 1u) << row;
        EXPECT_EQ(prompts().back().title, kSettingError);
        EXPECT_EQ(prompts().back().text, QStringLiteral("ここには挿入できません！"));
        EXPECT_EQ(macro(0).length(), 0);
        // Resets the record so that each loop pass expects exactly one prompt.
        rig.prompter = test::ScriptedPrompter();
    }

    pick("ListHard", kVictorTv1);
    pick("ListSignal", kPowerOnOff);
    insertAt(0);
    EXPECT_TRUE(prompts().empty());
    // With auto comment on, the stored comment is the device caption and the signal caption joined
    // by two spaces.
    EXPECT_EQ(macro(0).steps[0], Step(0, 40, 1000, QStringLiteral("ビクターTV1 (Preset)  POWER(ON/OFF)")));
    EXPECT_EQ(macro(0).length(), 1);
    EXPECT_EQ(macroLines().size(), 4);
    // A shown line is the line number, device, signal, interval and comment.
    EXPECT_EQ(macroLines()[0],
              QStringLiteral(" 1 ビクターTV1 (Preset) POWER(ON/OFF)  1000 ビクターTV1 (Preset)  POWER(ON/OFF)"));
    EXPECT_EQ(list("ListMacro")->currentRow(), 1); // ready for the next step
    // The end macro and the other systems are untouched.
    EXPECT_EQ(macro(0, MacroKind::End).length(), 0);
    EXPECT_EQ(macro(1).length(), 0);
}

TEST_F(MacroEditTest, IntervalOutside250To65000IsRefused)
{
    open();
    pick("ListHard", kRemote0);
    // Both bounds are inclusive: 249 and 65001 are refused, 250 and 65000 are accepted.
    const std::pair<const char*, bool> kCases[] = {
        {"00249", false}, {"65001", false}, {"00250", true}, {"65000", true}};
    int steps = 0;
    // Each accepted case inserts at row 0 and pushes earlier steps down, so steps[0] holds the
    // latest interval and the length counts the accepted cases, ending at 2.
    for (const auto& [typed, accepted] : kCases) {
        rig.prompter = test::ScriptedPrompter();
        typeInterval(QString::fromLatin1(typed));
        pick("ListMacro", 0);
        press(Qt::Key_I);
        if (accepted) {
            ++steps;
            EXPECT_TRUE(prompts().empty()) << typed;
            EXPECT_EQ(macro(0).steps[0].intervalMs, QString::fromLatin1(typed).toInt()) << typed;
        } else {
            ASSERT_EQ(prompts().size(), 1u) << typed;
            EXPECT_EQ(prompts()[0].title, kSettingError);
            EXPECT_EQ(prompts()[0].text, QStringLiteral("次信号間隔は250mS～65000mS(0.25秒～65秒)です！"));
            // After the refusal, focus returns to the interval field so the value can be
            // corrected.
            EXPECT_TRUE(interval()->hasFocus()) << typed;
        }
        EXPECT_EQ(macro(0).length(), steps) << typed;
    }
}

TEST_F(MacroEditTest, AFullMacroRefusesUntilAStepIsDeleted)
{
    // Every slot is filled, and the interval 1000 + slot marks each one: slot 50 holds 1050.
    for (int slot = 0; slot < kMacroStepCount; ++slot) {
        macro(0).steps[static_cast<std::size_t>(slot)] = Step(300, 1 + slot % 40, 1000 + slot);
    }
    open();
    EXPECT_EQ(macroLines().size(), 100);
    // The hundredth line number is shown with two digits, as "00".
    EXPECT_EQ(macroLines()[99].left(3), QStringLiteral("00 "));
    pick("ListHard", kRemote0);
    insertAt(50);
    ASSERT_EQ(prompts().size(), 1u);
    EXPECT_EQ(prompts()[0].title, kSettingError);
    EXPECT_EQ(prompts()[0].text, QStringLiteral("手順が満杯です！"));
    // The refused insert left slot 50 as it was.
    EXPECT_EQ(macro(0).steps[50].intervalMs, 1050);

    pick("ListMacro", 10);
    press(Qt::Key_D);
    EXPECT_EQ(macro(0).length(), 99);
    // Deleting row 10 moves the later steps up, so the step that held 1011 is now at index 10.
    EXPECT_EQ(macro(0).steps[10].intervalMs, 1011);
    EXPECT_EQ(list("ListMacro")->currentRow(), 10);
    // 99 steps plus three blank lines would be 102, so the list stays capped at 100.
    EXPECT_EQ(macroLines().size(), 100);
    EXPECT_EQ(macroLines()[99], QStringLiteral("00 "));

    insertAt(50);
    // No new prompt is raised.
    EXPECT_EQ(prompts().size(), 1u);
    EXPECT_EQ(macro(0).length(), 100);
    // The old 1051 step had moved up to index 50; the insert puts the new device-300 step there
    // and pushes 1051 back to index 51.
    EXPECT_EQ(macro(0).steps[50].device, 300);
    EXPECT_EQ(macro(0).steps[51].intervalMs, 1051);
}

TEST_F(MacroEditTest, PresetsRefuseSignalsTheyLackAndLearnedRemotesTakeAll)
{
    open();
    struct Case
    {
        int device;
        int signal;
        bool accepted;
    };
    // Preset devices refuse signals they lack, here the two volume keys and PLAY, while a learned
    // remote takes even the hundreds-digit channel signal.
    const Case kCases[] = {{kVictorVtr1, kVolPlus, false},
                           {kVictorVtr1, kVolMinus, false},
                           {kVictorTv1, kPlay, false},
                           {kRemote5, kChannelHundreds, true}};
    for (const Case& c : kCases) {
        rig.prompter = test::ScriptedPrompter();
        pick("ListHard", c.device);
        pick("ListSignal", c.signal);
        insertAt(0);
        if (c.accepted) {
            EXPECT_TRUE(prompts().empty());
            // Row 49 and row 43 are stored as device 305 and signal 103.
            EXPECT_EQ(macro(0).steps[0], Step(305, 103, 1000, QStringLiteral("学習リモコン５  Ch ３桁目")));
        } else {
            ASSERT_EQ(prompts().size(), 1u) << c.device << " " << c.signal;
            EXPECT_EQ(prompts()[0].title, kSettingError);
            EXPECT_EQ(prompts()[0].text, QStringLiteral("この装置と信号の組み合わせは指定できません！"));
            // After a refused pair, focus goes back to the device list.
            EXPECT_TRUE(list("ListHard")->hasFocus());
            EXPECT_EQ(macro(0).length(), 0);
        }
    }
}

TEST_F(MacroEditTest, RecordingEndWithTheTemporaryFileWarnsAndStillInserts)
{
    // recordMethod 0 is the setting that brings up the warning below when REC END is inserted.
    rig.session.recordingSettings().recordMethod = 0;
    open();
    // Choosing an MCI entry switches the inputs to Object(1), as the next check shows.
    pick("ListMCI", 0); // REC END
    EXPECT_TRUE(option("Object(1)")->isChecked());
    insertAt(0);
    ASSERT_EQ(prompts().size(), 1u);
    EXPECT_EQ(prompts()[0].title, QStringLiteral("注意"));
    EXPECT_EQ(prompts()[0].text,
              QStringLiteral("録音の方式に「一時ファイルを作成する」を選択しています。\r"
                             "この方式は録音終了処理に膨大な時間が掛かります。\r"
                             "処理の間パソコンは止まったような状態になり、マクロ処理も先に進みません。\r"
                             "録音終了はマクロの先頭か最後尾が無難です。\r"
                             "設定後、動作確認をしてマクロの動作を確認して下さい。\r"
                             "一時ファイルを作成しない録音方式も選択できます。"));
    // The warning does not stop the insert: REC END is stored as device 1000, signal 200.
    EXPECT_EQ(macro(0).steps[0], Step(1000, 200, 1000, QStringLiteral("ＨＤＤレコーダー  REC END")));
    // No button is left disabled after the warning is dismissed.
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        EXPECT_TRUE(button->isEnabled()) << button->objectName().toStdString();
    }
}

TEST_F(MacroEditTest, OtherRecordingStepsWarnOnlyWhereTheyMatter)
{
    rig.session.recordingSettings().recordMethod = 1;
    open();
    pick("ListMCI", 0); // REC END with the outside recorder: no warning
    insertAt(0);
    EXPECT_TRUE(prompts().empty());
    // MCI row 18 with format row 2 is stored as signal 426.
    pick("ListMCI", 18);
    pick("ListFormat", 2);
    insertAt(0);
    EXPECT_TRUE(prompts().empty());
    pick("ListMCI", 29); // de-emphasis
    insertAt(0);
    // Of the three inserts, only the third, de-emphasis, warns.
    ASSERT_EQ(prompts().size(), 1u);
    EXPECT_EQ(prompts()[0].title, QStringLiteral("注意"));
    EXPECT_EQ(
        prompts()[0].text,
        QStringLiteral("録音したWAVEファイルの変換指定は録音開始の前でなければ無効になりますので留意してください。"));
    // Every insert went to row 0, so the order is reversed: the last insert (10010) comes first
    // and REC END (200) comes last.
    EXPECT_EQ(macro(0).length(), 3);
    EXPECT_EQ(macro(0).steps[0].signal, 10010);
    EXPECT_EQ(macro(0).steps[1].signal, 426);
    EXPECT_EQ(macro(0).steps[2].signal, 200);
}

TEST_F(MacroEditTest, WithoutAutoCommentTheTypedCommentIsStored)
{
    open();
    // Auto comment is cleared, so the typed comment is stored instead of a generated one.
    clickAutoComment();
    ASSERT_FALSE(child<QCheckBox>(QStringLiteral("CheckAutoComment"))->isChecked());
    press(Qt::Key_K);
    ASSERT_TRUE(comment()->hasFocus());
    // The stored text shows the quotes turned into full-width quotes and the Return stored as CR
    // LF.
    type(QStringLiteral("say \"IQ\""));
    press(Qt::Key_Return);
    type(QStringLiteral("DL"));
    // Inside the comment box L is typed as "l" and does not move focus, hence the final "DLl".
    press(Qt::Key_L);
    EXPECT_TRUE(comment()->hasFocus()); // letters are typed here
    pick("ListHard", kRemote0);
    insertAt(0);
    EXPECT_EQ(macro(0).steps[0].comment, QStringLiteral("say ＂IQ＂\r\nDLl"));

    // A step comment holds at most 100 characters.
    press(Qt::Key_K);
    type(QString(100, u'x'));
    EXPECT_EQ(comment()->toPlainText().size(), 100);
}

TEST_F(MacroEditTest, ClipTakesAStepBackIntoTheInputs)
{
    // Device 1000 with signal 426 maps back to MCI row 18 and format row 2, the reverse of the
    // insert in the recording test.
    macro(0).steps[0] = Step(1000, 426, 3000, QStringLiteral("録音開始"));
    macro(0).steps[1] = Step(305, 103, 250, QStringLiteral("百の位"));
    open();
    pick("ListMacro", 0);
    press(Qt::Key_C);
    EXPECT_TRUE(prompts().empty());
    EXPECT_TRUE(option("Object(1)")->isChecked());
    EXPECT_EQ(list("ListMCI")->currentRow(), 18);
    EXPECT_EQ(list("ListMCI")->currentItem()->text(), QStringLiteral(" 8000Hz Stereo  8bit"));
    EXPECT_EQ(list("ListFormat")->currentRow(), 2);
    EXPECT_EQ(list("ListFormat")->currentItem()->text(), QStringLiteral("WAVE+MP3a"));
    // 3000 ms is shown zero-padded as "03000".
    EXPECT_EQ(interval()->text(), QStringLiteral("03000"));
    EXPECT_EQ(comment()->toPlainText(), QStringLiteral("録音開始"));
    EXPECT_TRUE(list("ListMCI")->hasFocus());

    // Device 305, signal 103 maps back to ListHard row 49 and ListSignal row 43, and the inputs
    // switch back to Object(0).
    pick("ListMacro", 1);
    press(Qt::Key_C);
    EXPECT_TRUE(option("Object(0)")->isChecked());
    EXPECT_EQ(list("ListHard")->currentRow(), kRemote5);
    EXPECT_EQ(list("ListSignal")->currentRow(), kChannelHundreds);
    EXPECT_EQ(interval()->text(), QStringLiteral("00250"));
    EXPECT_TRUE(list("ListHard")->hasFocus());
    EXPECT_EQ(macro(0).length(), 2); // a clip changes no step

    // Row 2 is beyond the two steps, so the clip is refused with a prompt.
    pick("ListMacro", 2);
    press(Qt::Key_C);
    ASSERT_EQ(prompts().size(), 1u);
    EXPECT_EQ(prompts()[0].title, kSettingError);
    EXPECT_EQ(prompts()[0].text, QStringLiteral("この項目はクリップできません！"));
}

TEST_F(MacroEditTest, CutClipsAndDeletes)
{
    macro(0).steps[0] = Step(0, 40, 2000, QStringLiteral("電源"));
    macro(0).steps[1] = Step(305, 1, 500, QStringLiteral("一"));
    open();
    pick("ListMacro", 0);
    // P removes the step, moves the next one up and loads the removed step into the inputs, as a
    // clip does.
    press(Qt::Key_P);
    EXPECT_EQ(macro(0).length(), 1);
    EXPECT_EQ(macro(0).steps[0].comment, QStringLiteral("一"));
    EXPECT_EQ(interval()->text(), QStringLiteral("02000"));
    EXPECT_EQ(list("ListHard")->currentRow(), kVictorTv1);
    EXPECT_EQ(list("ListSignal")->currentRow(), kPowerOnOff);
    // One step left gives four shown lines.
    EXPECT_EQ(macroLines().size(), 4);

    // Pasted back at line 2 with its own comment.
    clickAutoComment();
    insertAt(1);
    EXPECT_EQ(macro(0).steps[1], Step(0, 40, 2000, QStringLiteral("電源")));
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        EXPECT_TRUE(button->isEnabled()) << button->objectName().toStdString();
    }
}

TEST_F(MacroEditTest, DeleteOnAnEmptyLineDoesNothing)
{
    macro(0).steps[0] = Step(300, 1, 500);
    const Macro before = macro(0);
    open();
    // Row 2 is past the only step. Nothing changes, not even the description, and no prompt is
    // raised.
    pick("ListMacro", 2);
    press(Qt::Key_D);
    EXPECT_EQ(macro(0), before);
    EXPECT_TRUE(prompts().empty());
}

TEST_F(MacroEditTest, SystemAndMacroChoiceShowTheirOwnSteps)
{
    macro(1, MacroKind::End).steps[0] = Step(300, 33, 500, QStringLiteral("切"));
    macro(1, MacroKind::End).description = QStringLiteral("寝室の終了");
    open();
    // A digit key picks the system of that number, from the keypad or from the main row.
    press(Qt::Key_2, Qt::KeypadModifier); // the system of that digit
    EXPECT_EQ(list("ListSys")->currentRow(), 2);
    press(Qt::Key_1);
    EXPECT_EQ(list("ListSys")->currentRow(), 1);
    // System 1's start macro is empty, so it shows three lines.
    EXPECT_EQ(macroLines().size(), 3);
    // Choosing the end macro shows that macro's own step and description.
    QTest::mouseClick(option("MacroSelect(1)"), Qt::LeftButton);
    EXPECT_EQ(macroLines().size(), 4);
    EXPECT_TRUE(macroLines()[0].endsWith(QStringLiteral("切")));
    EXPECT_EQ(child<QPlainTextEdit>(QStringLiteral("TextMacroComment"))->toPlainText(), QStringLiteral("寝室の終了"));

    // The description is stored as it is typed.
    press(Qt::Key_A);
    type(QStringLiteral(" \"Q\""));
    // The description is written to the session at once, while the dialog is still open, with
    // ASCII quotes stored as full-width quotes.
    EXPECT_EQ(macro(1, MacroKind::End).description, QStringLiteral("寝室の終了 ＂Q＂"));
    EXPECT_TRUE(dialog->isVisible());
    // Only the macro on display takes the edit.
    EXPECT_TRUE(macro(1, MacroKind::Start).description.isEmpty());
}

TEST_F(MacroEditTest, CopyAsksFirstAndNoChangesNothing)
{
    macro(0).steps[0] = Step(300, 1, 500);
    macro(0).description = QStringLiteral("居間の開始");
    macro(0, MacroKind::End).steps[0] = Step(300, 33, 700);
    macro(2).steps[0] = Step(0, 40, 1000);
    const Macro targetStart = macro(2);
    const Macro targetEnd = macro(2, MacroKind::End);
    open();
    pick("ListCopiedSystem", 2);

    // The first question is answered No.
    rig.prompter.queueAnswer(false);
    QTest::mouseClick(child<QPushButton>(QStringLiteral("CoSystemCopy")), Qt::LeftButton);
    ASSERT_EQ(prompts().size(), 1u);
    EXPECT_TRUE(prompts()[0].question);
    EXPECT_EQ(prompts()[0].title, QStringLiteral("注意！"));
    // The question names the source system (the one selected in ListSys) and the target, separated
    // by CR.
    EXPECT_EQ(prompts()[0].text, QStringLiteral("居間\rのマクロ内容を\r書斎\rに複写しますか？"));
    // A No leaves both macros of the target system unchanged.
    EXPECT_EQ(macro(2), targetStart);
    EXPECT_EQ(macro(2, MacroKind::End), targetEnd);

    rig.prompter.queueAnswer(true);
    QTest::mouseClick(child<QPushButton>(QStringLiteral("CoSystemCopy")), Qt::LeftButton);
    EXPECT_EQ(prompts().size(), 2u);
    // A Yes copies both the start and the end macro, descriptions included.
    EXPECT_EQ(macro(2), macro(0));
    EXPECT_EQ(macro(2, MacroKind::End), macro(0, MacroKind::End));
    EXPECT_EQ(macro(2).description, QStringLiteral("居間の開始"));
}

TEST_F(MacroEditTest, ReturnSavesEveryMacroFile)
{
    open();
    pick("ListHard", kRemote0);
    insertAt(0);
    // Nothing is written before the dialog is closed with Q.
    ASSERT_FALSE(rig.home.exists(QStringLiteral("Macro0S.DAT")));
    press(Qt::Key_Q);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_FALSE(dialog->isVisible());
    const QByteArray saved = rig.home.read(QStringLiteral("Macro0S.DAT"));
    // The file is Shift-JIS: a quoted description line, then one line per step as device, signal,
    // interval and quoted comment, followed here by a line of zeros.
    EXPECT_TRUE(saved.startsWith(EncodeSjis(u"\"\"\r\n300,1,1000,\"学習リモコン０  Ch 1\"\r\n0,0,0,\"\"\r\n")));
    // End macro files are written for all three systems, although none of them was edited.
    for (int system = 0; system <= 2; ++system) {
        EXPECT_TRUE(rig.home.exists(MacroFileName(system, MacroKind::End))) << system;
    }
}

TEST_F(MacroEditTest, LettersMoveTheFocusAndFramesPassClicksOn)
{
    open();
    const std::pair<Qt::Key, const char*> kKeys[] = {
        {Qt::Key_H, "ListHard"},     {Qt::Key_S, "ListSignal"},  {Qt::Key_M, "ListSys"},
        {Qt::Key_N, "TextInterval"}, {Qt::Key_K, "TextComment"}, {Qt::Key_A, "TextMacroComment"},
    };
    for (const auto& [key, name] : kKeys) {
        // Focus starts from a list, because in a text box a letter would be typed instead.
        list("ListFormat")->setFocus(); // from a control where letters are keys
        press(key);
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QString::fromLatin1(name)) << name;
    }
    // In a comment box a letter is typed; outside it L reaches the step list.
    press(Qt::Key_L);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("TextMacroComment"));
    EXPECT_EQ(macro(0).description, QStringLiteral("l"));
    list("ListFormat")->setFocus();
    press(Qt::Key_L);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("ListMacro"));
    // In the interval field a letter is a key too: I inserts.
    pick("ListHard", kRemote0);
    press(Qt::Key_N);
    press(Qt::Key_I);
    EXPECT_EQ(macro(0).length(), 1);

    // Clicks on frames and labels move focus to the field they belong to.
    const std::pair<const char*, const char*> kClicks[] = {
        {"Frame1", "TextInterval"}, {"LabelTime", "TextInterval"},  {"Frame2", "TextComment"},
        {"Label1", "ListMacro"},    {"Label2", "TextMacroComment"}, {"Frame5", "ListMacro"},
        {"Frame3", "ListMacro"},
    };
    for (const auto& [trigger, field] : kClicks) {
        QWidget* widget = child<QWidget>(QString::fromLatin1(trigger));
        ASSERT_NE(widget, nullptr);
        // The point (3, 3) falls inside even a small frame or label.
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QString::fromLatin1(field)) << trigger;
    }
}

TEST_F(MacroEditTest, TenIdleMinutesCloseWithoutSaving)
{
    open();
    pick("ListHard", kRemote0);
    insertAt(0);
    auto* timeOver = child<QTimer>(QStringLiteral("TiTimeOver"));
    ASSERT_NE(timeOver, nullptr);
    // The timer fires once a minute; the dialog closes on the tenth tick.
    EXPECT_EQ(timeOver->interval(), 60000);
    for (int tick = 1; tick < 10; ++tick) {
        // The timeout signal is fired directly, so the test does not wait a minute per tick.
        QMetaObject::invokeMethod(timeOver, "timeout");
        ASSERT_TRUE(dialog->isVisible()) << tick;
    }
    QMetaObject::invokeMethod(timeOver, "timeout");
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    // A close from the timer writes no file.
    EXPECT_FALSE(rig.home.exists(QStringLiteral("Macro0S.DAT")));
    EXPECT_EQ(macro(0).length(), 1); // the edit stays in memory
}

} // namespace
} // namespace quillan
