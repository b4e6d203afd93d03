/*
 * Implements the reservation entry dialog in three variants. NewByDay has a day field and hours
 * and minutes only; the other two add a month field and seconds. Row (0,0) of the schedule serves
 * as a scratch record: the constructor either clears its weekday flags or copies the edited
 * reservation into it and fills the fields from it. Commit writes the ticked weekdays there before
 * copying them into the target slot. Whenever focus moves, the title shows the field's hint, and
 * empty date and weekday fields get defaults from today's date. Commit reads every field once,
 * validates, checks date functions in the comment, writes the slot and settles it through the
 * context's callbacks.
 */
#include "reservation_entry.h"

#include "comment_field.h"
#include "count_field.h"
#include "digit_field.h"

#include "core/clock.h"
#include "core/prompter.h"
#include "core/schedule.h"
#include "scheduler/next_occurrence.h"
#include "scheduler/overlap_warning.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QStringView>

#include <algorithm>

namespace quillan {
namespace {

constexpr int kDateTimeDigits = 2;
constexpr int kChannelDigits = 3;
// Inclusive upper bounds used by validate, for hour fields and for minute or second fields.
constexpr int kLastHour = 23;
constexpr int kLastMinuteOrSecond = 59;

const QString kCaution = QStringLiteral("注意！");
const QString kDateHint = QStringLiteral("日付を入力して下さい。入力省略は今日の日付");
const QString kHourHint = QStringLiteral("００～２３を入力して下さい。");
const QString kMinuteHint = QStringLiteral("００～５９を入力して下さい。");
const QString kWeekdayHint = QStringLiteral("スペースキーで設定／解除できます。省略は開始日の曜日");

// The object name tells the variants apart; EditExisting and any other value get the edit name.
const char* ObjectNameOf(ReservationEntry::Kind kind)
{
    switch (kind) {
    case ReservationEntry::Kind::NewByDay:
        return "YoyakuNw";
    case ReservationEntry::Kind::NewDetailed:
        return "YoyakuNen";
    case ReservationEntry::Kind::EditExisting:
        break;
    }
    return "YoyakuEd";
}

// Pads to at least two digits: 7 gives "07", while 123 stays "123".
QString TwoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

// A field's text read as a number; an empty field reads 0.
int ValueOf(const QLineEdit* field)
{
    // A null field also reads 0, which covers the month and second fields that NewByDay never
    // builds.
    return field != nullptr ? field->text().toInt() : 0;
}

// Packs hour, minute and second as decimal HHMMSS: 9:05:30 gives 90530.
int TimeOfDay(const std::array<int, 3>& hms)
{
    return hms[0] * 10000 + hms[1] * 100 + hms[2];
}

// Month 0 marks a result that has a day only; writeStartDate skips the month wherever no month
// field exists.
std::optional<MonthDay> DayOnly(std::optional<int> day)
{
    if (!day) {
        return std::nullopt;
    }
    return MonthDay{0, *day};
}

// Stored comments break their lines with CR LF; the field breaks them with LF alone.
QString StoredComment(const QString& typed)
{
    QString stored = typed;
    return stored.replace(u'\n', QStringLiteral("\r\n"));
}

QString ShownComment(const QString& stored)
{
    QString shown = stored;
    return shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

} // namespace

// A snapshot of the typed values taken once in commit, so validate and writeReservation see the
// same numbers.
struct ReservationEntry::EnteredFields
{
    MonthDay date;
    int year = 0;
    std::array<int, 3> start{}; // hour, minute, second
    std::array<int, 3> end{};
    int count = 0;
    bool endless = false;
    int channel = 0;
};

ReservationEntry::ReservationEntry(Kind kind, EntryContext context, int system, int editedSlot, QWidget* parent)
    : DialogBase(Inactivity::After65Seconds, parent), m_kind(kind), m_context(std::move(context)), m_system(system),
      m_editedSlot(editedSlot)
{
    setObjectName(QString::fromLatin1(ObjectNameOf(kind)));
    buildControls();
    Schedule& schedule = m_context.schedule;
    if (m_kind == Kind::EditExisting) {
        // The edited reservation is copied into scratch row (0,0); fillFromScratchRow reads it
        // from there, and commit later overwrites the row's weekday flags.
        CopyReservation(schedule, 0, 0, m_system, m_editedSlot);
        fillFromScratchRow();
    } else {
        // A new entry starts with no weekday flagged in the scratch row.
        schedule.at(0, 0).weekdays.fill(0);
    }
    m_laSysName->setText(schedule.system(m_system).systemName);
    setWindowTitle(QString());
    // Every focus change in the whole application reaches focusMoved, which ignores widgets that
    // have no hint here.
    m_focusWatch =
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { focusMoved(now); });
    (hasMonthField() ? m_teStartMonth : m_teStartDay)->setFocus();
}

ReservationEntry::~ReservationEntry()
{
    // This is cut before the child widgets are torn down in the base destructors. Focus changes
    // during that teardown therefore cannot call focusMoved on a partly destroyed dialog. The
    // automatic disconnect for the context object would only come later, in QObject's destructor.
    disconnect(m_focusWatch);
}

void ReservationEntry::buildControls()
{
    m_laSysName = new QLabel(this);
    m_laSysName->setObjectName(QStringLiteral("LaSysName"));

    QGroupBox* dateFrame = buildDateFrame();
    QGroupBox* startFrame = buildTimeFrame(QStringLiteral("開始時間"), m_startTime);
    startFrame->setObjectName(QStringLiteral("FrameStartTime"));
    QGroupBox* endFrame = buildTimeFrame(QStringLiteral("終了時間"), m_endTime);
    endFrame->setObjectName(QStringLiteral("FrameEndTime"));
    const std::array<const char*, 3> startNames{"TeStartHour", "TeStartMin", "TeStartSec"};
    const std::array<const char*, 3> endNames{"TeEndHour", "TeEndMin", "TeEndSec"};
    // Both arrays are filled to the same length, so checking one suffices; without seconds the
    // third entry stays null.
    for (std::size_t i = 0; i < 3; ++i) {
        if (m_startTime[i] != nullptr) {
            m_startTime[i]->setObjectName(QString::fromLatin1(startNames[i]));
            m_endTime[i]->setObjectName(QString::fromLatin1(endNames[i]));
        }
    }
    QGroupBox* weekFrame = buildWeekdayFrame();

    m_teCh = addDigitField("TeCh", kChannelDigits, QStringLiteral("０００～９９９を入力して下さい。"));
    m_teCh->setText(QStringLiteral("000"));
    QGroupBox* chFrame = frameAround(QStringLiteral("ＣＨ"), m_teCh);

    m_teCount = new CountField(this);
    m_teCount->setObjectName(QStringLiteral("TeCount"));
    m_teCount->setText(QStringLiteral("00"));
    m_teCount->setFont(m_teCh->font());
    m_teCount->setAlignment(Qt::AlignRight);
    m_teCount->setFixedWidth(64);
    m_hints.insert(m_teCount, QStringLiteral("００～９９を入力して下さい。『Ｅ』はエンドレス"));
    QGroupBox* countFrame = frameAround(QStringLiteral("回数"), m_teCount);

    m_teComment = new CommentField(this);
    m_teComment->setObjectName(QStringLiteral("TeComment"));
    m_teComment->setMinimumSize(420, 96);
    m_hints.insert(m_teComment, QStringLiteral("コメントを入力して下さい。"));
    QGroupBox* commentFrame = frameAround(QStringLiteral("コメント"), m_teComment);

    m_coInsFixedShape =
        addButton("CoInsFixedShape", QStringLiteral("定型文挿入"), QStringLiteral("定型文を挿入します。"));
    m_coShiftDec =
        addButton("CoShiftDec", QStringLiteral("≪ 前日シフト"), QStringLiteral("開始日と曜日を前日に移動します。"));
    m_coSiftInc = addButton("CoSiftInc", QStringLiteral("翌日(深夜)シフト ≫"),
                            QStringLiteral("開始日と曜日を翌日（深夜）に移動します。"));
    m_coEnd = addButton("CoEnd", QStringLiteral("決定(T)"), QStringLiteral("入力した内容を登録します。"));
    m_coCancel =
        addButton("CoCancel", QStringLiteral("キャンセル(C)"), QStringLiteral("入力した内容をキャンセルします。"));
    connect(m_coInsFixedShape, &QPushButton::clicked, this, &ReservationEntry::insertFixedPhrase);
    connect(m_coShiftDec, &QPushButton::clicked, this, [this] { shiftStartDate(false); });
    connect(m_coSiftInc, &QPushButton::clicked, this, [this] { shiftStartDate(true); });
    connect(m_coEnd, &QPushButton::clicked, this, &ReservationEntry::commit);
    connect(m_coCancel, &QPushButton::clicked, this, &ReservationEntry::reject);

    auto* layout = new QGridLayout(this);
    layout->addWidget(m_laSysName, 0, 0, 1, 3);
    layout->addWidget(dateFrame, 1, 0);
    layout->addWidget(startFrame, 1, 1);
    layout->addWidget(endFrame, 1, 2);
    layout->addWidget(weekFrame, 2, 0, 1, 2);
    auto* chCount = new QHBoxLayout;
    chCount->addWidget(chFrame);
    chCount->addWidget(countFrame);
    layout->addLayout(chCount, 2, 2);
    layout->addWidget(commentFrame, 3, 0, 1, 3);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {m_coInsFixedShape, m_coShiftDec, m_coSiftInc, m_coEnd, m_coCancel}) {
        buttons->addWidget(button);
    }
    layout->addLayout(buttons, 4, 0, 1, 3);
    // This runs last because every widget it orders must already exist.
    setTabOrderOfFields();
}

