/*
 * Provides the dialog for teaching a unit infrared remote signals, and for managing the learned
 * remotes and the bank files they are saved to. The window shows the learned remotes, the bank
 * files, and a grid of signal slots coloured by whether each slot holds a signal with an end mark.
 * Learning and test sending are driven by single-shot timers that call a stepper object once per
 * tick, with the controls locked until the stepper ends; receiving the signal itself is one
 * blocking call that a stop flag can end. Edits change the session's macro tables in memory.
 * Deleting all, reading a bank and renaming a remote save at once, while leaving saves all four
 * tables. Letter keys reach the buttons through the "(X)" at the end of their captions.
 */
#include "ir_learning.h"

#include "core/data_folder.h"
#include "core/prompter.h"
#include "core/record_format.h"
#include "core/text_fit.h"
#include "device/bank_files.h"
#include "device/learned_signal_files.h"
#include "device/learning_steppers.h"
#include "device/macro_files.h"
#include "device/macro_store.h"
#include "device/name_files.h"
#include "device/remote_exchange.h"
#include "device/unit_protocol.h"
#include "session/session.h"
#include "ui/list_font.h"
#include "ui/system_list_keys.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace quillan {
namespace {

// How long showMessage text stays before m_timerDisplay clears it. showLastingMessage stops that
// timer, so its text stays.
constexpr int kMessageMs = 2000;
// Signal n sits at row (n-1)%10 and column (n-1)/10 of the slot grid, and that column also picks
// its name width.
constexpr int kSignalsPerColumn = 10;
// The columns a signal name may take in its option's column: 1-10, 11-20, 21-30, 31-40.
constexpr std::array<int, 4> kSignalNameWidths{8, 13, 11, 13};

const QString kAttention = QStringLiteral("注意！");
const QString kDeletedText = QStringLiteral("学習内容を削除しました");
const QString kRenamedText = QStringLiteral("名称を変更しました");
const QString kNewNamePrompt = QStringLiteral("新しい名称を入力して下さい");

int SignalNameWidth(int number)
{
    // For example, signal 15 gives (15-1)/10 = 1 and so a width of 13. The number must lie from 1
    // to 40 to stay within the four widths.
    return kSignalNameWidths[static_cast<std::size_t>((number - 1) / kSignalsPerColumn)];
}

QString OptionName(int number)
{
    // Signal 3 becomes "OpIr(3)". The option buttons are named this way so they can be found by
    // name.
    return QStringLiteral("OpIr(%1)").arg(number);
}

QString TrimmedEnd(const QString& text)
{
    // Strips trailing blanks only, leaving leading blanks and other whitespace alone. "Tv   "
    // becomes "Tv", and a name of blanks only becomes empty.
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == u' ') {
        --end;
    }
    return text.left(end);
}

void Paint(QWidget* widget, const QColor& text, const QColor& background)
{
    // The colours are set in all three groups so they hold whether the window is active, inactive
    // or disabled, as it is while learning.
    QPalette palette = widget->palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::WindowText, text);
        palette.setColor(group, QPalette::Window, background);
    }
    widget->setPalette(palette);
}

// Colours of a signal slot. A style sheet, since styles leave an option button's background
// to themselves.
void PaintSlot(QAbstractButton* option, const QColor& text, const QColor& background)
{
    // Each call replaces the button's whole style sheet, so a later call wins. That is how
    // markSlot's red overrides what colourSlots painted.
    option->setStyleSheet(
        QStringLiteral("QRadioButton { color: %1; background-color: %2; }").arg(text.name(), background.name()));
}

} // namespace

