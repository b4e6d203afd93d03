#pragma once

#include "ui/dialog_base.h"

class QButtonGroup;
class QListWidget;
class QPushButton;
class QCheckBox;

namespace quillan {

class CommentField;
class DigitField;
class MacroTables;
class Prompter;
class Session;
struct Macro;
struct StepChoice;

// The macro editor: builds the start and end macros of every system step by step. The user picks
// a system and a macro, a line of its steps, a device and a signal or an internal-control item,
// the pause to the next step and a comment, and inserts; steps can be taken back into the input
// controls, cut or deleted, and both macros of one system copied over another's. Every edit acts
// on the macro tables at once; the macro files are written when the editor is left by its
// return button.
class MacroEdit final : public DialogBase
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MacroEdit)

public:
    // `unitInUse` chooses infrared steps at the start, internal ones without the unit.
    MacroEdit(Session& session, Prompter& prompter, bool unitInUse, QWidget* parent = nullptr);

protected:
    bool previewKey(const KeyStroke& key) override;

private:
    void buildControls();
    QWidget* buildMacroColumn();
    QWidget* buildStepFrame();
    QWidget* buildChoiceFrame();
    QWidget* buildIntervalFrame();
    QWidget* buildCommentFrame();
    QLayout* buildButtons();
    void fillLists(bool unitInUse);

    Macro& selectedMacro();
    int selectedSlot() const;
    StepChoice currentChoice() const;
    // The step list and the description of the chosen macro, its first line selected.
    void drawMacro();
    void redrawFrom(int slot);
    void setButtonsEnabled(bool enabled);
    void refuse(const QString& text);

    void insert();
    // False when the selected line holds no step to take back.
    bool clip();
    void remove();
    void cut();
    void copyToSystem();
    void end();

    Session& m_session;
    MacroTables& m_tables;
    Prompter& m_prompter;

    QButtonGroup* m_macroSelect = nullptr;
    QListWidget* m_listSys = nullptr;
    CommentField* m_textMacroComment = nullptr;
    QListWidget* m_listCopiedSystem = nullptr;
    QListWidget* m_listMacro = nullptr;
    QButtonGroup* m_object = nullptr;
    QListWidget* m_listHard = nullptr;
    QListWidget* m_listSignal = nullptr;
    QListWidget* m_listMci = nullptr;
    QListWidget* m_listFormat = nullptr;
    DigitField* m_textInterval = nullptr;
    QCheckBox* m_checkAutoComment = nullptr;
    CommentField* m_textComment = nullptr;
    QList<QPushButton*> m_stepButtons; // insert, clip, cut, delete, return
};

// Opens the macro editor modally; the scheduler is paused while it is open.
void OpenMacroEditor(Session& session, Prompter& prompter, bool unitInUse);

} // namespace quillan