QGroupBox* ReservationEntry::buildDateFrame()
{
    const QString hint = m_kind == Kind::NewByDay ? kDateHint + QLatin1Char(' ') : kDateHint;
    auto* frame = new QGroupBox(QStringLiteral("開始日"), this);
    frame->setObjectName(QStringLiteral("FrameStartDate"));
    auto* row = new QHBoxLayout(frame);
    if (hasMonthField()) {
        m_teStartMonth = addDigitField("TeStartMonth", kDateTimeDigits, hint);
        auto* month = new QLabel(QStringLiteral("月"), frame);
        row->addWidget(m_teStartMonth);
        row->addWidget(month);
        focusOnClick(month, m_teStartMonth);
    }
    m_teStartDay = addDigitField("TeStartDay", kDateTimeDigits, hint);
    auto* day = new QLabel(QStringLiteral("日"), frame);
    row->addWidget(m_teStartDay);
    row->addWidget(day);
    focusOnClick(day, m_teStartDay);
    focusOnClick(frame, hasMonthField() ? m_teStartMonth : m_teStartDay);
    return frame;
}

QGroupBox* ReservationEntry::buildTimeFrame(const QString& title, std::array<DigitField*, 3>& fields)
{
    auto* frame = new QGroupBox(title, this);
    auto* row = new QHBoxLayout(frame);
    const std::array<QString, 3> units{QStringLiteral("時"), QStringLiteral("分"), QStringLiteral("秒")};
    const std::size_t count = hasSecondFields() ? 3 : 2;
    for (std::size_t i = 0; i < count; ++i) {
        // Hour fields get the 00–23 hint and the others the 00–59 hint; buildControls names the
        // fields afterwards.
        fields[i] = addDigitField("", kDateTimeDigits, i == 0 ? kHourHint : kMinuteHint);
        auto* unit = new QLabel(units[i], frame);
        row->addWidget(fields[i]);
        row->addWidget(unit);
        focusOnClick(unit, fields[i]);
    }
    focusOnClick(frame, fields[0]);
    return frame;
}