IrLearning::IrLearning(Session& session, UnitLink& link, Prompter& prompter, QWidget* parent)
    : DialogBase(Inactivity::AfterTenMinutes, parent), m_session(session), m_tables(session.macros()), m_link(link),
      m_prompter(prompter)
{
    // The object name is the one the event-polling helpers and key handling find this window by.
    setObjectName(QStringLiteral("IrLearning"));
    setWindowTitle(QStringLiteral("リモコン学習"));

    auto* label1 = new QLabel(QStringLiteral("学習リモコン(0-9,R)"), this);
    label1->setObjectName(QStringLiteral("Label1"));
    m_listRemocon = new QListWidget(this);
    m_listRemocon->setObjectName(QStringLiteral("ListRemocon"));
    m_listRemocon->setFont(ListFont());
    const QFontMetrics listMetrics(m_listRemocon->font());
    // Two columns of number, two blanks, twenty of name, and room for the scroll bar.
    m_listRemocon->setFixedWidth(listMetrics.horizontalAdvance(QString(24, u'0')) + 32);
    focusOnClick(label1, m_listRemocon);
    auto* coUp = new QPushButton(QStringLiteral("▲"), this);
    coUp->setObjectName(QStringLiteral("CoUp"));
    connect(coUp, &QPushButton::clicked, this, &IrLearning::moveUp);
    auto* coDown = new QPushButton(QStringLiteral("▼"), this);
    coDown->setObjectName(QStringLiteral("CoDown"));
    connect(coDown, &QPushButton::clicked, this, &IrLearning::moveDown);
    // Up and down start the list, and addButton appends every other button. lockControls and
    // unlockControls therefore reach all of them, while previewKey only matches the ones ending in
    // "(X)".
    m_buttons = {coUp, coDown};

    auto* label2 = new QLabel(QStringLiteral("バンク一覧(V)"), this);
    label2->setObjectName(QStringLiteral("Label2"));
    m_fileBank = new QListWidget(this);
    m_fileBank->setObjectName(QStringLiteral("FileBank"));
    m_fileBank->setMinimumWidth(listMetrics.horizontalAdvance(QString(16, u'0')));
    focusOnClick(label2, m_fileBank);

    m_laMsg = new QLabel(this);
    m_laMsg->setObjectName(QStringLiteral("LaMsg"));
    QFont bold = m_laMsg->font();
    bold.setBold(true);
    m_laMsg->setFont(bold);
    // One text line plus a margin is reserved so the layout keeps its height when the message
    // clears.
    m_laMsg->setMinimumHeight(m_laMsg->fontMetrics().height() + 4);
    Paint(m_laMsg, Qt::red, palette().color(QPalette::Window));

    // Must run before the layout adds m_frame2, and before m_opIr->button(1) is used below.
    createSignalSlots();

    m_coLearningStart = addButton("CoLearningStart", QStringLiteral("学習開始(L)"), &IrLearning::startLearning);
    m_coLearningStop = addButton("CoLearningStop", QStringLiteral("学習中止(E)"), &IrLearning::stopLearning);
    QPushButton* coCallBack = addButton("CoCallBack", QStringLiteral("確認(K)"), &IrLearning::startTest);
    QPushButton* coEntry = addButton("CoEntry", QStringLiteral("複写登録(T)"), &IrLearning::copyTestedSignal);
    QPushButton* coBank = addButton("CoBank", QStringLiteral("バンク読出(B)"), &IrLearning::readBank);
    QPushButton* coSave = addButton("CoSave", QStringLiteral("バンク書込(W)"), &IrLearning::writeBank);
    QPushButton* coDel = addButton("CoDel", QStringLiteral("信号削除(D)"), &IrLearning::deleteSignal);
    QPushButton* coAllDel = addButton("CoAllDel", QStringLiteral("全削除(A)"), &IrLearning::deleteAllSignals);
    QPushButton* coName = addButton("CoName", QStringLiteral("リモコン名(N)"), &IrLearning::renameRemote);
    QPushButton* coSignalName = addButton("CoSignalName", QStringLiteral("信号名(F)"), &IrLearning::renameSignal);
    QPushButton* coEnd = addButton("CoEnd", QStringLiteral("戻る(Q)"), &IrLearning::leave);

    m_tiStart = new QTimer(this);
    m_tiStart->setObjectName(QStringLiteral("TiStart"));
    m_tiTest = new QTimer(this);
    m_tiTest->setObjectName(QStringLiteral("TiTest"));
    // One tick at a time: a tick that waits for the unit lets events run, and must not be
    // entered again meanwhile.
    for (QTimer* timer : {m_tiStart, m_tiTest}) {
        timer->setSingleShot(true);
        timer->setTimerType(Qt::PreciseTimer);
        // Each tick handler starts its timer again to continue, so at most one tick is ever
        // pending.
        timer->setInterval(LearningStepper::kTickMs);
    }
    connect(m_tiStart, &QTimer::timeout, this, &IrLearning::learningTick);
    connect(m_tiTest, &QTimer::timeout, this, &IrLearning::testTick);
    m_timerDisplay = new QTimer(this);
    m_timerDisplay->setObjectName(QStringLiteral("TimerDisplay"));
    m_timerDisplay->setSingleShot(true);
    m_timerDisplay->setInterval(kMessageMs);
    // The label is cleared kMessageMs after the last showMessage, since start() restarts a running
    // timer.
    connect(m_timerDisplay, &QTimer::timeout, m_laMsg, &QLabel::clear);

    auto* remotes = new QGridLayout;
    remotes->addWidget(label1, 0, 0, 1, 2);
    remotes->addWidget(m_listRemocon, 1, 0, 2, 1);
    remotes->addWidget(coUp, 1, 1, Qt::AlignTop);
    remotes->addWidget(coDown, 2, 1, Qt::AlignBottom);
    auto* banks = new QVBoxLayout;
    banks->addWidget(label2);
    banks->addWidget(m_fileBank);
    auto* top = new QHBoxLayout;
    top->addLayout(remotes);
    top->addLayout(banks);
    top->addStretch();
    auto* buttons = new QGridLayout;
    // Twelve cells in two rows of six. The null at index 10 leaves row 1, column 4 empty, so the
    // back button (index 11) sits alone at the end of the second row.
    const std::array<QPushButton*, 12> order{
        m_coLearningStart, m_coLearningStop, coCallBack,   coEntry, coBank, coSave, coDel,
        coAllDel,          coName,           coSignalName, nullptr, coEnd};
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (order[i] != nullptr) {
            buttons->addWidget(order[i], static_cast<int>(i / 6), static_cast<int>(i % 6));
        }
    }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_laMsg);
    layout->addWidget(m_frame2);
    layout->addLayout(buttons);

    // A checked slot is needed from here on: checkedId() would give -1 with none checked, and
    // selectedSignal() feeds button() and the table index.
    m_opIr->button(1)->setChecked(true);
    m_coLearningStop->setEnabled(false);
    // The list must hold rows before its height is taken from sizeHintForRow(0).
    fillRemoteList();
    // Ten remotes in view; the bank list as tall beside it.
    m_listRemocon->setFixedHeight(m_listRemocon->sizeHintForRow(0) * 10 + 2 * m_listRemocon->frameWidth());
    m_fileBank->setFixedHeight(m_listRemocon->height());
    // Row 0 is chosen before currentRowChanged is connected below, so colourSlots is called by
    // hand here.
    m_listRemocon->setCurrentRow(0);
    colourSlots();
    fillBankList();
    // Switching remotes repaints every slot from the new remote's signals, which also drops the
    // red marks.
    connect(m_listRemocon, &QListWidget::currentRowChanged, this, [this] {
        restartInactivity();
        colourSlots();
    });
    connect(m_fileBank, &QListWidget::currentRowChanged, this, &IrLearning::restartInactivity);
    focusSelectedOption();
}

