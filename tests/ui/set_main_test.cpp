// The settings menu: its pages, its buttons and their keys, and what each opens.
#include "ui/set_main.h"

#include "ui/recording_volume.h"

#include "started_session.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace quillan {
namespace {

// Every button of the menu with the action that records its pressing.
struct Pressed
{
    // Set by the action of a button that opens a dialog; it stays empty if none ran.
    std::optional<SettingsButton> which;
    // Both flags start true, so a test passes only if the action ran and saw the menu closed and
    // the timers paused.
    bool menuShownMeanwhile = true;
    bool timersRunningMeanwhile = true;
    // The volume action only counts its presses, because starting the control does not close the
    // menu.
    int volumeStarts = 0;
};

SetMain* OpenMenu()
{
    // Null once the menu has closed, and also when some other kind of modal widget is active.
    return qobject_cast<SetMain*>(QApplication::activeModalWidget());
}

// The fixture is itself the started session, so session and its timers are members of the test.
class SetMainTest : public testing::Test, public test::StartedSession
{
protected:
    SetMainTest() : StartedSession(TimeCode{20240106205959}) {}

    // Only the offered buttons get an action. The enabled-state test expects every other button,
    // apart from cancel, to be disabled.
    SettingsMenuActions actions(std::initializer_list<SettingsButton> offered)
    {
        SettingsMenuActions result;
        for (const SettingsButton which : offered) {
            // which is captured by value, so each action records its own button.
            result[which] = [this, which] {
                if (which == SettingsButton::RecordingVolume) {
                    ++m_pressed.volumeStarts;
                    return;
                }
                m_pressed.which = which;
                // Taken at the moment the action runs. The tests expect the menu to be gone and
                // the timers paused by then.
                m_pressed.menuShownMeanwhile = OpenMenu() != nullptr;
                m_pressed.timersRunningMeanwhile = session.timersRunning();
            };
        }
        return result;
    }

    // Opens the menu and, once it shows, lets `drive` act on it.
    void openAndDrive(const SettingsMenuActions& offered, std::function<void(SetMain&)> drive)
    {
        bool driven = false;
        // OpenSettingsMenu does not return until the menu closes, so a zero-delay shot reaches the
        // open menu. A failed ASSERT here leaves only the lambda, and then driven stays false and
        // the check after the call reports it.
        QTimer::singleShot(0, [&] {
            SetMain* menu = OpenMenu();
            ASSERT_NE(menu, nullptr);
            ASSERT_TRUE(QTest::qWaitForWindowActive(menu));
            driven = true;
            drive(*menu);
            // Whatever happened, the menu must not stay open after the test.
            if (OpenMenu() == menu) {
                menu->reject();
            }
        });
        // The callback rejects a menu that is still open, which ends this call; without that the
        // test would wait here.
        OpenSettingsMenu(session, offered);
        EXPECT_TRUE(driven);
    }

    static void press(SetMain& menu, int key)
    {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus != nullptr ? focus : &menu, static_cast<Qt::Key>(key));
    }

    Pressed m_pressed;
};

// All twelve buttons with an action, so every one is enabled.
const std::initializer_list<SettingsButton> kEverything = {
    SettingsButton::SystemNames,     SettingsButton::Groups,           SettingsButton::FlyingOverrun,
    SettingsButton::MacroEditor,     SettingsButton::Maxima,           SettingsButton::FixedPhrases,
    SettingsButton::RemoteLearning,  SettingsButton::UnitUse,          SettingsButton::Resend,
    SettingsButton::RecordingVolume, SettingsButton::RecorderSettings, SettingsButton::Mail};