QGroupBox* ReservationEntry::buildWeekdayFrame()
{
    m_weekFrame = new QGroupBox(QStringLiteral("曜日"), this);
    m_weekFrame->setObjectName(QStringLiteral("FrameWeek"));
    auto* row = new QHBoxLayout(m_weekFrame);
    // Box index i matches weekday number i+1, as used by applyWeekdayDefault and by the digit keys
    // in previewKey.
    const QString captions = QStringLiteral("日月火水木金土");
    for (std::size_t i = 0; i < m_weekCheck.size(); ++i) {
        auto* box = new QCheckBox(captions.at(static_cast<qsizetype>(i)), m_weekFrame);
        box->setObjectName(QStringLiteral("WeekCheck%1").arg(i + 1));
        m_hints.insert(box, kWeekdayHint);
        m_weekCheck[i] = box;
        row->addWidget(box);
    }
    return m_weekFrame;
}

QGroupBox* ReservationEntry::frameAround(const QString& title, QWidget* field)
{
    auto* frame = new QGroupBox(title, this);
    auto* row = new QHBoxLayout(frame);
    row->addWidget(field);
    focusOnClick(frame, field);
    return frame;
}

DigitField* ReservationEntry::addDigitField(const char* name, int width, const QString& hint)
{
    auto* field = new DigitField(width, this);
    field->setObjectName(QString::fromLatin1(name));
    // Each field starts as all zeros, such as "00" or "000", which ValueOf reads as 0 and the date
    // defaults treat as empty.
    field->setText(QString(width, u'0'));
    field->setAlignment(Qt::AlignRight);
    QFont large = field->font();
    large.setPixelSize(24);
    field->setFont(large);
    // Only the three-digit channel field gets the wider box.
    field->setFixedWidth(width == kChannelDigits ? 80 : 56);
    m_hints.insert(field, hint);
    return field;
}

