/*
 * Records every prompt and answers questions and input boxes from separate queues in order. A
 * prompt with nothing queued fails the test but still returns No or cancel, so the code under test
 * continues.
 */
#include "scripted_prompter.h"

#include <gtest/gtest.h>

namespace quillan::test {

void ScriptedPrompter::message(const QString& title, const QString& text, Icon icon)
{
    // Plain messages are only recorded; both flags stay false.
    m_prompts.push_back({title, text, icon, false, false, {}});
}

bool ScriptedPrompter::ask(const QString& title, const QString& text)
{
    m_prompts.push_back({title, text, Icon::Question, true, false, {}});
    if (m_answers.empty()) {
        // ADD_FAILURE marks the test failed without leaving it, so the caller then receives No.
        ADD_FAILURE() << "unexpected question: " << text.toStdString();
        return false;
    }
    const bool yes = m_answers.front();
    m_answers.pop_front();
    return yes;
}

std::optional<QString> ScriptedPrompter::input(const QString& title, const QString& prompt, const QString& initial)
{
    m_prompts.push_back({title, prompt, Icon::Question, false, true, initial});
    if (m_inputs.empty()) {
        ADD_FAILURE() << "unexpected input box: " << prompt.toStdString();
        return std::nullopt;
    }
    std::optional<QString> typed = std::move(m_inputs.front());
    m_inputs.pop_front();
    return typed;
}

} // namespace quillan::test
