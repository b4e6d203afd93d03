#pragma once

#include <QString>

namespace quillan {

// What the job shows: the two lines of the progress window and the message boxes.
class ConverterUi
{
public:
    virtual ~ConverterUi() = default;

    // LabelMsg: what is being done.
    virtual void showActivity(const QString& text) = 0;
    // LabelMsg2: the running command line.
    virtual void showCommandLine(const QString& text) = 0;
    // A box with the exclamation icon; returns when the user has closed it.
    virtual void showWarning(const QString& text, const QString& title) = 0;
    // A box with an OK button; returns when the user has closed it.
    virtual void showNotice(const QString& text, const QString& title) = 0;
};

} // namespace quillan
