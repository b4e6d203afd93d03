#pragma once

#include "dialog_base.h"

namespace quillan {

class DataFolder;
class DigitField;
class Prompter;
class Session;

// Sets the number of systems and of reservations per system that the program starts with next
// time; the running tables keep their sizes.
class SetMax final : public DialogBase
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SetMax)

public:
    SetMax(DataFolder& folder, Prompter& prompter, QWidget* parent = nullptr);

protected:
    bool previewKey(const KeyStroke& key) override;

private:
    DigitField* addField(const QString& caption, const char* frameName, const char* fieldName, int shown);
    void commit();

    DataFolder& m_folder;
    Prompter& m_prompter;
    DigitField* m_textSystemMax = nullptr;
    DigitField* m_textProgramMax = nullptr;
};

// Opens the maxima dialog modally; the scheduler is paused while it is open.
void OpenMaxima(Session& session, Prompter& prompter);

} // namespace quillan