IrLearning::~IrLearning() = default;

void IrLearning::createSignalSlots()
{
    m_frame2 = new QGroupBox(QStringLiteral("信号(S)"), this);
    m_frame2->setObjectName(QStringLiteral("Frame2"));
    m_opIr = new QButtonGroup(this);
    auto* slotGrid = new QGridLayout(m_frame2);
    slotGrid->setHorizontalSpacing(6);
    slotGrid->setVerticalSpacing(2);
    for (int number = 1; number <= kSignalCount; ++number) {
        auto* option = new QRadioButton(m_frame2);
        option->setObjectName(OptionName(number));
        // Wide enough for the longest name its column takes.
        option->setMinimumWidth(option->sizeHint().width() +
                                option->fontMetrics().horizontalAdvance(QString(SignalNameWidth(number), u'M')));
        m_opIr->addButton(option, number);
        slotGrid->addWidget(option, (number - 1) % kSignalsPerColumn, (number - 1) / kSignalsPerColumn);
        // The caption is set only after addButton, because setSignalCaption looks the button up by
        // its id.
        setSignalCaption(number);
    }
    connect(m_opIr, &QButtonGroup::idToggled, this, [this](int number, bool checked) {
        if (checked) {
            // The frame's click focus follows whichever slot is now checked.
            focusOnClick(m_frame2, m_opIr->button(number));
        }
    });
    connect(m_opIr, &QButtonGroup::idClicked, this, &IrLearning::restartInactivity);
}

