#include "message_box_prompter.h"

#include "core/log.h"

#include <QApplication>
#include <QMessageBox>

namespace quillan {

void MessageBoxPrompter::message(const QString& title, const QString& text, Icon icon)
{
    qCInfo(lcSession).noquote() << "message:" << title << text;
    if (m_silenced) {
        return;
    }
    switch (icon) {
    case Icon::Information:
        QMessageBox::information(m_parent, title, text);
        break;
    case Icon::Warning:
        QMessageBox::warning(m_parent, title, text);
        break;
    case Icon::Critical:
        QMessageBox::critical(m_parent, title, text);
        break;
    case Icon::Question:
        QMessageBox::question(m_parent, title, text, QMessageBox::StandardButtons(QMessageBox::Ok));
        break;
    }
}

bool MessageBoxPrompter::ask(const QString& title, const QString& text)
{
    qCInfo(lcSession).noquote() << "question:" << title << text;
    if (m_silenced) {
        return false;
    }
    return QMessageBox::question(m_parent, title, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

void MessageBoxPrompter::beep()
{
    QApplication::beep();
}

void MessageBoxPrompter::silence()
{
    m_silenced = true;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        if (auto* box = qobject_cast<QMessageBox*>(window); box != nullptr && box->isVisible()) {
            box->reject();
        }
    }
}

} // namespace quillan
