#pragma once

#include "core/input_helpers.h"

#include <QDialog>
#include <QHash>
#include <QPointer>

#include <utility>

class QAbstractButton;
class QTimer;

namespace quillan {

class Session;

// What every dialog of the program shares: it is modal and centred on the screen, has a fixed
// frame that only its own buttons, keys or inactivity timer close, sees each key before the
// focused control (keypad digits count as digits, a letter in parentheses in a button's caption
// presses that button outside free-text fields), puts the caret at the end of a field that gets
// the focus, and closes itself without saving after a time without input.
class DialogBase : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DialogBase)

public:
    enum class Inactivity
    {
        After65Seconds,  // one 65-second period
        AfterTenMinutes, // ten 60-second periods
        Never,
    };

    static constexpr int kInactivityMs = 65000;
    static constexpr int kLongInactivityTickMs = 60000;
    static constexpr int kLongInactivityTicks = 10;

    explicit DialogBase(Inactivity inactivity, QWidget* parent = nullptr);
    ~DialogBase() override;

    // While the dialog is open the session's scheduler is paused; when the program stops, the
    // dialog just ends.
    void attachSession(Session& session);
    int exec() override;

    // Clicks on `trigger`, a frame or a unit label, move the focus to `field`.
    void focusOnClick(QWidget* trigger, QWidget* field);
    // Lets pending input reach its fields first, so the values read are the last typed.
    void commitByKey(QAbstractButton* button);
    // Starts the inactivity period again from now.
    void restartInactivity();

protected:
    // A key-down before the focused control sees it, keypad digits already mapped. True when
    // the dialog acted on it and the control is not to get it.
    virtual bool previewKey(const KeyStroke& key);

    void done(int result) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool previewKeyPress(QKeyEvent* event);
    bool pressCaptionLetter(int key);
    void watchActivity();
    void focusChanged(QWidget* now);
    void inactivityElapsed();
    // Another window is open over this one: a message box, a child dialog or a popup.
    bool coveredByAnotherWindow() const;
    bool belongsHere(const QObject* object) const;

    Inactivity m_inactivity;
    QTimer* m_tiTimeOver = nullptr;
    QMetaObject::Connection m_focusWatch;
    int m_elapsedTicks = 0;
    QPointer<Session> m_session;
    QHash<QObject*, QPointer<QWidget>> m_focusTargets;
    bool m_placed = false;
    bool m_activityWatched = false;
    bool m_closingItself = false;
};

// A free-text field: there a letter is typed, never taken as a button's key.
bool IsFreeTextField(const QWidget* widget);

// Opens a dialog made from `args` modally; the session's scheduler is paused while it is open.
template <typename Dialog, typename... Args> int ExecAttached(Session& session, Args&&... args)
{
    Dialog dialog(std::forward<Args>(args)...);
    dialog.attachSession(session);
    return dialog.exec();
}

} // namespace quillan