QPushButton* ReservationEntry::addButton(const char* name, const QString& caption, const QString& hint)
{
    auto* button = new QPushButton(caption, this);
    button->setObjectName(QString::fromLatin1(name));
    // Enter has no binding in this dialog.
    button->setAutoDefault(false);
    m_hints.insert(button, hint);
    return button;
}

void ReservationEntry::setTabOrderOfFields()
{
    std::vector<QWidget*> order{m_teStartMonth, m_teStartDay};
    order.insert(order.end(), m_startTime.begin(), m_startTime.end());
    order.insert(order.end(), m_endTime.begin(), m_endTime.end());
    order.insert(order.end(), m_weekCheck.begin(), m_weekCheck.end());
    order.insert(order.end(),
                 {m_teCh, m_teCount, m_teComment, m_coInsFixedShape, m_coShiftDec, m_coSiftInc, m_coEnd, m_coCancel});
    // Drops the null month and second fields of NewByDay, so setTabOrder links real widgets only.
    order.erase(std::remove(order.begin(), order.end(), nullptr), order.end());
    for (std::size_t i = 1; i < order.size(); ++i) {
        setTabOrder(order[i - 1], order[i]);
    }
}

void ReservationEntry::fillFromScratchRow()
{
    // This is called only for EditExisting, whose month and second fields all exist, so no null
    // checks are needed.
    const Reservation& r = m_context.schedule.at(0, 0);
    const std::array<int, 3> start{r.startTime.hour(), r.startTime.minute(), r.startTime.second()};
    const std::array<int, 3> end{r.endTime.hour(), r.endTime.minute(), r.endTime.second()};
    m_teStartMonth->setText(TwoDigits(r.startTime.date().month()));
    m_teStartDay->setText(TwoDigits(r.startTime.date().day()));
    for (std::size_t i = 0; i < 3; ++i) {
        m_startTime[i]->setText(TwoDigits(start[i]));
        m_endTime[i]->setText(TwoDigits(end[i]));
    }
    m_teCount->setText(r.remaining == kEndlessCount ? QStringLiteral("EL") : TwoDigits(r.remaining));
    m_teCh->setText(QStringLiteral("%1").arg(r.channel, 3, 10, QLatin1Char('0')));
    m_teComment->setPlainText(ShownComment(r.comment));
    for (std::size_t i = 0; i < m_weekCheck.size(); ++i) {
        // The scratch weekday flags are ints, and only the value 1 ticks a box.
        m_weekCheck[i]->setChecked(r.weekdays[i] == 1);
    }
}

bool ReservationEntry::previewKey(const KeyStroke& key)
{
    QWidget* focus = QApplication::focusWidget();
    // The comment field gets every key unchanged, so T, C and digits can be typed there.
    if (focus == m_teComment) {
        return false;
    }
    // Shift is ignored, so t and T both commit and c and C both cancel; any other modifier, such
    // as Ctrl, turns the shortcut off.
    const bool plain = (key.modifiers & ~Qt::ShiftModifier) == Qt::NoModifier;
    if (plain && key.key == Qt::Key_T) {
        commitByKey(m_coEnd);
        return true;
    }
    if (plain && key.key == Qt::Key_C) {
        commitByKey(m_coCancel);
        return true;
    }
    const auto box = std::find(m_weekCheck.begin(), m_weekCheck.end(), focus);
    // On a weekday box, digits 1 to 7 toggle the box of that number and move focus to it; 0, 8 and
    // 9 change nothing but still return true.
    if (box != m_weekCheck.end() && key.key >= Qt::Key_0 && key.key <= Qt::Key_9) {
        const int weekday = key.key - Qt::Key_0;
        if (weekday >= 1 && weekday <= 7) {
            QCheckBox* target = m_weekCheck[static_cast<std::size_t>(weekday - 1)];
            target->toggle();
            target->setFocus(Qt::OtherFocusReason);
        }
        return true;
    }
    return false;
}