TEST_F(SetMainTest, ShowsFourPagesOfButtonsAndOpensOnTheFirst)
{
    // Only Mail is offered, so only it and the cancel button below the pages are expected to be
    // enabled.
    SetMain menu(actions({SettingsButton::Mail}));
    EXPECT_EQ(menu.windowTitle(), QStringLiteral("設定変更"));
    auto* pages = menu.findChild<QTabWidget*>();
    ASSERT_NE(pages, nullptr);
    ASSERT_EQ(pages->count(), 4);
    EXPECT_EQ(pages->currentIndex(), 0);
    const QStringList captions{QStringLiteral("初期設定"), QStringLiteral("赤外線リモコン"), QStringLiteral("録音"),
                               QStringLiteral("メール予約")};
    for (int page = 0; page < 4; ++page) {
        EXPECT_EQ(pages->tabText(page), captions[page]);
    }
    struct Button
    {
        const char* name;
        int page; // -1: below the pages
        QString caption;
    };
    const Button buttons[] = {
        {"CoSysName", 0, QStringLiteral("システム名称の設定(N)")},
        {"CoGroup", 0, QStringLiteral("グループの設定(G)")},
        {"CoFryOver", 0, QStringLiteral("フライング／オーバーランの設定(F)")},
        {"CoMacroEdit", 0, QStringLiteral("マクロ編集(M)")},
        {"CoSetMax", 0, QStringLiteral("最大数の設定(S)")},
        {"CoFixedShape", 0, QStringLiteral("定型文の編集")},
        {"CoIrLearning", 1, QStringLiteral("リモコン信号の学習(L)")},
        {"CoUseRemocon", 1, QStringLiteral("学習リモコンの使用・不使用(R)")},
        {"CoRetryEnable", 1, QStringLiteral("再送の設定(T)")},
        {"CoVolume", 2, QStringLiteral("録音ボリュームの設定(V)")},
        {"CoHddRecorder", 2, QStringLiteral("ＨＤＤ録音の設定(H)")},
        {"CoMail", 3, QStringLiteral("メール設定")},
        {"CoCancel", -1, QStringLiteral("戻る(Q)")},
    };
    for (const Button& expected : buttons) {
        SCOPED_TRACE(expected.name);
        auto* button = menu.findChild<QPushButton*>(QString::fromLatin1(expected.name));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), expected.caption);
        // A button on a page has the page widget itself as its parent; the cancel button's parent
        // is the menu.
        EXPECT_EQ(button->parentWidget(),
                  expected.page < 0 ? static_cast<QWidget*>(&menu) : pages->widget(expected.page));
        // Only what has something to open is offered.
        const bool offered = expected.page < 0 || QLatin1String(expected.name) == QLatin1String("CoMail");
        EXPECT_EQ(button->isEnabled(), offered);
    }
}

TEST_F(SetMainTest, EachKeyOpensItsDialogOnceTheMenuHasClosedWhateverPageShows)
{
    struct Case
    {
        Qt::Key key;
        SettingsButton opens;
    };
    const Case cases[] = {
        {Qt::Key_N, SettingsButton::SystemNames},      {Qt::Key_G, SettingsButton::Groups},
        {Qt::Key_F, SettingsButton::FlyingOverrun},    {Qt::Key_M, SettingsButton::MacroEditor},
        {Qt::Key_S, SettingsButton::Maxima},           {Qt::Key_L, SettingsButton::RemoteLearning},
        {Qt::Key_R, SettingsButton::UnitUse},          {Qt::Key_T, SettingsButton::Resend},
        {Qt::Key_H, SettingsButton::RecorderSettings},
    };
    // Page 0 and page 3 are both tried: keys must act on buttons whether or not their page is
    // showing.
    for (const int page : {0, 3}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "key " << c.key << " on page " << page);
            // Cleared for each case, so a result from the case before cannot satisfy this one.
            m_pressed = {};
            openAndDrive(actions(kEverything), [&](SetMain& menu) {
                menu.findChild<QTabWidget*>()->setCurrentIndex(page);
                press(menu, c.key);
            });
            EXPECT_EQ(m_pressed.which, c.opens);
            EXPECT_FALSE(m_pressed.menuShownMeanwhile);
            EXPECT_FALSE(m_pressed.timersRunningMeanwhile);
            // The timers run again once the menu and the opened dialog are done.
            EXPECT_TRUE(session.timersRunning());
        }
    }
}

