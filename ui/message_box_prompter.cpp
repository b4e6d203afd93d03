/*
 * Implements the prompter with Qt's static message and input boxes. Each call is logged before
 * m_silenced is checked, so silenced calls still leave a log line. silence() sets that flag and
 * rejects any box already open, which makes the blocking static call return.
 */
#include "message_box_prompter.h"

#include "core/log.h"

#include <QApplication>
#include <QInputDialog>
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
        // A question icon with only an OK button, because message returns no answer.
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
    // Any result other than Yes, including closing the box, counts as No.
    return QMessageBox::question(m_parent, title, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

std::optional<QString> MessageBoxPrompter::input(const QString& title, const QString& prompt, const QString& initial)
{
    qCInfo(lcSession).noquote() << "input box:" << title << prompt;
    if (m_silenced) {
        return std::nullopt;
    }
    bool ok = false;
    // Logging comes before this call, so the typed text is never logged.
    QString typed = QInputDialog::getText(m_parent, title, prompt, QLineEdit::Normal, initial, &ok);
    // A silence that came while the box was open cancels it, whatever it held.
    if (!ok || m_silenced) {
        return std::nullopt;
    }
    return typed;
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
        // Only visible message and input boxes are rejected; other top-level windows stay open.
        // Rejecting an input box makes getText report ok as false.
        const bool isBox =
            qobject_cast<QMessageBox*>(window) != nullptr || qobject_cast<QInputDialog*>(window) != nullptr;
        if (isBox && window->isVisible()) {
            static_cast<QDialog*>(window)->reject();
        }
    }
}

} // namespace quillan