QPushButton* IrLearning::addButton(const char* name, const QString& caption, void (IrLearning::*action)())
{
    auto* button = new QPushButton(caption, this);
    button->setObjectName(QString::fromLatin1(name));
    connect(button, &QPushButton::clicked, this, action);
    m_buttons.append(button);
    return button;
}

void IrLearning::fillRemoteList()
{
    // Rows are cleared and refilled without emitting currentRowChanged, so colourSlots and the
    // inactivity restart don't run for passing rows. Callers choose the row afterwards.
    const QSignalBlocker quiet(m_listRemocon);
    m_listRemocon->clear();
    for (int remote = 0; remote < kLearnedRemoteCount; ++remote) {
        m_listRemocon->addItem(
            QStringLiteral("%1  %2").arg(remote, 2).arg(m_tables.remoteNames[static_cast<std::size_t>(remote)]));
    }
}

void IrLearning::fillBankList()
{
    m_fileBank->clear();
    m_fileBank->addItems(BankFileNames(m_session.folder()));
    if (m_fileBank->count() > 0) {
        // An empty folder leaves no current bank, which readBank treats as a failed read.
        m_fileBank->setCurrentRow(0);
    }
}

void IrLearning::setSignalCaption(int number)
{
    QString caption = m_tables.signalNames[static_cast<std::size_t>(number - 1)];
    // An ampersand in a name is a character, not the mark of a shortcut.
    m_opIr->button(number)->setText(caption.replace(u'&', QStringLiteral("&&")));
}

void IrLearning::colourSlots()
{
    // Slots holding a signal with an end mark are white on blue and the rest black on white. Red
    // marks last only until the next call here.
    m_marked.clear();
    const LearnedRemote& learned = remote();
    for (int number = 1; number <= kSignalCount; ++number) {
        if (HasEndMark(learned.signal(number))) {
            PaintSlot(m_opIr->button(number), Qt::white, Qt::blue);
        } else {
            PaintSlot(m_opIr->button(number), Qt::black, Qt::white);
        }
    }
}

void IrLearning::markSlot(int number)
{
    // Only the red paint and this set record which slots the last learn, copy or bank read
    // changed.
    m_marked.insert(number);
    PaintSlot(m_opIr->button(number), Qt::black, Qt::red);
}

void IrLearning::showMessage(const QString& text)
{
    m_laMsg->setText(text);
    m_timerDisplay->start();
    restartInactivity();
}

void IrLearning::showLastingMessage(const QString& text)
{
    m_timerDisplay->stop();
    m_laMsg->setText(text);
    restartInactivity();
}

int IrLearning::selectedRemote() const
{
    // With no current row (-1), remote 0 is used.
    return std::max(0, m_listRemocon->currentRow());
}

int IrLearning::selectedSignal() const
{
    return m_opIr->checkedId();
}

LearnedRemote& IrLearning::remote()
{
    return m_tables.learnedSignals[static_cast<std::size_t>(selectedRemote())];
}

QString IrLearning::remoteNameTrimmed() const
{
    return TrimmedEnd(m_tables.remoteNames[static_cast<std::size_t>(selectedRemote())]);
}

void IrLearning::focusSelectedOption()
{
    m_opIr->button(selectedSignal())->setFocus(Qt::OtherFocusReason);
}

