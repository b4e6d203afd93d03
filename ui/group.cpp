/*
 * Lets each system of the session's schedule be put into groups, using a list of systems, a 無(N)
 * button, one lettered button per group and 戻る(Q). Clicks and letter keys both end in pressGroup,
 * which edits the selected system's group mask in the schedule at once and redraws the list on the
 * same row. Groups.DAT is written only through 戻る(Q).
 */
#include "group.h"

#include "settings_system_list.h"
#include "system_list_keys.h"

#include "core/group_mask.h"
#include "core/schedule.h"
#include "core/schedule_files.h"
#include "scheduler/system_setting_lines.h"
#include "session/save_warning.h"
#include "session/session.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillan {

Group::Group(Session& session, Prompter& prompter, QWidget* parent)
    : DialogBase(Inactivity::After65Seconds, parent), m_session(session), m_prompter(prompter)
{
    setObjectName(QStringLiteral("Group"));
    setWindowTitle(QStringLiteral("各システムのグループを設定します。"));

    auto* layout = new QVBoxLayout(this);
    m_listSys = AddSettingsSystemList(*this, *layout, kGroupListHeader);

    auto* buttons = new QHBoxLayout;
    // Slot 0 of m_coGroup is 無(N) and slot k carries GroupLetter(k - 1), so the letters start at
    // the second button.
    for (int button = 0; button < static_cast<int>(m_coGroup.size()); ++button) {
        const QString caption = button == 0 ? QStringLiteral("無(N)") : QString(GroupLetter(button - 1));
        auto* coGroup = new QPushButton(caption, this);
        coGroup->setObjectName(QStringLiteral("CoGroup(%1)").arg(button));
        connect(coGroup, &QPushButton::clicked, this, [this, button] { pressGroup(button); });
        buttons->addWidget(coGroup);
        m_coGroup[static_cast<std::size_t>(button)] = coGroup;
    }
    buttons->addStretch();
    auto* coEnd = new QPushButton(QStringLiteral("戻る(Q)"), this);
    coEnd->setObjectName(QStringLiteral("CoEnd"));
    connect(coEnd, &QPushButton::clicked, this, &Group::saveAndClose);
    buttons->addWidget(coEnd);
    layout->addLayout(buttons);

    m_listSys->refill(RenderGroupList(m_session.schedule()), 0);
    m_listSys->setFocus();
}

bool Group::previewKey(const KeyStroke& key)
{
    // Digit keys are tried before the modifier test, so they pick a system whatever modifiers are
    // held.
    if (SelectSystemByDigit(*m_listSys, key.key)) {
        return true;
    }
    // Any modifier other than Shift leaves the key to default handling.
    if ((key.modifiers & ~Qt::ShiftModifier) != Qt::NoModifier) {
        return false;
    }
    if (m_listSys->focusByKey(key)) {
        return true;
    }
    // A..J press the group buttons Ａ..Ｊ; N and Q are the letters of their captions.
    if (key.key >= Qt::Key_A && key.key < Qt::Key_A + kGroupCount) {
        // The plus one skips 無(N): for example, C gives index 3, whose click calls pressGroup(3)
        // and so toggles group 2.
        commitByKey(m_coGroup[static_cast<std::size_t>(key.key - Qt::Key_A + 1)]);
        return true;
    }
    return false;
}

// A change runs to its end before the next key or click is read, so no button needs to be
// disabled meanwhile.
void Group::pressGroup(int button)
{
    const int row = m_listSys->currentRow();
    // Without a selected row there is no system to change.
    if (row < 0) {
        return;
    }
    SystemEntry& entry = m_session.schedule().system(row);
    // Button 0 clears every group bit at once; any other button flips a single bit, so pressing it
    // twice restores the mask.
    entry.groupMask = button == 0 ? std::int16_t{0} : ToggledGroup(entry.groupMask, button - 1);
    // Refilling at row keeps the edited system selected.
    m_listSys->refill(RenderGroupList(m_session.schedule()), row);
}

void Group::saveAndClose()
{
    // The save result goes to WarnWhenNotSaved, and the dialog closes whether or not the file was
    // written.
    WarnWhenNotSaved(SaveGroups(m_session.schedule(), m_session.folder()), QStringLiteral("Groups.DAT"),
                     m_session.folder(), m_prompter);
    accept();
}

void OpenGroups(Session& session, Prompter& prompter)
{
    ExecAttached<Group>(session, session, prompter);
}

} // namespace quillan