bool ReservationEntry::eventFilter(QObject* watched, QEvent* event)
{
    // A press on the weekday frame focuses the first ticked box, scanning from index 0; with none
    // ticked, focus stays where it is.
    if (watched == m_weekFrame && event->type() == QEvent::MouseButtonPress) {
        const auto ticked =
            std::find_if(m_weekCheck.begin(), m_weekCheck.end(), [](const QCheckBox* box) { return box->isChecked(); });
        if (ticked != m_weekCheck.end()) {
            (*ticked)->setFocus(Qt::MouseFocusReason);
        }
    }
    return DialogBase::eventFilter(watched, event);
}

void ReservationEntry::showEvent(QShowEvent* event)
{
    DialogBase::showEvent(event);
    // A dialog larger than the screen keeps its top left corner, and so its title, in view.
    if (x() < 0 || y() < 0) {
        move(std::max(0, x()), std::max(0, y()));
    }
}

void ReservationEntry::focusMoved(QWidget* now)
{
    // Only widgets with a hint react, so labels, the system name and other windows are ignored.
    if (now == nullptr || !m_hints.contains(now)) {
        return;
    }
    setWindowTitle(m_hints.value(now));
    const bool dateField = now == m_teStartMonth || now == m_teStartDay;
    const bool weekdayBox = std::find(m_weekCheck.begin(), m_weekCheck.end(), now) != m_weekCheck.end();
    // Nothing is defaulted while focus sits on a date field, so the user can clear it. Moving to
    // any other hinted widget fills in today's date. Moving to anything except a weekday box also
    // ticks the start date's weekday when no box is ticked.
    if (dateField) {
        return;
    }
    applyDateDefault();
    if (!weekdayBox) {
        applyWeekdayDefault();
    }
}

void ReservationEntry::applyDateDefault()
{
    const DateCode today = m_context.clock.now().date();
    if (m_kind == Kind::NewByDay) {
        // NewByDay treats a zero day as empty, puts today's day there and moves the cursor to the
        // end.
        if (ValueOf(m_teStartDay) == 0) {
            m_teStartDay->setText(TwoDigits(today.day()));
            m_teStartDay->end(false);
        }
        return;
    }
    // The detailed kinds fill in a default only when month and day both read 0; a single zero is
    // left for validate to reject.
    if (ValueOf(m_teStartMonth) == 0 && ValueOf(m_teStartDay) == 0) {
        m_teStartMonth->setText(TwoDigits(today.month()));
        m_teStartDay->setText(TwoDigits(today.day()));
    }
}

void ReservationEntry::applyWeekdayDefault()
{
    const WeekdayBoxes boxes = weekdayBoxes();
    if (std::any_of(boxes.begin(), boxes.end(), [](bool ticked) { return ticked; })) {
        return;
    }
    // Ticks only the box of the entered start date's weekday: when WeekdayOf returns 1, box index
    // 0 is ticked.
    const MonthDay date = enteredStartDate();
    const int weekday = WeekdayOf(DateCode::fromParts(startYear(date), date.month, date.day));
    m_weekCheck[static_cast<std::size_t>(weekday - 1)]->setChecked(true);
}

MonthDay ReservationEntry::enteredStartDate() const
{
    const int day = ValueOf(m_teStartDay);
    // Without a month field, the month comes from NextMonthForDay, given the current time and the
    // typed day.
    const int month = hasMonthField() ? ValueOf(m_teStartMonth) : NextMonthForDay(m_context.clock.now(), day);
    return MonthDay{month, day};
}

int ReservationEntry::startYear(MonthDay date) const
{
    return NextYearForDate(m_context.clock.now(), date.month, date.day);
}

WeekdayBoxes ReservationEntry::weekdayBoxes() const
{
    WeekdayBoxes boxes{};
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        boxes[i] = m_weekCheck[i]->isChecked();
    }
    return boxes;
}