void IrLearning::lockControls()
{
    for (QPushButton* button : std::as_const(m_buttons)) {
        button->setEnabled(false);
    }
    m_listRemocon->setEnabled(false);
    m_frame2->setEnabled(false);
    // Disabling the window disables all children, but the per-widget flags set above outlast
    // re-enabling it. This is what lets receiveSignal enable the window yet leave only the stop
    // button, list and slots usable.
    setEnabled(false);
}

void IrLearning::unlockControls()
{
    setEnabled(true);
    for (QPushButton* button : std::as_const(m_buttons)) {
        // Every button is enabled except stop, which is only enabled while waiting for a signal.
        button->setEnabled(button != m_coLearningStop);
    }
    m_listRemocon->setEnabled(true);
    m_frame2->setEnabled(true);
}

bool IrLearning::refusedWithoutUnit()
{
    if (m_link.unitInUse()) {
        return false;
    }
    showMessage(QStringLiteral("テッサロを使用しない設定です"));
    focusSelectedOption();
    return true;
}

void IrLearning::showPortFailure()
{
    // A message appears only when takePortFailure hands back a failure; otherwise nothing is
    // shown.
    if (const std::optional<PortFailure> failure = m_link.takePortFailure()) {
        m_prompter.message(kPortFailureTitle.toString(), PortFailureMessage(*failure), Prompter::Icon::Critical);
    }
}

bool IrLearning::previewKey(const KeyStroke& key)
{
    // Shift and keypad are the only modifiers allowed; any other combination is left to normal
    // handling.
    if ((key.modifiers & ~(Qt::ShiftModifier | Qt::KeypadModifier)) != Qt::NoModifier) {
        return false;
    }
    if (key.key >= Qt::Key_0 && key.key <= Qt::Key_9) {
        // A digit is consumed only when the remote list is enabled and SelectSystemByDigit takes
        // it.
        return m_listRemocon->isEnabled() && SelectSystemByDigit(*m_listRemocon, key.key);
    }
    if (key.key < Qt::Key_A || key.key > Qt::Key_Z) {
        return false;
    }
    QWidget* focusTarget = nullptr;
    // R, S and V move focus to the remote list, the checked slot and the bank list. Any other
    // letter looks for a button whose caption ends in "(X)": L, for instance, matches the
    // learn-start button.
    switch (key.key) {
    case Qt::Key_R:
        focusTarget = m_listRemocon;
        break;
    case Qt::Key_S:
        focusTarget = m_opIr->button(selectedSignal());
        break;
    case Qt::Key_V:
        focusTarget = m_fileBank;
        break;
    default:
        // The buttons' letters; an option whose name ends in a letter in parentheses is no button.
        for (QPushButton* button : std::as_const(m_buttons)) {
            // Qt letter key codes equal the upper-case character codes, so Key_L builds "(L)".
            if (button->text().endsWith(QStringLiteral("(%1)").arg(QChar(key.key)))) {
                commitByKey(button);
                break;
            }
        }
        // A letter is consumed even when no button ends with it.
        return true;
    }
    // Focus moves only to an enabled target, but the key is consumed either way.
    if (focusTarget->isEnabled()) {
        focusTarget->setFocus(Qt::ShortcutFocusReason);
    }
    return true;
}

void IrLearning::done(int result)
{
    // A learning wait that nobody can stop any more ends with the window.
    m_stopRequest = true;
    // Both tick timers stop, so no stepper tick arrives after the window has closed.
    m_tiStart->stop();
    m_tiTest->stop();
    DialogBase::done(result);
}

void IrLearning::startLearning()
{
    if (refusedWithoutUnit()) {
        return;
    }
    showMessage(QStringLiteral("学習準備中"));
    lockControls();
    // The stop flag is cleared here so a stop left over from an earlier run cannot end the new
    // wait at once.
    m_stopRequest = false;
    m_learning = std::make_unique<LearningStepper>(m_link);
    m_tiStart->start();
}

