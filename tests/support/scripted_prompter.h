#pragma once

#include "core/prompter.h"

#include <QString>

#include <deque>
#include <optional>
#include <utility>
#include <vector>

namespace quillan::test {

// Remembers every message, question and input box, answers questions and input boxes from a
// script and counts beeps. A question or input box the script has no answer for fails the test
// and is answered No or cancelled.
class ScriptedPrompter final : public Prompter
{
public:
    struct Prompt
    {
        QString title;
        QString text;
        Icon icon = Icon::Information;
        bool question = false;
        bool input = false;
        QString initial; // input boxes
    };

    void message(const QString& title, const QString& text, Icon icon) override;
    bool ask(const QString& title, const QString& text) override;
    std::optional<QString> input(const QString& title, const QString& prompt, const QString& initial) override;
    void beep() override { ++m_beeps; }

    void queueAnswer(bool yes) { m_answers.push_back(yes); }
    // What the next input box returns; nothing stands for its cancel button.
    void queueInput(std::optional<QString> typed) { m_inputs.push_back(std::move(typed)); }

    const std::vector<Prompt>& prompts() const { return m_prompts; }
    int beeps() const { return m_beeps; }

private:
    std::vector<Prompt> m_prompts;
    std::deque<bool> m_answers;
    std::deque<std::optional<QString>> m_inputs;
    int m_beeps = 0;
};

} // namespace quillan::test
