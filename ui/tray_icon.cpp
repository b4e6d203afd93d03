/*
 * Owns the tray icon as a child of the main window. The constructor makes the icon only when a
 * system tray is available, and every method checks for it, so without one show and remove do
 * nothing and available is false. A trigger or context click restores a hidden window.
 */
#include "tray_icon.h"

#include <QSystemTrayIcon>
#include <QWidget>

namespace quillan {

TrayIcon::TrayIcon(QWidget& window) : QObject(&window), m_window(window)
{
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        return;
    }
    m_icon = new QSystemTrayIcon(window.windowIcon(), this);
    m_icon->setObjectName(QStringLiteral("TrayIcon"));
    m_icon->setToolTip(QStringLiteral("Zevantor"));
    connect(m_icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::Context) {
            restoreWindow();
        }
    });
}

TrayIcon::~TrayIcon() = default;

bool TrayIcon::available() const
{
    return m_icon != nullptr && m_icon->isVisible();
}

void TrayIcon::show()
{
    if (m_icon != nullptr) {
        m_icon->show();
    }
}

void TrayIcon::remove()
{
    if (m_icon != nullptr) {
        m_icon->hide();
    }
}

void TrayIcon::restoreWindow()
{
    // A click while the window is on the screen does nothing.
    if (m_window.isVisible()) {
        return;
    }
    m_window.showNormal();
    m_window.raise();
    m_window.activateWindow();
}

} // namespace quillan