void IrLearning::learningTick()
{
    restartInactivity();
    // Next schedules another tick. ReadyToReceive hands over to the blocking receive. Any other
    // outcome ends learning and restores the controls.
    const LearningTick outcome = m_learning->tick();
    if (outcome == LearningTick::Next) {
        m_tiStart->start();
        return;
    }
    if (outcome == LearningTick::ReadyToReceive) {
        receiveSignal();
        return;
    }
    reportEarlyEnd(outcome);
    m_learning.reset();
    unlockControls();
    focusSelectedOption();
}

void IrLearning::receiveSignal()
{
    m_prompter.beep();
    // The lasting form is used because the prompt must stay up for the whole wait, not clear after
    // kMessageMs.
    showLastingMessage(QStringLiteral("リモコン信号を出して下さい"));
    // Only the window, the stop button, the remote list and the slots are re-enabled. The other
    // buttons keep the disabled state lockControls gave them, so only stop can act during the
    // wait.
    setEnabled(true);
    m_coLearningStop->setEnabled(true);
    m_listRemocon->setEnabled(true);
    m_frame2->setEnabled(true);
    focusSelectedOption();

    // Blocks until a signal arrives or the predicate returns true. stopLearning and done set
    // m_stopRequest to end the wait.
    const QByteArray signal = m_link.learningReceive([this] { return m_stopRequest; });
    m_learning.reset();
    // Results are checked in order: a stop wins over a port failure, and a port failure wins over
    // an empty result.
    if (m_stopRequest) {
        m_stopRequest = false;
        showMessage(QStringLiteral("学習中止"));
    } else if (m_link.portFailure()) {
        // The lasting prompt is cleared before the failure dialog appears.
        showMessage(QString());
        showPortFailure();
    } else if (signal.isEmpty()) {
        // More than a record can hold arrived without an end mark.
        showMessage(QStringLiteral("信号が長すぎて学習できません"));
    } else {
        m_prompter.beep();
        showMessage(QStringLiteral("学習完了"));
        // Where the selection is now: the user may have moved it while the unit listened.
        const int number = selectedSignal();
        remote().setSignal(number, signal);
        colourSlots();
        markSlot(number);
    }
    unlockControls();
    focusSelectedOption();
}

void IrLearning::stopLearning()
{
    m_stopRequest = true;
    // The button is disabled at once so the stop cannot be asked for twice during one wait.
    m_coLearningStop->setEnabled(false);
    focusSelectedOption();
}

void IrLearning::startTest()
{
    showMessage(QStringLiteral("準備中"));
    // The slot's signal is taken before any check, so copyTestedSignal afterwards copies exactly
    // this, including an empty signal that it then refuses.
    m_testSignal = remote().signal(selectedSignal());
    // An empty slot is reported before the unit check, so it is reported even when no unit is in
    // use.
    if (!HasEndMark(m_testSignal)) {
        showMessage(QStringLiteral("信号が登録されていません"));
        focusSelectedOption();
        return;
    }
    if (refusedWithoutUnit()) {
        return;
    }
    lockControls();
    m_test = std::make_unique<TestTransmissionStepper>(m_link, m_testSignal);
    m_tiTest->start();
}

void IrLearning::testTick()
{
    restartInactivity();
    const LearningTick outcome = m_test->tick();
    // A sent signal shows a message but keeps ticking; only outcomes other than Next and
    // SignalSent end the test.
    if (outcome == LearningTick::SignalSent) {
        showMessage(QStringLiteral("送信終了"));
    }
    if (outcome == LearningTick::Next || outcome == LearningTick::SignalSent) {
        m_tiTest->start();
        return;
    }
    reportEarlyEnd(outcome);
    finishTest();
}

void IrLearning::reportEarlyEnd(LearningTick outcome)
{
    // Outcomes other than these two end without any message of their own.
    if (outcome == LearningTick::UnitFaulty) {
        showMessage(QStringLiteral("テッサロが異常です"));
    } else if (outcome == LearningTick::PortFailed) {
        showPortFailure();
    }
}

void IrLearning::finishTest()
{
    m_test.reset();
    unlockControls();
    focusSelectedOption();
}

