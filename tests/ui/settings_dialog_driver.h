#pragma once

#include "started_session.h"
#include "support/window_driving.h"

#include <QApplication>
#include <QDialog>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace quillan::test {

// A key as the user presses it, to whatever has the focus.
inline void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, key, modifiers);
}

inline void FireInactivity(const QDialog& dialog)
{
    QMetaObject::invokeMethod(dialog.findChild<QObject*>(QStringLiteral("TiTimeOver")), "timeout");
}

// A dialog of the settings on a started session, shown as the test drives it.
template <typename Dialog> class SettingsDialogTest : public testing::Test
{
protected:
    // Shows a new dialog made from `args` and gives it the keyboard.
    template <typename... Args> Dialog& openWith(Args&&... args)
    {
        dialog = std::make_unique<Dialog>(std::forward<Args>(args)...);
        ShowActive(*dialog);
        return *dialog;
    }

    template <typename T> T* child(const QString& name) { return Child<T>(*dialog, name); }

    StartedSession rig{TimeCode{20240106213450}};
    std::unique_ptr<Dialog> dialog;
};

} // namespace quillan::test
