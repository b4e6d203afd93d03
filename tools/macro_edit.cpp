/*
 * Builds and runs the macro editor window. The constructor lays out the system and macro column,
 * the step list, the choice lists, the interval and comment inputs and the button column, then
 * fillLists loads them; checking the start option in fillLists draws system 0's start macro.
 * selectedMacro reads the system list and the start/end option on every call, so each edit goes to
 * the macro on screen. drawMacro and redrawFrom rebuild the step list from the tables, and insert,
 * clip, cut and remove change a macro through the device-layer helpers and redraw only from the
 * touched line down. end saves the tables through SaveMacros and closes the dialog.
 */
#include "macro_edit.h"

#include "core/data_folder.h"
#include "core/prompter.h"
#include "device/macro_editing.h"
#include "device/macro_files.h"
#include "device/macro_step_lines.h"
#include "device/macro_store.h"
#include "device/signal_catalogue.h"
#include "device/step_choice.h"
#include "scheduler/list_lines.h"
#include "session/session.h"
#include "ui/comment_field.h"
#include "ui/digit_field.h"
#include "ui/list_font.h"
#include "ui/list_selection.h"
#include "ui/system_list_keys.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTextCursor>
#include <QVBoxLayout>

#include <functional>

namespace quillan {
namespace {

// Width of the interval field and of its zero padding: 1000 is shown as "01000".
constexpr int kIntervalDigits = 5;
// Character limit handed to the macro description's CommentField; kStepCommentLength does the same
// for a step comment.
constexpr int kDescriptionLength = 500;
constexpr int kStepCommentLength = 100;
constexpr int kStartInterval = 1000;
// Index of the last step line; insert leaves the selection there instead of moving it one row past
// the end.
constexpr int kLastSlot = kMacroStepCount - 1;

const QString kSettingError = QStringLiteral("設定エラー");
const QString kCaution = QStringLiteral("注意");

// The step list's column heads, in the list's font.
const QString kStepHeader =
    QStringLiteral("No 装置　　　　　　　　 信号　　　　 間隔mS コメント                              (L)");

// Shown by insert when CautionFor reports a slow recording end; the lines are joined with carriage
// returns, as copyToSystem's question is.
QString SlowRecordingEndWarning()
{
    return QStringList{QStringLiteral("録音の方式に「一時ファイルを作成する」を選択しています。"),
                       QStringLiteral("この方式は録音終了処理に膨大な時間が掛かります。"),
                       QStringLiteral("処理の間パソコンは止まったような状態になり、マクロ処理も先に進みません。"),
                       QStringLiteral("録音終了はマクロの先頭か最後尾が無難です。"),
                       QStringLiteral("設定後、動作確認をしてマクロの動作を確認して下さい。"),
                       QStringLiteral("一時ファイルを作成しない録音方式も選択できます。")}
        .join(u'\r');
}

// Every list gets the list font, so SizeList's measures and the step list's column header use the
// same metrics.
QListWidget* MakeList(const char* name, QWidget* parent)
{
    auto* list = new QListWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setFont(ListFont());
    return list;
}

// Fits the list to `columns` half-width columns of its font and `rows` lines.
void SizeList(QListWidget& list, int columns, int rows)
{
    const QFontMetrics metrics(list.font());
    // The width is the advance of `columns` zeros plus both frame edges plus a fixed 24 pixels: 26
    // zeros of 8 pixels with a 1-pixel frame give 208 + 2 + 24 = 234.
    list.setMinimumWidth(metrics.horizontalAdvance(QString(columns, u'0')) + 2 * list.frameWidth() + 24);
    list.setMinimumHeight(metrics.height() * rows + 2 * list.frameWidth());
}

QGroupBox* MakeFrame(const char* name, const QString& title, QWidget* parent)
{
    auto* frame = new QGroupBox(title, parent);
    frame->setObjectName(QString::fromLatin1(name));
    return frame;
}

// Object names come out as "MacroSelect(0)", "Object(1)" and so on; the id is what checkedId
// returns to selectedMacro and currentChoice.
QRadioButton* AddOption(QButtonGroup& group, int id, const char* name, const QString& caption, QWidget* parent)
{
    auto* option = new QRadioButton(caption, parent);
    option->setObjectName(QStringLiteral("%1(%2)").arg(QString::fromLatin1(name)).arg(id));
    group.addButton(option, id);
    return option;
}

// clip hands back optional entries; an empty one or one outside the list's rows leaves the current
// row as it was.
void SelectIfListed(QListWidget& list, std::optional<int> entry)
{
    if (entry && *entry >= 0 && *entry < list.count()) {
        list.setCurrentRow(*entry);
    }
}

} // namespace

// buildControls must come before fillLists, which fills and selects in the widgets it creates.
MacroEdit::MacroEdit(Session& session, Prompter& prompter, bool unitInUse, QWidget* parent)
    : DialogBase(Inactivity::AfterTenMinutes, parent), m_session(session), m_tables(session.macros()),
      m_prompter(prompter)
{
    setObjectName(QStringLiteral("MacroEdit"));
    setWindowTitle(QStringLiteral("手順編集"));
    buildControls();
    fillLists(unitInUse);
    m_listMacro->setFocus();
}

void MacroEdit::buildControls()
{
    auto* top = new QHBoxLayout;
    top->addWidget(buildMacroColumn());
    top->addWidget(buildStepFrame(), 1);

    auto* inputs = new QVBoxLayout;
    inputs->addWidget(buildIntervalFrame());
    inputs->addWidget(buildCommentFrame(), 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(buildChoiceFrame(), 1);
    bottom->addLayout(inputs);
    bottom->addLayout(buildButtons());

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(bottom);
}

QWidget* MacroEdit::buildMacroColumn()
{
    // The macro column: start/end options, the system list, the macro description, and the copy
    // button with the target system list.
    QGroupBox* frame = MakeFrame("Frame3", QStringLiteral("マクロ選択(M/A)"), this);
    m_macroSelect = new QButtonGroup(this);
    auto* options = new QHBoxLayout;
    options->addWidget(AddOption(*m_macroSelect, 0, "MacroSelect", QStringLiteral("開始"), frame));
    options->addWidget(AddOption(*m_macroSelect, 1, "MacroSelect", QStringLiteral("終了"), frame));
    options->addStretch();

    m_listSys = MakeList("ListSys", frame);
    SizeList(*m_listSys, 26, 8);
    auto* label2 = new QLabel(QStringLiteral("説明"), frame);
    label2->setObjectName(QStringLiteral("Label2"));
    label2->setAttribute(Qt::WA_NoMousePropagation);
    m_textMacroComment = new CommentField(frame, kDescriptionLength);
    m_textMacroComment->setObjectName(QStringLiteral("TextMacroComment"));
    m_textMacroComment->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_textMacroComment->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    auto* coSystemCopy = new QPushButton(QStringLiteral("⇒"), frame);
    coSystemCopy->setObjectName(QStringLiteral("CoSystemCopy"));
    m_listCopiedSystem = MakeList("ListCopiedSystem", frame);
    SizeList(*m_listCopiedSystem, 22, 4);
    auto* copy = new QHBoxLayout;
    copy->addWidget(coSystemCopy, 0, Qt::AlignTop);
    copy->addWidget(m_listCopiedSystem, 1);

    auto* layout = new QVBoxLayout(frame);
    layout->addLayout(options);
    layout->addWidget(m_listSys, 1);
    layout->addWidget(label2);
    layout->addWidget(m_textMacroComment);
    layout->addLayout(copy);

    focusOnClick(label2, m_textMacroComment);
    // idToggled fires for the option being unchecked as well as the one being checked; only the
    // checked one redraws, so a switch draws the macro once.
    connect(m_macroSelect, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (checked) {
            drawMacro();
        }
    });
    connect(m_listSys, &QListWidget::currentRowChanged, this, &MacroEdit::drawMacro);
    // Each change to the description is written straight into whichever macro selectedMacro
    // returns at that moment.
    connect(m_textMacroComment, &QPlainTextEdit::textChanged, this,
            [this] { selectedMacro().description = m_textMacroComment->storedText(); });
    connect(coSystemCopy, &QPushButton::clicked, this, &MacroEdit::copyToSystem);
    return frame;
}

QWidget* MacroEdit::buildStepFrame()
{
    QGroupBox* frame = MakeFrame("Frame5", QString(), this);
    auto* label1 = new QLabel(kStepHeader, frame);
    label1->setObjectName(QStringLiteral("Label1"));
    label1->setFont(ListFont());
    label1->setAttribute(Qt::WA_NoMousePropagation);
    m_listMacro = MakeList("ListMacro", frame);
    // The width in columns is the header's advance divided by one zero's advance, so the step list
    // is as wide as the header line above it; 16 rows.
    SizeList(*m_listMacro,
             QFontMetrics(label1->font()).horizontalAdvance(kStepHeader) /
                 QFontMetrics(label1->font()).horizontalAdvance(QStringLiteral("0")),
             16);
    auto* layout = new QVBoxLayout(frame);
    layout->addWidget(label1);
    layout->addWidget(m_listMacro, 1);
    focusOnClick(frame, m_listMacro);
    focusOnClick(label1, m_listMacro);
    // The column frame was made before the step list existed.
    focusOnClick(findChild<QGroupBox*>(QStringLiteral("Frame3")), m_listMacro);
    return frame;
}

QWidget* MacroEdit::buildChoiceFrame()
{
    QGroupBox* frame = MakeFrame("Frame4", QStringLiteral("信号選択(H/S)"), this);
    m_object = new QButtonGroup(this);
    auto* options = new QHBoxLayout;
    options->addWidget(AddOption(*m_object, 0, "Object", QStringLiteral("外部制御(H/S)"), frame));
    options->addWidget(AddOption(*m_object, 1, "Object", QStringLiteral("内部制御(R)"), frame));
    options->addStretch();

    m_listHard = MakeList("ListHard", frame);
    SizeList(*m_listHard, 24, 10);
    m_listSignal = MakeList("ListSignal", frame);
    SizeList(*m_listSignal, 22, 10);
    m_listMci = MakeList("ListMCI", frame);
    SizeList(*m_listMci, 22, 10);
    m_listFormat = MakeList("ListFormat", frame);
    SizeList(*m_listFormat, 11, 10);
    auto* lists = new QHBoxLayout;
    lists->addWidget(m_listHard);
    lists->addWidget(m_listSignal);
    lists->addWidget(m_listMci);
    lists->addWidget(m_listFormat);

    auto* layout = new QVBoxLayout(frame);
    layout->addLayout(options);
    layout->addLayout(lists, 1);

    // Picking from a list means the kind of step that list makes.
    for (QListWidget* list : {m_listHard, m_listSignal}) {
        // Pressing an item in the device or signal list checks option 0 (external), and one in the
        // internal-control or output-kind list checks option 1, so currentChoice follows the list
        // last used.
        connect(list, &QListWidget::itemPressed, this, [this] { m_object->button(0)->setChecked(true); });
    }
    for (QListWidget* list : {m_listMci, m_listFormat}) {
        connect(list, &QListWidget::itemPressed, this, [this] { m_object->button(1)->setChecked(true); });
    }
    return frame;
}

QWidget* MacroEdit::buildIntervalFrame()
{
    QGroupBox* frame = MakeFrame("Frame1", QStringLiteral("次信号間隔(N)"), this);
    // Only five digits can be typed, so the value stays within 0–99999 and the range check is left
    // to CheckInsertion.
    m_textInterval = new DigitField(kIntervalDigits, frame);
    m_textInterval->setObjectName(QStringLiteral("TextInterval"));
    m_textInterval->setAlignment(Qt::AlignRight);
    QFont large = m_textInterval->font();
    large.setPixelSize(28);
    m_textInterval->setFont(large);
    // At the 28-pixel font the field is made as wide as seven zeros plus 12 pixels.
    m_textInterval->setFixedWidth(QFontMetrics(large).horizontalAdvance(QStringLiteral("0000000")) + 12);
    auto* labelTime = new QLabel(QStringLiteral("mS"), frame);
    labelTime->setObjectName(QStringLiteral("LabelTime"));
    labelTime->setAttribute(Qt::WA_NoMousePropagation);
    auto* layout = new QHBoxLayout(frame);
    layout->addWidget(m_textInterval);
    layout->addWidget(labelTime);
    layout->addStretch();
    focusOnClick(frame, m_textInterval);
    focusOnClick(labelTime, m_textInterval);
    // Typing in the interval or ticking the auto-comment box restarts the inactivity count, as
    // every button action does.
    connect(m_textInterval, &QLineEdit::textChanged, this, &MacroEdit::restartInactivity);
    return frame;
}

QWidget* MacroEdit::buildCommentFrame()
{
    QGroupBox* frame = MakeFrame("Frame2", QStringLiteral("コメント(K)"), this);
    m_checkAutoComment = new QCheckBox(QStringLiteral("自動設定"), frame);
    m_checkAutoComment->setObjectName(QStringLiteral("CheckAutoComment"));
    m_textComment = new CommentField(frame, kStepCommentLength);
    m_textComment->setObjectName(QStringLiteral("TextComment"));
    m_textComment->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_textComment->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_textComment->setMinimumWidth(240);
    auto* layout = new QVBoxLayout(frame);
    layout->addWidget(m_checkAutoComment);
    layout->addWidget(m_textComment, 1);
    focusOnClick(frame, m_textComment);
    connect(m_checkAutoComment, &QCheckBox::clicked, this, &MacroEdit::restartInactivity);
    return frame;
}

QLayout* MacroEdit::buildButtons()
{
    // Each lambda captures this; the table order is the order of the buttons on screen and in
    // m_stepButtons.
    const struct
    {
        const char* name;
        QString caption;
        std::function<void()> action;
    } buttons[] = {
        {"CoIns", QStringLiteral("挿入(I)"), [this] { insert(); }},
        {"CoClip", QStringLiteral("クリップ(C)"), [this] { clip(); }},
        {"CoCripAndDel", QStringLiteral("切り取り(P)"), [this] { cut(); }},
        {"CoDel", QStringLiteral("削除(D)"), [this] { remove(); }},
        {"CoEnd", QStringLiteral("戻る(Q)"), [this] { end(); }},
    };
    auto* layout = new QVBoxLayout;
    for (const auto& button : buttons) {
        auto* push = new QPushButton(button.caption, this);
        push->setObjectName(QString::fromLatin1(button.name));
        connect(push, &QPushButton::clicked, this, button.action);
        layout->addWidget(push);
        // m_stepButtons is what setButtonsEnabled switches off while insert or cut changes a
        // macro.
        m_stepButtons.append(push);
    }
    layout->addStretch();
    return layout;
}

void MacroEdit::fillLists(bool unitInUse)
{
    // The system names are rendered once and used for both the system list and the copy target
    // list.
    const QStringList systems = RenderSystemList(m_session.schedule());
    {
        // The blocker keeps setCurrentRow from reaching drawMacro through currentRowChanged; the
        // first draw comes from checking option 0 just after.
        const QSignalBlocker quiet(m_listSys);
        m_listSys->addItems(systems);
        m_listSys->setCurrentRow(0);
    }
    m_macroSelect->button(0)->setChecked(true); // draws the start macro of system 0
    m_listHard->addItems(DeviceList(m_tables.remoteNames));
    m_listHard->setCurrentRow(0);
    m_listSignal->addItems(SignalList(m_tables.signalNames));
    m_listSignal->setCurrentRow(0);
    m_textInterval->setText(QStringLiteral("%1").arg(kStartInterval, kIntervalDigits, 10, QLatin1Char('0')));
    m_listCopiedSystem->addItems(systems);
    m_listCopiedSystem->setCurrentRow(0);
    m_listMci->addItems(InternalControlList());
    // With the unit in use infrared steps (option 0) are preselected, otherwise internal control
    // (option 1).
    m_object->button(unitInUse ? 0 : 1)->setChecked(true);
    m_listMci->setCurrentRow(0);
    m_listFormat->addItems(OutputKindList());
    m_listFormat->setCurrentRow(0);
    m_checkAutoComment->setChecked(true);
}

Macro& MacroEdit::selectedMacro()
{
    // A list without a current row (-1) falls back to system 0; checked id 1 means the end macro,
    // and any other id, including none, the start macro.
    const int system = std::max(m_listSys->currentRow(), 0);
    return m_tables.macro(system, m_macroSelect->checkedId() == 1 ? MacroKind::End : MacroKind::Start);
}

int MacroEdit::selectedSlot() const
{
    // Row -1, an empty or unselected step list, is treated as slot 0.
    return std::max(m_listMacro->currentRow(), 0);
}

StepChoice MacroEdit::currentChoice() const
{
    StepChoice choice;
    // Anything but the internal option counts as external; the list rows are copied as they stand,
    // -1 included.
    choice.external = m_object->checkedId() != 1;
    choice.deviceEntry = m_listHard->currentRow();
    choice.signalEntry = m_listSignal->currentRow();
    choice.internalEntry = m_listMci->currentRow();
    choice.kindEntry = m_listFormat->currentRow();
    return choice;
}

void MacroEdit::drawMacro()
{
    // QButtonGroup gives -1 while no option is checked, which is the case while the lists are
    // first filled.
    if (m_macroSelect->checkedId() < 0) {
        return; // still being built
    }
    m_textMacroComment->setStoredText(selectedMacro().description);
    m_listMacro->clear();
    redrawFrom(0);
    // Selecting row 0 after the rebuild puts the user back on the first step whenever the system
    // or macro changes.
    m_listMacro->setCurrentRow(0);
}

// Rows from `slot` onward are deleted from the end back, and the lines from `slot` on are rebuilt;
// rows above `slot` stay as they are. With ten rows and slot 3, rows 9 down to 3 are deleted and
// new lines from step 3 appended. takeItem hands the item over, so it is deleted here. The blocker
// keeps currentRowChanged quiet during the rebuild.
void MacroEdit::redrawFrom(int slot)
{
    const QSignalBlocker quiet(m_listMacro);
    while (m_listMacro->count() > slot) {
        delete m_listMacro->takeItem(m_listMacro->count() - 1);
    }
    m_listMacro->addItems(MacroStepLines(selectedMacro(), slot, m_tables.remoteNames, m_tables.signalNames));
}

void MacroEdit::setButtonsEnabled(bool enabled)
{
    for (QPushButton* button : std::as_const(m_stepButtons)) {
        button->setEnabled(enabled);
    }
}

void MacroEdit::refuse(const QString& text)
{
    m_prompter.message(kSettingError, text, Prompter::Icon::Warning);
}

bool MacroEdit::previewKey(const KeyStroke& key)
{
    QWidget* focus = QApplication::focusWidget();
    // Free-text fields and any modifier but Shift get their keys untouched; returning false lets
    // the key go on.
    if (IsFreeTextField(focus) || (key.modifiers & ~Qt::ShiftModifier) != Qt::NoModifier) {
        return false;
    }
    // Digits pick a system by number, in the copy target list when it has the focus and in the
    // main system list otherwise, except while the interval field has the focus, where they are
    // typed.
    if (focus != m_textInterval) {
        QListWidget& systems = focus == m_listCopiedSystem ? *m_listCopiedSystem : *m_listSys;
        if (SelectSystemByDigit(systems, key.key)) {
            return true;
        }
    }
    QWidget* target = nullptr;
    switch (key.key) {
    case Qt::Key_A:
        target = m_textMacroComment;
        break;
    case Qt::Key_H:
        target = m_listHard;
        break;
    case Qt::Key_K:
        target = m_textComment;
        break;
    case Qt::Key_L:
        target = m_listMacro;
        break;
    case Qt::Key_M:
        target = m_listSys;
        break;
    case Qt::Key_N:
        target = m_textInterval;
        break;
    case Qt::Key_S:
        target = m_listSignal;
        break;
    default:
        return false; // the buttons' letters
    }
    target->setFocus(Qt::ShortcutFocusReason);
    if (auto* text = qobject_cast<CommentField*>(target)) {
        text->moveCursor(QTextCursor::End); // typing goes on after the text
    }
    return true;
}

// Every refusal is checked before anything changes, so a refused insert leaves the macro and the
// list as they were; the focus goes to the control at fault where there is one.
void MacroEdit::insert()
{
    restartInactivity();
    const int slot = selectedSlot();
    const StepChoice choice = currentChoice();
    // Text that toInt cannot read gives 0, which CheckInsertion then judges like any other
    // interval.
    const int interval = m_textInterval->text().toInt();
    switch (CheckInsertion(selectedMacro(), slot, choice, interval)) {
    case InsertRefusal::DeviceLacksSignal:
        refuse(QStringLiteral("この装置と信号の組み合わせは指定できません！"));
        m_listHard->setFocus();
        return;
    case InsertRefusal::IntervalOutOfRange:
        refuse(QStringLiteral("次信号間隔は250mS～65000mS(0.25秒～65秒)です！"));
        m_textInterval->setFocus();
        return;
    case InsertRefusal::MacroFull:
        refuse(QStringLiteral("手順が満杯です！"));
        return;
    case InsertRefusal::BeyondTheEnd:
        refuse(QStringLiteral("ここには挿入できません！"));
        return;
    case InsertRefusal::None:
        break;
    }
    const std::optional<StepCodes> codes = ChosenCodes(choice);
    if (!codes) {
        return; // every list holds a selection, so this is not met
    }
    // The buttons stay off from the change of the macro until the list is redrawn and the new
    // selection is made.
    setButtonsEnabled(false);
    MacroStep step;
    step.device = static_cast<std::int16_t>(codes->device);
    step.signal = static_cast<std::int16_t>(codes->signal);
    step.intervalMs = interval;
    step.comment = m_checkAutoComment->isChecked()
                       ? AutoStepComment(step.device, step.signal, m_tables.remoteNames, m_tables.signalNames)
                       : m_textComment->storedText();
    // The caution is worked out before the step is moved into the macro, since step is no longer
    // usable after the std::move.
    const StepCaution caution = CautionFor(step, m_session.recordingSettings().recordMethod);
    InsertStep(selectedMacro(), slot, std::move(step));
    if (caution == StepCaution::SlowRecordingEnd) {
        m_prompter.message(kCaution, SlowRecordingEndWarning(), Prompter::Icon::Warning);
    } else if (caution == StepCaution::ConversionAfterStart) {
        m_prompter.message(
            kCaution,
            QStringLiteral(
                "録音したWAVEファイルの変換指定は録音開始の前でなければ無効になりますので留意してください。"),
            Prompter::Icon::Warning);
    }
    redrawFrom(slot);
    // The selection moves to the line after the new step: an insert at slot 4 selects row 5, while
    // one at kLastSlot stays on kLastSlot.
    SelectKeepingRowsBelowInView(*m_listMacro, slot == kLastSlot ? slot : slot + 1);
    setButtonsEnabled(true);
}

// Copies the selected step back into the input controls without changing the macro; the return
// value tells cut whether deleting is allowed.
bool MacroEdit::clip()
{
    restartInactivity();
    const MacroStep& step = selectedMacro().steps[static_cast<std::size_t>(selectedSlot())];
    const std::optional<ClippedChoice> clipped = ClipStep(step);
    if (!clipped) {
        refuse(QStringLiteral("この項目はクリップできません！"));
        return false;
    }
    // The interval is padded the same way fillLists does it, so 250 shows as "00250".
    m_textInterval->setText(QStringLiteral("%1").arg(step.intervalMs, kIntervalDigits, 10, QLatin1Char('0')));
    m_textComment->setStoredText(step.comment);
    // The option is checked first, then the signal before the device, and the focus goes to the
    // first list of the chosen kind.
    if (clipped->external) {
        m_object->button(0)->setChecked(true);
        SelectIfListed(*m_listSignal, clipped->signalEntry);
        SelectIfListed(*m_listHard, clipped->deviceEntry);
        m_listHard->setFocus();
    } else {
        m_object->button(1)->setChecked(true);
        SelectIfListed(*m_listMci, clipped->internalEntry);
        SelectIfListed(*m_listFormat, clipped->kindEntry);
        m_listMci->setFocus();
    }
    return true;
}

void MacroEdit::remove()
{
    restartInactivity();
    const int slot = selectedSlot();
    // When DeleteStep refuses, nothing is redrawn; otherwise the same row stays selected and now
    // shows the step that followed.
    if (!DeleteStep(selectedMacro(), slot)) {
        return;
    }
    redrawFrom(slot);
    SelectKeepingRowsBelowInView(*m_listMacro, slot);
}

// remove runs only when clip succeeded, so a line that cannot be taken back is never deleted; the
// buttons stay off across both.
void MacroEdit::cut()
{
    setButtonsEnabled(false);
    if (clip()) {
        remove();
    }
    setButtonsEnabled(true);
}

void MacroEdit::copyToSystem()
{
    restartInactivity();
    // Rows of -1 fall back to system 0, as in selectedMacro.
    const int from = std::max(m_listSys->currentRow(), 0);
    const int to = std::max(m_listCopiedSystem->currentRow(), 0);
    const Schedule& schedule = m_session.schedule();
    const QString question = schedule.system(from).systemName + u'\r' + QStringLiteral("のマクロ内容を") + u'\r' +
                             schedule.system(to).systemName + u'\r' + QStringLiteral("に複写しますか？");
    // Both systems' names, each on its own line, go into the question; the macros are copied only
    // on a yes.
    if (m_prompter.ask(QStringLiteral("注意！"), question)) {
        CopySystemMacros(m_tables, from, to);
    }
}

void MacroEdit::end()
{
    restartInactivity();
    // A failed save is reported, but the dialog is accepted all the same, so the edits made in the
    // tables are kept in memory.
    if (!SaveMacros(m_tables, m_session.folder())) {
        m_prompter.message(QStringLiteral("注意！"), QStringLiteral("マクロを保存できませんでした。"),
                           Prompter::Icon::Warning);
    }
    accept();
}

void OpenMacroEditor(Session& session, Prompter& prompter, bool unitInUse)
{
    ExecAttached<MacroEdit>(session, session, prompter, unitInUse);
}

} // namespace quillan