void IrLearning::copyTestedSignal()
{
    if (!HasEndMark(m_testSignal)) {
        showMessage(QStringLiteral("無効なデータなので複写できません"));
    } else {
        showMessage(QStringLiteral("信号を複写しました"));
        const int number = selectedSignal();
        // The copy goes to whichever remote and slot are selected now, which may differ from those
        // tested.
        remote().setSignal(number, m_testSignal);
        colourSlots();
        markSlot(number);
    }
    focusSelectedOption();
}

void IrLearning::deleteSignal()
{
    const int number = selectedSignal();
    if (!HasEndMark(remote().signal(number))) {
        showMessage(QStringLiteral("学習されていません"));
        return;
    }
    if (!m_prompter.ask(kAttention, QStringLiteral("選択した信号を削除しますか？"))) {
        return;
    }
    // Only memory changes here; the cleared slot reaches disk when leave saves the tables.
    remote().setSignal(number, QByteArray());
    showMessage(kDeletedText);
    colourSlots();
    focusSelectedOption();
}

void IrLearning::deleteAllSignals()
{
    if (!m_prompter.ask(kAttention, remoteNameTrimmed() + QStringLiteral(" の内容を全て削除しますか？"))) {
        return;
    }
    // Unlike single-slot deletion, clearing the whole remote is saved to disk at once.
    remote().clear();
    if (!SaveLearnedSignals(m_tables, m_session.folder())) {
        m_prompter.message(kAttention, QStringLiteral("学習内容を保存できませんでした。"), Prompter::Icon::Warning);
    }
    colourSlots();
    showMessage(kDeletedText);
}

void IrLearning::renameRemote()
{
    // The row is taken before the prompt, so the remote renamed is the one selected when the
    // button was pressed.
    const int remote = selectedRemote();
    const std::optional<QString> typed =
        m_prompter.input(QStringLiteral("学習リモコンの名称変更"), kNewNamePrompt, remoteNameTrimmed());
    if (!typed || typed->isEmpty()) {
        return;
    }
    m_tables.remoteNames[static_cast<std::size_t>(remote)] = QuotableText(*typed);
    DataFolder& folder = m_session.folder();
    if (SaveRemoteNames(m_tables, folder)) {
        // After a successful save, the names are reloaded from the folder so memory holds what the
        // file holds.
        LoadRemoteNames(m_tables, folder);
    } else {
        // The names stay in memory, brought to their width as a load would.
        m_tables.remoteNames[static_cast<std::size_t>(remote)] = FitRemoteName(QuotableText(*typed));
        m_prompter.message(kAttention, QStringLiteral("リモコン名を保存できませんでした。"), Prompter::Icon::Warning);
    }
    fillRemoteList();
    // The refill blocked signals, so selecting the row again is what puts the renamed remote back
    // under the cursor.
    m_listRemocon->setCurrentRow(remote);
    m_listRemocon->setFocus(Qt::OtherFocusReason);
    showMessage(kRenamedText);
}

void IrLearning::renameSignal()
{
    const int number = selectedSignal();
    const std::optional<QString> typed =
        m_prompter.input(QStringLiteral("信号の名称変更"), kNewNamePrompt,
                         TrimmedEnd(m_tables.signalNames[static_cast<std::size_t>(number - 1)]));
    if (!typed || typed->isEmpty()) {
        return;
    }
    m_tables.signalNames[static_cast<std::size_t>(number - 1)] =
        FitBytes(QuotableText(*typed), SignalNameWidth(number));
    setSignalCaption(number);
    showMessage(kRenamedText);
}

void IrLearning::moveUp()
{
    if (selectedRemote() > 0) {
        moveRemote(selectedRemote() - 1);
    }
}

void IrLearning::moveDown()
{
    // Moves are bounded to rows 0 to kLearnedRemoteCount-1, so a button press at an end does
    // nothing.
    if (selectedRemote() < kLearnedRemoteCount - 1) {
        moveRemote(selectedRemote() + 1);
    }
}