TEST_F(SetMainTest, ButtonsWithoutKeysOpenByClick)
{
    for (const char* name : {"CoFixedShape", "CoMail"}) {
        SCOPED_TRACE(name);
        m_pressed = {};
        openAndDrive(actions(kEverything),
                     [name](SetMain& menu) { menu.findChild<QPushButton*>(QString::fromLatin1(name))->click(); });
        EXPECT_EQ(m_pressed.which,
                  QLatin1String(name) == QLatin1String("CoMail") ? SettingsButton::Mail : SettingsButton::FixedPhrases);
        EXPECT_FALSE(m_pressed.menuShownMeanwhile);
    }
}

TEST_F(SetMainTest, AKeyOfADisabledButtonOpensNothingAndQuitCloses)
{
    openAndDrive(actions({SettingsButton::Mail}), [this](SetMain& menu) {
        // N belongs to a disabled button here, so the menu must stay the active modal widget.
        press(menu, Qt::Key_N);
        EXPECT_EQ(OpenMenu(), &menu);
        press(menu, Qt::Key_Q);
        EXPECT_FALSE(menu.isVisible());
    });
    EXPECT_FALSE(m_pressed.which.has_value());
}

TEST_F(SetMainTest, TheRecordingVolumeLeavesTheMenuOpen)
{
    openAndDrive(actions(kEverything), [this](SetMain& menu) {
        press(menu, Qt::Key_V);
        menu.findChild<QPushButton*>(QStringLiteral("CoVolume"))->click();
        // The key and the click each start the control once. The menu stays open and the timers
        // stay paused until cancel closes it.
        EXPECT_EQ(m_pressed.volumeStarts, 2);
        EXPECT_EQ(OpenMenu(), &menu);
        EXPECT_FALSE(session.timersRunning());
        menu.findChild<QPushButton*>(QStringLiteral("CoCancel"))->click();
    });
    EXPECT_FALSE(m_pressed.which.has_value());
    EXPECT_TRUE(session.timersRunning());
}

TEST_F(SetMainTest, AStopWhileTheMenuIsOpenOpensNoDialog)
{
    openAndDrive(actions(kEverything), [this](SetMain& menu) {
        // The stop ends the menu; the key that follows in the same turn must open nothing.
        session.requestStop();
        press(menu, Qt::Key_N);
    });
    EXPECT_FALSE(m_pressed.which.has_value());
}

// The recording-volume control is started from PATH, detached, with its input page.
TEST(RecordingVolume, StartsTheControlFromThePathOrNothing)
{
    test::TempDataFolder bin;
    const QString marker = QDir(bin.path()).filePath(QStringLiteral("started"));
    const QString script = QDir(bin.path()).filePath(QStringLiteral("pavucontrol"));
    {
        QFile file(script);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The script writes the arguments it was started with into the marker file.
        file.write("#!/bin/sh\necho \"$@\" > \"" + marker.toUtf8() + "\"\n");
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    const QByteArray oldPath = qgetenv("PATH");
    // PATH holds only the temporary folder, so the script is the only program that can be found.
    qputenv("PATH", bin.path().toUtf8());
    EXPECT_TRUE(StartRecordingVolumeControl());
    // The control runs detached, so the test waits up to 10 seconds for the marker to fill.
    EXPECT_TRUE(QTest::qWaitFor([&marker] { return QFile(marker).size() > 0; }, 10000));
    QFile started(marker);
    ASSERT_TRUE(started.open(QIODevice::ReadOnly));
    EXPECT_EQ(started.readAll(), QByteArray("--tab=4\n"));

    // A PATH naming a folder that does not exist finds nothing, and the start reports false.
    qputenv("PATH", QDir(bin.path()).filePath(QStringLiteral("empty")).toUtf8());
    EXPECT_FALSE(StartRecordingVolumeControl());
    qputenv("PATH", oldPath);
}

} // namespace
} // namespace quillan
