/*
 * Gives every dialog shared behaviour through an application-wide event filter. Key presses are
 * previewed once at their first target, mapped for keypad digits and then offered to previewKey.
 * Plain letters outside free-text fields press the button whose caption ends in that letter in
 * parentheses. Mouse presses move the focus to registered fields. Focus changes, edits and key
 * presses restart an inactivity timer, and when the timer runs out the dialog rejects, unless
 * another window covers it. m_closingItself marks closes made through done, which are the only
 * ones closeEvent lets through.
 */
#include "dialog_base.h"

#include "digit_field.h"

#include "session/session.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTextEdit>
#include <QTimer>

#include <optional>

namespace quillan {
namespace {

// How often an inactivity close that is held back by a window over the dialog looks again.
constexpr int kCoveredRetryMs = 1000;

} // namespace

bool IsFreeTextField(const QWidget* widget)
{
    // Digit fields are ruled out before the line-edit test, so a letter typed in one still reaches
    // the buttons.
    if (qobject_cast<const DigitField*>(widget) != nullptr) {
        return false;
    }
    const auto* line = qobject_cast<const QLineEdit*>(widget);
    return (line != nullptr && !line->isReadOnly()) || qobject_cast<const QTextEdit*>(widget) != nullptr ||
           qobject_cast<const QPlainTextEdit*>(widget) != nullptr;
}

DialogBase::DialogBase(Inactivity inactivity, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint),
      m_inactivity(inactivity)
{
    setModal(true);
    if (m_inactivity != Inactivity::Never) {
        m_tiTimeOver = new QTimer(this);
        m_tiTimeOver->setObjectName(QStringLiteral("TiTimeOver"));
        connect(m_tiTimeOver, &QTimer::timeout, this, &DialogBase::inactivityElapsed);
    }
    // The filter sees events for every object in the application, which is why each handler checks
    // belongsHere.
    qApp->installEventFilter(this);
    // The connection is kept so that the destructor can drop it before the widget's teardown moves
    // the focus.
    m_focusWatch =
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { focusChanged(now); });
}

DialogBase::~DialogBase()
{
    // The widget's own teardown moves the focus; by then this is no dialog of ours any more.
    disconnect(m_focusWatch);
    qApp->removeEventFilter(this);
}

void DialogBase::attachSession(Session& session)
{
    m_session = &session;
    connect(&session, &Session::stopping, this, [this] {
        if (isVisible()) {
            reject();
        }
    });
}

int DialogBase::exec()
{
    // A program that is already stopping gets Rejected without the dialog ever being shown.
    if (m_session && m_session->stopRequested()) {
        return Rejected;
    }
    std::optional<Session::TimerPause> pause;
    if (m_session) {
        // The pause object lives until exec returns, which covers the whole time the dialog is
        // open.
        pause.emplace(m_session->pauseTimers());
    }
    return QDialog::exec();
}

void DialogBase::focusOnClick(QWidget* trigger, QWidget* field)
{
    m_focusTargets.insert(trigger, field);
}

void DialogBase::commitByKey(QAbstractButton* button)
{
    QCoreApplication::processEvents();
    // A disabled or hidden button is never clicked by a letter key.
    if (button->isEnabled() && button->isVisible()) {
        button->click();
    }
}

void DialogBase::restartInactivity()
{
    if (m_tiTimeOver == nullptr) {
        return;
    }
    m_elapsedTicks = 0;
    m_tiTimeOver->stop();
    // AfterTenMinutes uses 60-second ticks that inactivityElapsed counts to ten; After65Seconds
    // uses a single 65-second period.
    m_tiTimeOver->start(m_inactivity == Inactivity::AfterTenMinutes ? kLongInactivityTickMs : kInactivityMs);
}

bool DialogBase::previewKey(const KeyStroke&)
{
    return false;
}

void DialogBase::done(int result)
{
    // closeEvent lets this close through only while the flag is set.
    m_closingItself = true;
    QDialog::done(result);
    m_closingItself = false;
}

void DialogBase::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    watchActivity();
    // The size is fixed and the dialog centred only on the first show, so a dialog shown again
    // keeps its place.
    if (!m_placed) {
        m_placed = true;
        adjustSize();
        setFixedSize(size());
        const QRect screenArea = screen()->geometry();
        move(screenArea.x() + (screenArea.width() - width()) / 2,
             screenArea.y() + (screenArea.height() - height()) / 2);
    }
    restartInactivity();
}

void DialogBase::hideEvent(QHideEvent* event)
{
    // A dialog hidden while one it opened is shown waits for that one, not for the clock.
    if (m_tiTimeOver != nullptr && !m_closingItself) {
        m_tiTimeOver->stop();
    }
    QDialog::hideEvent(event);
}

