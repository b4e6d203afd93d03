#pragma once

#include <QObject>

class QSystemTrayIcon;
class QWidget;

namespace quillan {

// The main window's icon in the notification area. A left or right click on it brings a window
// that was minimised into it back in the normal state. Where the desktop has no notification
// area there is no icon, and a minimised window stays minimised on the task bar instead, since
// nothing could bring a hidden one back.
class TrayIcon final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TrayIcon)

public:
    explicit TrayIcon(QWidget& window);
    ~TrayIcon() override;

    // True when the icon is shown, so a minimised window may hide.
    bool available() const;
    void show();
    void remove();

private:
    void restoreWindow();

    QWidget& m_window;
    QSystemTrayIcon* m_icon = nullptr; // only where a notification area exists
};

} // namespace quillan
