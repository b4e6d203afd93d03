// What every dialog shares: modality, closing, inactivity, keys, caret, digit fields.
#include "ui/dialog_base.h"
#include "ui/digit_field.h"
#include "ui/list_selection.h"

#include "session/session.h"
#include "started_session.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace quillan {
namespace {

// A dialog with one of each kind of control, recording what it was asked to do.
class SampleDialog final : public DialogBase
{
public:
    // The default is the 65-second variant, so every DialogBaseTest fixture test runs against the
    // short timer. DialogInactivityTest passes the other two variants explicitly.
    explicit SampleDialog(Inactivity inactivity = Inactivity::After65Seconds) : DialogBase(inactivity)
    {
        auto* layout = new QVBoxLayout(this);
        frame = new QGroupBox(QStringLiteral("枠"), this);
        auto* inFrame = new QVBoxLayout(frame);
        comment = new QLineEdit(frame);
        comment->setObjectName(QStringLiteral("TeComment"));
        inFrame->addWidget(comment);
        unitLabel = new QLabel(QStringLiteral("分"), this);
        // Width 3 matches the three-digit field in the mail dialog. The tests here only need a
        // DigitField that the caption letter and the keypad digits can be tried on.
        digits = new DigitField(3, this);
        digits->setObjectName(QStringLiteral("TextInterval"));
        list = new QListWidget(this);
        list->addItems({QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")});
        ok = new QPushButton(QStringLiteral("決定(T)"), this);
        // The handler appends the digit field's text as it stands at click time. This lets
        // CommitByKeyReadsTheLastTypedDigit tell whether a digit still waiting in the queue
        // reached the field before the button ran.
        QObject::connect(ok, &QPushButton::clicked, this, [this] { committed.append(digits->text()); });
        layout->addWidget(frame);
        layout->addWidget(unitLabel);
        layout->addWidget(digits);
        layout->addWidget(list);
        layout->addWidget(ok);
        // Pairs a control that cannot take focus with the field it labels.
        // ClicksOnAFrameOrAUnitLabelFocusTheirField checks that a click on the frame focuses the
        // comment field and a click on the unit label focuses the digit field.
        focusOnClick(frame, comment);
        focusOnClick(unitLabel, digits);
    }

    // Looks the inactivity timer up by its object name. It is null for Inactivity::Never, because
    // no such timer is created then, as the last inactivity test checks.
    QTimer* timeOver() const { return findChild<QTimer*>(QStringLiteral("TiTimeOver")); }
    // Emits timeout directly, so the tests never wait for the real interval. One call stands for
    // one elapsed period, or one tick of the long variant.
    void fireTimeOver() const { QMetaObject::invokeMethod(timeOver(), "timeout"); }

    QGroupBox* frame = nullptr;
    QLineEdit* comment = nullptr;
    QLabel* unitLabel = nullptr;
    DigitField* digits = nullptr;
    QListWidget* list = nullptr;
    QPushButton* ok = nullptr;
    // Gets one entry per OK click, holding the digit field's text at that moment. It stays empty
    // if the button never fired.
    QStringList committed;
    // Gets one entry for each stroke the base class passes to previewKey, in arrival order.
    std::vector<KeyStroke> previewed;

protected:
    // Records the stroke and returns false, so this override takes no key away. The key tests see
    // both what was previewed and how the focused control reacted.
    bool previewKey(const KeyStroke& key) override
    {
        previewed.push_back(key);
        return false;
    }
};

class DialogBaseTest : public testing::Test
{
protected:
    // The key and focus tests need the dialog exposed and active. Without an active window,
    // setFocus and the simulated key clicks would not reach the child controls.
    void SetUp() override
    {
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        QApplication::setActiveWindow(&dialog);
    }

    SampleDialog dialog;
};

TEST_F(DialogBaseTest, IsModalWithoutCloseBoxAndIgnoresCloseRequestsAndEsc)
{
    EXPECT_TRUE(dialog.isModal());
    EXPECT_FALSE(dialog.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(dialog.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(dialog.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    // Equal minimum and maximum sizes mean the user cannot resize the dialog.
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());

    // A close event sent straight to the dialog stands for the window manager's close request. The
    // base leaves it unaccepted, and close() likewise reports failure.
    QCloseEvent request;
    QApplication::sendEvent(&dialog, &request);
    EXPECT_FALSE(request.isAccepted());
    EXPECT_FALSE(dialog.close());
    dialog.digits->setFocus();
    QTest::keyClick(dialog.digits, Qt::Key_Escape);
    QTest::keyClick(dialog.digits, Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible());
    // Return in a digit field must not act as a default-button press. So neither Esc nor Return
    // closes the dialog or commits anything.
    EXPECT_TRUE(dialog.committed.isEmpty()); // Enter pressed no button
}

TEST_F(DialogBaseTest, IsCentredOnTheScreen)
{
    const QRect screen = dialog.screen()->geometry();
    // The expected position is half the leftover screen space, rounded down by integer division.
    // For example, a 1920-wide screen and a 401-wide dialog give (1920 - 401) / 2 = 759.
    EXPECT_EQ(dialog.x(), (screen.width() - dialog.width()) / 2);
    EXPECT_EQ(dialog.y(), (screen.height() - dialog.height()) / 2);
}

TEST_F(DialogBaseTest, CaptionLetterPressesTheButtonOutsideFreeTextFields)
{
    dialog.digits->setFocus();
    // The OK caption is "決定(T)". Outside free-text fields, a bare T presses it. The digit field is
    // empty, so the one recorded commit is an empty string.
    QTest::keyClick(dialog.digits, Qt::Key_T);
    EXPECT_EQ(dialog.committed, QStringList{QString()});
    dialog.list->setFocus();
    // Shift+T in the list also counts as the caption letter, so committed grows to two.
    QTest::keyClick(dialog.list, Qt::Key_T, Qt::ShiftModifier);
    EXPECT_EQ(dialog.committed.size(), 2);
    // In a free-text field the letter is typed.
    dialog.comment->setFocus();
    // In a free-text field both letters are typed as text and no button fires; committed stays at
    // two.
    QTest::keyClicks(dialog.comment, QStringLiteral("tT"));
    EXPECT_EQ(dialog.comment->text(), QStringLiteral("tT"));
    EXPECT_EQ(dialog.committed.size(), 2);
    // With Ctrl it is no caption letter.
    dialog.digits->setFocus();
    QTest::keyClick(dialog.digits, Qt::Key_T, Qt::ControlModifier);
    EXPECT_EQ(dialog.committed.size(), 2);
}

TEST_F(DialogBaseTest, CommitByKeyReadsTheLastTypedDigit)
{
    dialog.digits->setFocus();
    // The 7 is still waiting in the queue when T is handled.
    QCoreApplication::postEvent(dialog.digits,
                                new QKeyEvent(QEvent::KeyPress, Qt::Key_7, Qt::NoModifier, QStringLiteral("7")));
    // The 7 was only posted, while this T is sent synchronously. A commit of "7" rather than ""
    // shows the dialog applies the queued digit to the field before the button handler reads it.
    QKeyEvent letter(QEvent::KeyPress, Qt::Key_T, Qt::NoModifier, QStringLiteral("t"));
    QApplication::sendEvent(dialog.digits, &letter);
    EXPECT_EQ(dialog.committed, QStringList{QStringLiteral("7")});
}

TEST_F(DialogBaseTest, KeypadDigitsArriveAsMainRowDigitsOncePerKey)
{
    dialog.list->setFocus();
    // A keypad 4 and a main-row 4 must reach previewKey as the same KeyStroke {Key_4, NoModifier}.
    // Exactly two entries prove each physical key is previewed only once.
    QTest::keyClick(dialog.list, Qt::Key_4, Qt::KeypadModifier);
    QTest::keyClick(dialog.list, Qt::Key_4);
    ASSERT_EQ(dialog.previewed.size(), 2u);
    EXPECT_EQ(dialog.previewed[0], (KeyStroke{Qt::Key_4, Qt::NoModifier}));
    EXPECT_EQ(dialog.previewed[1], dialog.previewed[0]);
    dialog.digits->setFocus();
    // In the digit field a keypad digit is typed like a main-row one.
    QTest::keyClick(dialog.digits, Qt::Key_4, Qt::KeypadModifier);
    EXPECT_EQ(dialog.digits->text(), QStringLiteral("4"));
}

TEST_F(DialogBaseTest, InactivityClosesAfter65SecondsWithoutSaving)
{
    ASSERT_NE(dialog.timeOver(), nullptr);
    EXPECT_TRUE(dialog.timeOver()->isActive());
    // While the dialog is open the short timer runs with interval kInactivityMs.
    EXPECT_EQ(dialog.timeOver()->interval(), DialogBase::kInactivityMs);
    QSignalSpy rejected(&dialog, &QDialog::rejected);
    // A timeout closes the dialog as a rejection, emitting rejected exactly once. It never clicks
    // OK, so committed stays empty and nothing is saved.
    dialog.fireTimeOver();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(rejected.count(), 1);
    EXPECT_TRUE(dialog.committed.isEmpty());
}

TEST_F(DialogBaseTest, KeysFocusEditsAndListClicksRestartTheInactivityTimer)
{
    QTimer* timer = dialog.timeOver();
    // Each entry names an input that must restart the timer. The name is streamed into the failure
    // message, so a failing loop pass says which activity broke.
    const std::vector<std::pair<const char*, std::function<void()>>> activities = {
        {"key", [this] { QTest::keyClick(dialog.digits, Qt::Key_5); }},
        {"focus", [this] { dialog.list->setFocus(); }},
        {"edit", [this] { dialog.comment->setFocus(); }},
        {"list click",
         [this] {
             QTest::mouseClick(dialog.list->viewport(), Qt::LeftButton, {},
                               dialog.list->visualItemRect(dialog.list->item(1)).center());
         }},
    };
    dialog.digits->setFocus();
    for (const auto& [name, act] : activities) {
        // Stopping the timer first means that isActive afterwards can only be true if the activity
        // itself restarted it.
        timer->stop();
        act();
        // Focus changes and mouse clicks may arrive as posted events. This flush lets them be
        // handled before the timer is checked.
        QCoreApplication::processEvents();
        EXPECT_TRUE(timer->isActive()) << name;
    }
    // An edit of a free-text field that came without a key (an input method, a paste).
    timer->stop();
    // Emitting textEdited directly stands for an edit that comes with no key event. The dialog
    // must restart on the signal itself, not only on keys.
    Q_EMIT dialog.comment->textEdited(QStringLiteral("x"));
    EXPECT_TRUE(timer->isActive());
}

TEST_F(DialogBaseTest, InactivityWaitsForAMessageBoxOverTheDialog)
{
    // A modal message box parented to the dialog stands for a prompt that is still awaiting an
    // answer.
    QMessageBox box(QMessageBox::Warning, QStringLiteral("注意！"), QStringLiteral("x"), QMessageBox::Ok, &dialog);
    box.setModal(true);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    // A timeout while the box is shown must not close the dialog. The timer is left active so the
    // check repeats on the next period.
    dialog.fireTimeOver();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(dialog.timeOver()->isActive()); // it looks again
    box.close();
    // Lets the box's close be fully handled, so the next timeout no longer sees it and closes the
    // dialog.
    QCoreApplication::processEvents();
    dialog.fireTimeOver();
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(DialogBaseTest, CaretGoesToTheEndWhenAFieldGetsTheFocus)
{
    // Four characters, so the end of the text is cursor position 4.
    dialog.comment->setText(QStringLiteral("ニュース"));
    dialog.comment->setCursorPosition(0);
    dialog.list->setFocus();
    // Tab focus normally selects a QLineEdit's whole text. The base must instead put the caret at
    // the end with nothing selected.
    dialog.comment->setFocus(Qt::TabFocusReason); // a field reached by Tab selects its text
    // Lets any caret move the base posts on focus run before the check.
    QCoreApplication::processEvents();
    EXPECT_EQ(dialog.comment->cursorPosition(), 4);
    EXPECT_FALSE(dialog.comment->hasSelectedText());
}

TEST_F(DialogBaseTest, ClicksOnAFrameOrAUnitLabelFocusTheirField)
{
    dialog.list->setFocus();
    QTest::mouseClick(dialog.unitLabel, Qt::LeftButton);
    EXPECT_TRUE(dialog.digits->hasFocus());
    // Point (2, 2) lies on the group box's own border, away from the line edit inside it. The
    // click therefore lands on the frame itself.
    QTest::mouseClick(dialog.frame, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_TRUE(dialog.comment->hasFocus());
}

TEST(DialogInactivityTest, LongVariantClosesAfterTenMinuteTicksAndNoneNever)
{
    // Built without the fixture, so a separate dialog can use the long variant.
    SampleDialog longer(DialogBase::Inactivity::AfterTenMinutes);
    longer.show();
    EXPECT_EQ(longer.timeOver()->interval(), DialogBase::kLongInactivityTickMs);
    // With kLongInactivityTicks ticks per timeout, ticks 1 to kLongInactivityTicks - 1 must leave
    // the dialog open. For ten ticks that is nine fired ticks.
    for (int tick = 1; tick < DialogBase::kLongInactivityTicks; ++tick) {
        longer.fireTimeOver();
    }
    EXPECT_TRUE(longer.isVisible());
    // Restarting resets the tick count. Another nine ticks still leave the dialog open, and only
    // the following tick closes it.
    longer.restartInactivity(); // some input: ten more ticks
    for (int tick = 1; tick < DialogBase::kLongInactivityTicks; ++tick) {
        longer.fireTimeOver();
    }
    EXPECT_TRUE(longer.isVisible());
    longer.fireTimeOver();
    EXPECT_FALSE(longer.isVisible());

    SampleDialog never(DialogBase::Inactivity::Never);
    never.show();
    // The Never variant creates no inactivity timer at all.
    EXPECT_EQ(never.timeOver(), nullptr);
}

TEST(DigitFieldTest, TakesOnlyDigitsAndOverwritesWhenFull)
{
    DigitField field(2);
    field.show();
    field.setText(QStringLiteral("00"));
    // maxLength is one more than the digit width: 3 for width 2.
    EXPECT_EQ(field.maxLength(), 3);
    QTest::keyClick(&field, Qt::Key_1);
    // In a full field, a typed digit scrolls in at the end and drops the leftmost one: "00" + 1
    // gives "01", then + 2 gives "12".
    EXPECT_EQ(field.text(), QStringLiteral("01"));
    // Letters, signs, spaces and points are all refused, so the text stays "01".
    QTest::keyClicks(&field, QStringLiteral("a-+ ."));
    EXPECT_EQ(field.text(), QStringLiteral("01"));
    QTest::keyClick(&field, Qt::Key_2);
    EXPECT_EQ(field.text(), QStringLiteral("12"));
    field.setCursorPosition(0);
    // With the caret at 0, a digit overwrites instead of inserting: "12" becomes "52" and the
    // caret moves to 1.
    QTest::keyClick(&field, Qt::Key_5);
    EXPECT_EQ(field.text(), QStringLiteral("52"));
    EXPECT_EQ(field.cursorPosition(), 1);
    // Backspace at position 1 removes the "5", leaving "2".
    QTest::keyClick(&field, Qt::Key_Backspace);
    EXPECT_EQ(field.text(), QStringLiteral("2"));
    // Pasted text loses everything but its digits.
    field.clear();
    // Inserted text such as a paste keeps only its digits, so "a9b" becomes "9".
    field.insert(QStringLiteral("a9b"));
    EXPECT_EQ(field.text(), QStringLiteral("9"));
}

TEST(ListSelectionTest, PassesTwoRowsBelowBeforeSelectingTheRow)
{
    struct Case
    {
        int rows;
        int chosen;
        QList<int> path;
    };
    // The row two below the chosen one is made current first, clamped to the last row, and then
    // the chosen row. For 10 rows and row 3 the path is 5 then 3. For 5 rows it clamps to 4. For 4
    // rows the clamp lands on 3 itself, so only one change is seen. For row 0 of 10 the path is 2
    // then 0.
    for (const Case& c : {Case{10, 3, {5, 3}}, Case{5, 3, {4, 3}}, Case{4, 3, {3}}, Case{10, 0, {2, 0}}}) {
        QListWidget list;
        for (int row = 0; row < c.rows; ++row) {
            list.addItem(QString::number(row));
        }
        QList<int> path;
        // Records every current-row change, so the test sees the intermediate row as well as the
        // final one.
        QObject::connect(&list, &QListWidget::currentRowChanged, [&path](int row) { path.append(row); });
        SelectKeepingRowsBelowInView(list, c.chosen);
        EXPECT_EQ(path, c.path) << c.rows << ' ' << c.chosen;
        EXPECT_EQ(list.currentRow(), c.chosen);
    }
    QListWidget empty;
    // An empty list must be left without a current row rather than failing.
    SelectKeepingRowsBelowInView(empty, 0);
    EXPECT_EQ(empty.currentRow(), -1);
}

class DialogSessionTest : public testing::Test, public test::StartedSession
{
protected:
    // Starts the session at a fixed time code so the session tests do not depend on the clock.
    DialogSessionTest() : StartedSession(TimeCode{20240106205959}) {}
};

TEST_F(DialogSessionTest, SchedulerIsPausedWhileTheDialogIsOpen)
{
    SampleDialog dialog;
    dialog.attachSession(session);
    bool runningWhileOpen = true;
    // A zero-delay single shot runs inside exec's own event loop, so it sees the session while the
    // dialog is open. It then rejects, so that exec returns.
    QTimer::singleShot(0, &dialog, [&] {
        runningWhileOpen = session.timersRunning();
        dialog.reject();
    });
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    EXPECT_FALSE(runningWhileOpen);
    // After exec returns, the session's timers are running again.
    EXPECT_TRUE(session.timersRunning());
}

TEST_F(DialogSessionTest, StopOfTheProgramEndsTheDialog)
{
    SampleDialog dialog;
    dialog.attachSession(session);
    // requestStop is queued to run inside exec. The dialog must end as Rejected, and the timers
    // stay stopped afterwards.
    QTimer::singleShot(0, &session, &Session::requestStop);
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    EXPECT_FALSE(session.timersRunning());
    // Once stopping, a dialog does not open at all.
    SampleDialog later;
    later.attachSession(session);
    // With no single shot queued, this exec can only return because the dialog refuses to open for
    // a session that is already stopping.
    EXPECT_EQ(later.exec(), QDialog::Rejected);
}

} // namespace
} // namespace quillan