void IrLearning::moveRemote(int other)
{
    // After the swap the selection follows the moved remote to its new row, and the slots are
    // repainted from that remote.
    ExchangeLearnedRemotes(m_tables, selectedRemote(), other);
    fillRemoteList();
    m_listRemocon->setCurrentRow(other);
    colourSlots();
}

void IrLearning::readBank()
{
    if (!m_prompter.ask(kAttention,
                        remoteNameTrimmed() + QStringLiteral("　に選択したバンクの内容を上書き転送して良いですか？"))) {
        return;
    }
    // Old red marks are cleared before reading, and the read failing leaves them cleared.
    colourSlots();
    const QListWidgetItem* bank = m_fileBank->currentItem();
    const std::optional<std::vector<int>> replaced =
        bank != nullptr ? ReadBankInto(m_session.folder(), bank->text(), remote()) : std::nullopt;
    if (!replaced) {
        showMessage(QStringLiteral("読み込めませんでした"));
        return;
    }
    // Only the slots the bank replaced are painted red.
    for (const int number : *replaced) {
        markSlot(number);
    }
    if (!SaveLearnedSignals(m_tables, m_session.folder())) {
        m_prompter.message(kAttention, QStringLiteral("学習内容を保存できませんでした。"), Prompter::Icon::Warning);
    }
    showMessage(QStringLiteral("上書き転送しました"));
}

void IrLearning::writeBank()
{
    const std::optional<QString> typed = m_prompter.input(
        QStringLiteral("保存ファイル名を入力して下さい！"),
        remoteNameTrimmed() + QStringLiteral("\nの学習内容を指定したファイル名（半角換算８文字以内）で保存します。"),
        QString());
    if (!typed || typed->isEmpty()) {
        return;
    }
    const QString& name = *typed;
    if (const std::optional<QString> refusal = BankNameRefusal(name)) {
        m_prompter.message(kBankNameErrorTitle.toString(), *refusal, Prompter::Icon::Critical);
        return;
    }
    const QString fileName = BankFileName(name);
    DataFolder& folder = m_session.folder();
    // An existing file that shows in the bank list may be overwritten after confirming. An
    // existing file with that name that is not in the list is refused.
    if (folder.exists(fileName)) {
        bool listed = false;
        for (int row = 0; row < m_fileBank->count(); ++row) {
            // Names are compared in upper case, so names that differ only in case count as the
            // same file.
            listed = listed || m_fileBank->item(row)->text().toUpper() == fileName.toUpper();
        }
        if (!listed) {
            m_prompter.message(kBankNameErrorTitle.toString(), BankNameInUseMessage(name), Prompter::Icon::Critical);
            return;
        }
        if (!m_prompter.ask(kAttention, QStringLiteral("同名ファイルが存在します！\n上書きしても良いですか？"))) {
            return;
        }
    }
    if (!WriteBank(folder, fileName, remote())) {
        m_prompter.message(kAttention, fileName + QStringLiteral("　に書き込めませんでした。"),
                           Prompter::Icon::Warning);
    }
    // The bank list is refilled even after a failed write, so it shows what is in the folder.
    fillBankList();
}

void IrLearning::leave()
{
    // The window is hidden before saving, so any save-failure message appears without it.
    hide();
    DataFolder& folder = m_session.folder();
    // Moving remotes may have changed device codes in the macros.
    bool saved = SaveMacros(m_tables, folder);
    // Each save is called before `saved` is tested. A failed earlier save therefore never skips a
    // later one, and any failure still leaves `saved` false.
    saved = SaveRemoteNames(m_tables, folder) && saved;
    saved = SaveLearnedSignals(m_tables, folder) && saved;
    saved = SaveSignalNames(m_tables, folder) && saved;
    if (!saved) {
        m_prompter.message(kAttention, QStringLiteral("学習内容を保存できませんでした。"), Prompter::Icon::Warning);
    }
    accept();
}

void OpenIrLearning(Session& session, UnitLink& link, Prompter& prompter)
{
    ExecAttached<IrLearning>(session, session, link, prompter);
}

} // namespace quillan
