#include "message_box_prompter.h"

#include <QApplication>
#include <QMessageBox>

namespace quillan {

void MessageBoxPrompter::message(const QString& title, const QString& text, Icon icon)
{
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
    return QMessageBox::question(m_parent, title, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

void MessageBoxPrompter::beep()
{
    QApplication::beep();
}

} // namespace quillan
