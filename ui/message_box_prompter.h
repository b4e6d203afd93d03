#pragma once

#include "core/prompter.h"

class QWidget;

namespace quillan {

// Shows the program's messages as modal message boxes over the given window.
class MessageBoxPrompter final : public Prompter
{
public:
    explicit MessageBoxPrompter(QWidget* parent = nullptr) : m_parent(parent) {}

    void message(const QString& title, const QString& text, Icon icon) override;
    bool ask(const QString& title, const QString& text) override;
    void beep() override;

private:
    QWidget* m_parent;
};

} // namespace quillan