void ReservationEntry::setWeekdayBoxes(const WeekdayBoxes& boxes)
{
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        m_weekCheck[i]->setChecked(boxes[i]);
    }
}

void ReservationEntry::writeStartDate(MonthDay date)
{
    // Only the detailed kinds have a month field; NewByDay writes the day alone.
    if (m_teStartMonth != nullptr) {
        m_teStartMonth->setText(TwoDigits(date.month));
    }
    m_teStartDay->setText(TwoDigits(date.day));
}

void ReservationEntry::shiftStartDate(bool forward)
{
    restartInactivity();
    const DateCode today = m_context.clock.now().date();
    const MonthDay date = enteredStartDate();
    std::optional<MonthDay> shifted;
    if (hasMonthField()) {
        shifted = forward ? ShiftMonthDayForward(date, today) : ShiftMonthDayBack(date, today);
    } else {
        shifted = DayOnly(forward ? ShiftDayForward(date.day, today) : ShiftDayBack(date.day, today));
    }
    // An empty result means the date cannot move further; fields and boxes then stay as they were
    // and a warning is shown.
    if (!shifted) {
        refuseShift();
        return;
    }
    writeStartDate(*shifted);
    // The weekday boxes move in the same direction as the date.
    setWeekdayBoxes(forward ? RotateLater(weekdayBoxes()) : RotateEarlier(weekdayBoxes()));
}

void ReservationEntry::refuseShift()
{
    m_context.prompter.message(
        kCaution, QStringLiteral("これ以上シフトできません。") + u'\r' + QStringLiteral("開始日を見直してください。"),
        Prompter::Icon::Warning);
}

void ReservationEntry::insertFixedPhrase()
{
    // When the callback is empty, the button does nothing.
    if (!m_context.chooseFixedPhrase) {
        return;
    }
    const std::optional<QString> phrase = m_context.chooseFixedPhrase();
    // The restart comes after the chooser returns, so time spent choosing does not count toward
    // the inactivity close.
    restartInactivity();
    if (phrase) {
        m_teComment->appendText(*phrase);
    }
}

void ReservationEntry::commit()
{
    Schedule& schedule = m_context.schedule;
    // The schedule gets the current time before the reservation is written and settled.
    schedule.now = m_context.clock.now();
    // The defaults are applied again because a commit by button or key can come without focus ever
    // leaving a date field.
    applyDateDefault();
    applyWeekdayDefault();
    if (m_kind == Kind::NewByDay) {
        restartInactivity();
    }
    // The weekday flags go to the scratch row first; writeReservation copies them from there into
    // the slot.
    const WeekdayBoxes boxes = weekdayBoxes();
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        schedule.at(0, 0).weekdays[i] = boxes[i] ? 1 : 0;
    }

    EnteredFields fields;
    fields.date = enteredStartDate();
    fields.year = startYear(fields.date);
    for (std::size_t i = 0; i < 3; ++i) {
        fields.start[i] = ValueOf(m_startTime[i]);
        fields.end[i] = ValueOf(m_endTime[i]);
    }
    fields.endless = m_teCount->isEndless();
    fields.count = fields.endless ? kEndlessCount : ValueOf(m_teCount);
    fields.channel = ValueOf(m_teCh);

    if (!validate(fields)) {
        m_context.prompter.message(kCaution, QStringLiteral("設定に誤りがあります！"), Prompter::Icon::Warning);
        return;
    }
    // This runs only after validation passes, so the date-function question is never asked about
    // invalid input.
    if (!dateFunctionAllowsCommit()) {
        return;
    }
    // An edit overwrites its own slot; a new reservation goes to slot 1 after MakeRoomAtTop on the
    // system's table.
    int slot = m_editedSlot;
    if (m_kind != Kind::EditExisting) {
        MakeRoomAtTop(schedule, m_system);
        slot = 1;
    }
    writeReservation(slot, fields);
    m_committed = true;

    // The third callback selects row settledSlot − 1 for an edit (slot 3 selects row 2) and row 0
    // for a new reservation. It then shows overlap warnings for the settled slot.
    const SettleActions actions{
        m_context.saveSchedule,
        [this](int) {
            if (m_context.reservationListChanged) {
                m_context.reservationListChanged();
            }
        },
        [this](int system, int settledSlot) {
            if (m_context.selectListRow) {
                m_context.selectListRow(m_kind == Kind::EditExisting ? settledSlot - 1 : 0);
            }
            ShowOverlapWarnings(m_context.schedule, m_context.prompter, system, settledSlot);
        },
    };
    SettleReservation(schedule, m_system, slot, actions);
    // Closes exec() in the opener, which then reads committed().
    accept();
}

