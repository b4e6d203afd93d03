#pragma once

#include "dialog_base.h"

#include <optional>

class QListWidget;

namespace quillan {

struct FixedPhrases;

// Chooses one of the ten fixed phrases for a reservation comment; the entry dialog appends the
// chosen text to the end of its comment itself.
class Form_InsFixedShape final : public DialogBase
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Form_InsFixedShape)

public:
    explicit Form_InsFixedShape(const FixedPhrases& phrases, QWidget* parent = nullptr);

    // The text of the entry chosen by "挿入"; nothing after "キャンセル".
    std::optional<QString> chosenText() const { return m_chosen; }

private:
    void insert();

    const FixedPhrases& m_phrases;
    QListWidget* m_list = nullptr;
    std::optional<QString> m_chosen;
};

// Shows the insert dialog modally and returns the chosen phrase's text.
std::optional<QString> ChooseFixedPhrase(const FixedPhrases& phrases, QWidget* parent = nullptr);

} // namespace quillan
