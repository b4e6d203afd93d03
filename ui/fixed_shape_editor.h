#pragma once

#include "dialog_base.h"

class QLineEdit;
class QListWidget;
class QPlainTextEdit;

namespace quillan {

class DataFolder;
class Prompter;
struct FixedPhrases;

// Edits the ten fixed phrases one at a time: "更新" stores the shown entry, "戻る" saves all ten
// to Fixed.DAT and closes. It has no keys of its own and never closes by itself.
class Form_FixedShape final : public DialogBase
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Form_FixedShape)

public:
    Form_FixedShape(FixedPhrases& phrases, DataFolder& folder, Prompter& prompter, QWidget* parent = nullptr);

private:
    void showEntry(int row);
    void storeEntry();
    void saveAndClose();

    FixedPhrases& m_phrases;
    DataFolder& m_folder;
    Prompter& m_prompter;
    QListWidget* m_list = nullptr;
    QLineEdit* m_text1 = nullptr;
    QPlainTextEdit* m_text2 = nullptr;
};

} // namespace quillan