bool ReservationEntry::validate(const EnteredFields& fields)
{
    // Each failed test takes the focus, so it ends on the last failed field in this order.
    bool valid = true;
    const auto fail = [&valid](QWidget* field) {
        valid = false;
        field->setFocus(Qt::OtherFocusReason);
    };
    if (!fields.endless && fields.count == 0) {
        fail(m_teCount);
    }
    // The indices run downward, so within each time the hour is tested last; a failing hour
    // therefore takes focus over a failing minute.
    for (std::size_t i = hasSecondFields() ? 3 : 2; i-- > 0;) {
        if (fields.end[i] > (i == 0 ? kLastHour : kLastMinuteOrSecond)) {
            fail(m_endTime[i]);
        }
    }
    for (std::size_t i = hasSecondFields() ? 3 : 2; i-- > 0;) {
        if (fields.start[i] > (i == 0 ? kLastHour : kLastMinuteOrSecond)) {
            fail(m_startTime[i]);
        }
    }
    const WeekdayBoxes boxes = weekdayBoxes();
    if (std::none_of(boxes.begin(), boxes.end(), [](bool ticked) { return ticked; })) {
        // With no box ticked, focus goes to the first box.
        fail(m_weekCheck[0]);
    }
    // The day is checked against the month's length in the start year only when the month itself
    // is valid. Day 29 of month 2, for example, passes only where LastDayOfMonth(2, year) gives
    // 29.
    if (fields.date.month < 1 || fields.date.month > 12) {
        fail(m_teStartMonth);
    } else if (fields.date.day < 1 || fields.date.day > LastDayOfMonth(fields.date.month, fields.year)) {
        fail(m_teStartDay);
    }
    return valid;
}

bool ReservationEntry::dateFunctionAllowsCommit()
{
    const QString comment = m_teComment->toPlainText();
    const QStringView text(comment);
    // Every position is scanned, and the first marker found decides the outcome. %nextweek$ or
    // %today$ asks the user and returns the answer; %tomorrow$ only informs and allows the commit.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QStringView rest = text.sliced(i);
        if (rest.startsWith(u"%nextweek$") || rest.startsWith(u"%today$")) {
            return m_context.prompter.ask(kCaution, QStringLiteral("この予約には日付関数が含まれています。") + u'\r' +
                                                        QStringLiteral("開始日のシフトを行いましたか？"));
        }
        if (rest.startsWith(u"%tomorrow$")) {
            m_context.prompter.message(kCaution,
                                       QStringLiteral("この予約には日付関数が含まれています。") + u'\r' +
                                           QStringLiteral("開始日は自動的にシフトされます。") + u'\r' + u'\r' +
                                           QStringLiteral("日付関数が３行目以外にある場合も自動的にシフトします。"),
                                       Prompter::Icon::Warning);
            return true;
        }
    }
    // With no marker found, the commit goes ahead.
    return true;
}

void ReservationEntry::writeReservation(int slot, const EnteredFields& fields)
{
    Schedule& schedule = m_context.schedule;
    Reservation& r = schedule.at(m_system, slot);
    // Both times are composed on the start date. NormalizeEnd runs after both are set, so it sees
    // the new start and end.
    const DateCode date = DateCode::fromParts(fields.year, fields.date.month, fields.date.day);
    r.remaining = static_cast<std::int16_t>(fields.count);
    r.startTime = TimeCode::compose(date, TimeOfDay(fields.start));
    r.endTime = TimeCode::compose(date, TimeOfDay(fields.end));
    NormalizeEnd(schedule, m_system, slot);
    // The weekday flags come from the scratch row that commit filled.
    r.weekdays = schedule.at(0, 0).weekdays;
    r.channel = static_cast<std::int16_t>(fields.channel);
    // LF line breaks from the field are stored as CR LF.
    r.comment = StoredComment(m_teComment->toPlainText());
}

} // namespace quillan
