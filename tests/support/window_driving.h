#pragma once

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace quillan::test {

// Shows a window without a loop of its own and gives it the keyboard, as a user meets it.
inline void ShowActive(QWidget& window)
{
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    QApplication::setActiveWindow(&window);
    QCoreApplication::processEvents();
}

// The control of that object name in `window`; a missing one fails the test.
template <typename T> T* Child(const QWidget& window, const QString& name)
{
    T* found = window.findChild<T*>(name);
    EXPECT_NE(found, nullptr) << name.toStdString();
    return found;
}

} // namespace quillan::test
