#pragma once

#include <QString>

#include <optional>

namespace quillan {

// Message boxes, input boxes and the system beep: the one way the logic speaks to the user, so tests can
// read what was shown and answer questions in advance.
class Prompter
{
public:
    enum class Icon
    {
        Information,
        Warning,
        Critical,
        Question
    };

    virtual ~Prompter() = default;

    virtual void message(const QString& title, const QString& text, Icon icon) = 0;
    // A Yes/No question; true for Yes.
    virtual bool ask(const QString& title, const QString& text) = 0;
    // A line of text to type, starting from `initial`; nothing when the box was cancelled.
    virtual std::optional<QString> input(const QString& title, const QString& prompt, const QString& initial) = 0;
    virtual void beep() = 0;
};

} // namespace quillan