void DialogBase::closeEvent(QCloseEvent* event)
{
    // Alt+F4 and the window manager's close: the dialog closes only through its own controls.
    if (!m_closingItself) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void DialogBase::keyPressEvent(QKeyEvent* event)
{
    // Esc and Enter act only where a dialog binds them itself.
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool DialogBase::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        // Seen once, where it is first delivered: to the focused control, or to the dialog
        // itself when nothing has the focus.
        const QWidget* focus = QApplication::focusWidget();
        // The filter sees the event once for each widget it travels up through, so only the first,
        // e.g. the focused field and not its frame, counts.
        const bool firstDelivery = focus != nullptr ? watched == focus : watched == this;
        if (firstDelivery && belongsHere(watched)) {
            // Returning true here keeps the event from the control.
            return previewKeyPress(static_cast<QKeyEvent*>(event));
        }
        break;
    }
    case QEvent::MouseButtonPress:
        // The QPointer turns empty once the target field is deleted, and the click then does
        // nothing.
        if (const auto target = m_focusTargets.value(watched); target) {
            target->setFocus(Qt::MouseFocusReason);
        } else if (belongsHere(watched) && watched->parent() != nullptr &&
                   qobject_cast<QAbstractItemView*>(watched->parent()) != nullptr) {
            restartInactivity(); // a click into a list
        }
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

bool DialogBase::previewKeyPress(QKeyEvent* event)
{
    restartInactivity();
    const KeyStroke stroke = MapKeypadDigit(event->key(), event->modifiers());
    if (previewKey(stroke)) {
        return true;
    }
    const bool plainLetter =
        stroke.key >= Qt::Key_A && stroke.key <= Qt::Key_Z && (stroke.modifiers & ~Qt::ShiftModifier) == Qt::NoModifier;
    if (plainLetter && !IsFreeTextField(QApplication::focusWidget())) {
        return pressCaptionLetter(stroke.key);
    }
    return false;
}

bool DialogBase::pressCaptionLetter(int key)
{
    // For "決定(T)" this captures T. Qt::Key_A to Key_Z equal the upper-case letters' code points,
    // so the two compare directly.
    static const QRegularExpression letterInParentheses(QStringLiteral("\\(([A-Z])\\)$"));
    const QList<QAbstractButton*> buttons = findChildren<QAbstractButton*>();
    // The first matching button in findChildren order wins.
    for (QAbstractButton* button : buttons) {
        const QRegularExpressionMatch match = letterInParentheses.match(button->text());
        if (match.hasMatch() && match.captured(1).front().unicode() == key) {
            commitByKey(button);
            return true;
        }
    }
    return false;
}

void DialogBase::watchActivity()
{
    // This runs at the first show, when the subclass has built all its children.
    if (m_activityWatched) {
        return;
    }
    m_activityWatched = true;
    const QList<QPushButton*> buttons = findChildren<QPushButton*>();
    for (QPushButton* button : buttons) {
        // Enter must not press a button the dialog did not bind it to.
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    const QList<QWidget*> widgets = findChildren<QWidget*>();
    for (QWidget* widget : widgets) {
        if (!IsFreeTextField(widget)) {
            continue;
        }
        if (auto* line = qobject_cast<QLineEdit*>(widget)) {
            // textEdited fires only for the user's edits, so the dialog's own setText calls do not
            // count as activity.
            connect(line, &QLineEdit::textEdited, this, &DialogBase::restartInactivity);
        } else if (auto* text = qobject_cast<QTextEdit*>(widget)) {
            connect(text, &QTextEdit::textChanged, this, &DialogBase::restartInactivity);
        } else if (auto* plain = qobject_cast<QPlainTextEdit*>(widget)) {
            connect(plain, &QPlainTextEdit::textChanged, this, &DialogBase::restartInactivity);
        }
    }
}

void DialogBase::focusChanged(QWidget* now)
{
    if (now == nullptr || !belongsHere(now) || now == this) {
        return;
    }
    restartInactivity();
    if (auto* line = qobject_cast<QLineEdit*>(now)) {
        // After the field's own focus handling, which may select the whole text.
        QTimer::singleShot(0, line, [line] { line->end(false); });
    }
}

void DialogBase::inactivityElapsed()
{
    // Ticks 1 to 9 return here; the tenth closes the dialog.
    if (m_inactivity == Inactivity::AfterTenMinutes && ++m_elapsedTicks < kLongInactivityTicks) {
        return;
    }
    // Never under a message box or a child window: look again once it may have gone.
    if (coveredByAnotherWindow()) {
        // The tick count is already at ten, so the next timeout, a second later, goes straight to
        // the cover check.
        m_tiTimeOver->start(kCoveredRetryMs);
        return;
    }
    m_tiTimeOver->stop();
    reject();
}

bool DialogBase::coveredByAnotherWindow() const
{
    // Another modal window, such as a message box or a child dialog, becomes the active modal
    // widget in this dialog's place.
    return QApplication::activePopupWidget() != nullptr || QApplication::activeModalWidget() != this;
}

bool DialogBase::belongsHere(const QObject* object) const
{
    const auto* widget = qobject_cast<const QWidget*>(object);
    // A child dialog is a window of its own, so its widgets do not belong here.
    return widget != nullptr && widget->window() == this;
}

} // namespace quillan
