#include "scripted_prompter.h"

#include <gtest/gtest.h>

namespace quillan::test {

void ScriptedPrompter::message(const QString& title, const QString& text, Icon icon)
{
    m_prompts.push_back({title, text, icon, false});
}

bool ScriptedPrompter::ask(const QString& title, const QString& text)
{
    m_prompts.push_back({title, text, Icon::Question, true});
    if (m_answers.empty()) {
        ADD_FAILURE() << "unexpected question: " << text.toStdString();
        return false;
    }
    const bool yes = m_answers.front();
    m_answers.pop_front();
    return yes;
}

} // namespace quillan::test
