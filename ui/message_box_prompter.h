#pragma once

#include "core/prompter.h"

class QWidget;

namespace quillan {

// Shows the program's messages as modal message boxes and input boxes over the given window,
// and logs each (never what was typed: it may be a password).
class MessageBoxPrompter final : public Prompter
{
public:
    explicit MessageBoxPrompter(QWidget* parent = nullptr) : m_parent(parent) {}

    void message(const QString& title, const QString& text, Icon icon) override;
    bool ask(const QString& title, const QString& text) override;
    std::optional<QString> input(const QString& title, const QString& prompt, const QString& initial) override;
    void beep() override;

    // For a program on its way out: the boxes open now close, and later messages are only
    // logged (a question is answered No, an input box cancelled), so nothing waits for a
    // person any more.
    void silence();

private:
    QWidget* m_parent;
    bool m_silenced = false;
};

} // namespace quillan
