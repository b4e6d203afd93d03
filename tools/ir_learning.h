#pragma once

#include "ui/dialog_base.h"

#include <QByteArray>
#include <QSet>

#include <memory>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTimer;

namespace quillan {

class LearnedRemote;
class LearningStepper;
enum class LearningTick;
class MacroTables;
class Prompter;
class Session;
class TestTransmissionStepper;
class UnitLink;

// The learning window: the user lets the unit learn signals from a real remote control into
// the 40 slots of the 20 learned remotes, sends a learned signal as a test, copies it to another
// slot, deletes signals, names remotes and signals, reorders remotes (the macros follow), and
// saves a remote's signals to a bank file or loads them back. Changes stay in memory until
// "戻る(Q)" writes the stores; deleting all of a remote's signals and reading a bank write the
// learned signals at once.
class IrLearning final : public DialogBase
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(IrLearning)

public:
    IrLearning(Session& session, UnitLink& link, Prompter& prompter, QWidget* parent = nullptr);
    ~IrLearning() override;

protected:
    bool previewKey(const KeyStroke& key) override;
    void done(int result) override;

private:
    // The 40 options in four columns of ten, in their frame.
    void createSignalSlots();
    QPushButton* addButton(const char* name, const QString& caption, void (IrLearning::*action)());
    void fillRemoteList();
    void fillBankList();
    void setSignalCaption(int number);
    // Learned slots white on blue, the others black on white; ends every red mark.
    void colourSlots();
    // A slot just learned, copied or loaded shows black on red until the next colourSlots.
    void markSlot(int number);
    // Shown, and cleared two seconds later.
    void showMessage(const QString& text);
    // Shown until the next message.
    void showLastingMessage(const QString& text);

    int selectedRemote() const;
    int selectedSignal() const;
    LearnedRemote& remote();
    QString remoteNameTrimmed() const;
    void focusSelectedOption();
    // While a sequence runs: the window, every button, the remote list and the options are off.
    void lockControls();
    // Everything back on but "学習中止(E)".
    void unlockControls();
    // Without the unit in use there is nothing to learn from or send to: says so.
    bool refusedWithoutUnit();
    void showPortFailure();

    void startLearning();
    void learningTick();
    void receiveSignal();
    void stopLearning();
    void startTest();
    void testTick();
    void finishTest();
    // Says why a sequence stopped before its end: the unit did not answer, or the port failed.
    void reportEarlyEnd(LearningTick outcome);
    void copyTestedSignal();
    void deleteSignal();
    void deleteAllSignals();
    void renameRemote();
    void renameSignal();
    void moveUp();
    void moveDown();
    void moveRemote(int other);
    void readBank();
    void writeBank();
    void leave();

    Session& m_session;
    MacroTables& m_tables;
    UnitLink& m_link;
    Prompter& m_prompter;

    QListWidget* m_listRemocon = nullptr;
    QListWidget* m_fileBank = nullptr;
    QLabel* m_laMsg = nullptr;
    QGroupBox* m_frame2 = nullptr;
    QButtonGroup* m_opIr = nullptr;
    QPushButton* m_coLearningStart = nullptr;
    QPushButton* m_coLearningStop = nullptr;
    QList<QPushButton*> m_buttons;
    QTimer* m_tiStart = nullptr;
    QTimer* m_tiTest = nullptr;
    QTimer* m_timerDisplay = nullptr;

    std::unique_ptr<LearningStepper> m_learning;
    std::unique_ptr<TestTransmissionStepper> m_test;
    QByteArray m_testSignal;
    bool m_stopRequest = false;
    QSet<int> m_marked;
};

// Opens the learning window modally; the scheduler is paused while it is open.
void OpenIrLearning(Session& session, UnitLink& link, Prompter& prompter);

} // namespace quillan
