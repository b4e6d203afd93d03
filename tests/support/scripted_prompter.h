#pragma once

#include "core/prompter.h"

#include <QString>

#include <deque>
#include <vector>

namespace quillan::test {

// Remembers every message and question, answers questions from a script and counts beeps.
// A question the script has no answer for fails the test and is answered No.
class ScriptedPrompter final : public Prompter
{
public:
    struct Prompt
    {
        QString title;
        QString text;
        Icon icon = Icon::Information;
        bool question = false;
    };

    void message(const QString& title, const QString& text, Icon icon) override;
    bool ask(const QString& title, const QString& text) override;
    void beep() override { ++m_beeps; }

    void queueAnswer(bool yes) { m_answers.push_back(yes); }

    const std::vector<Prompt>& prompts() const { return m_prompts; }
    int beeps() const { return m_beeps; }

private:
    std::vector<Prompt> m_prompts;
    std::deque<bool> m_answers;
    int m_beeps = 0;
};

} // namespace quillan::test
