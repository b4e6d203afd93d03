#pragma once

#include "core/input_helpers.h"

#include <QListWidget>
#include <QPointer>
#include <QStringView>

class QBoxLayout;

namespace quillan {

class DialogBase;

// The system list of the settings dialogs: one fixed-width line per system in the list font.
// It never searches for typed text; those dialogs give the keys meanings of their own.
class SettingsSystemList final : public QListWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SettingsSystemList)

public:
    explicit SettingsSystemList(QWidget* parent = nullptr);

    // Rebuilds the list from `lines` and selects `row` so that the two rows below it stay in
    // view. The selection signals stay quiet meanwhile; the caller shows the row itself.
    void refill(const QStringList& lines, int row);

    // Enter or a double click on the list, and the key `fieldKey` anywhere, move the focus to
    // the dialog's field.
    void leadTo(QWidget* field, int fieldKey);
    // M focuses the list, Enter on it or the field's key the field. False for any other key.
    bool focusByKey(const KeyStroke& key);

    void keyboardSearch(const QString& search) override;

private:
    QPointer<QWidget> m_field;
    int m_fieldKey = 0;
};

// Adds the caption and the list under it to `layout`, the list wide enough for the caption; a
// click on the caption focuses the list.
SettingsSystemList* AddSettingsSystemList(DialogBase& dialog, QBoxLayout& layout, QStringView caption);

} // namespace quillan
