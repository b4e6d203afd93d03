// The mail settings dialog: what it shows, what "OK" refuses and stores, and its mail test.
#include "ui/dialog_mail.h"

#include "ui/digit_field.h"
#include "ui/mail_test.h"

#include "mail/mail_settings_file.h"

#include "sample_mail_settings.h"
#include "started_session.h"
#include "support/fake_clock.h"
#include "support/scripted_mail_library.h"
#include "support/scripted_prompter.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace quillan {
namespace {

// Builds the mail dialog over the sample settings. Its mail test talks to a scripted mail library
// and prompter, with a fake clock.
class DialogMailTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_dialog.show();
        // The simulated keys and focus changes below need the dialog to be the active window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_dialog));
    }

    template <typename T> T* child(const char* name)
    {
        // When the name is missing, the failure message reports it.
        T* found = m_dialog.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // The sample password must not be written into comments or messages; tests compare it only
    // through field contents.
    QString text(const char* name) { return child<QLineEdit>(name)->text(); }
    // Types into a field as the user does: focus, everything selected, keys.
    void type(const char* name, const QString& keys)
    {
        // Clearing with select-all plus Backspace, then typing key by key, sends the text through
        // the field's own key handling. A DigitField therefore scrolls and filters exactly as it
        // does for a user, which setText would bypass.
        QLineEdit* field = child<QLineEdit>(name);
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, keys);
    }

    // Members are constructed in declaration order. m_test uses m_library, m_prompter and m_clock,
    // and m_dialog uses m_test and m_prompter, so these declarations must stay above theirs.
    test::ScriptedMailLibrary m_library;
    test::ScriptedPrompter m_prompter;
    test::FakeClock m_clock{TimeCode{20240131213005}};
    // The callback taking an int does nothing here. The folder path is one that does not exist.
    MailTest m_test{m_library, m_prompter, m_clock, [](int) {}, QStringLiteral("/nonexistent")};
    Dialog_mail m_dialog{test::SampleMailSettings(), m_test, m_prompter};
};

TEST_F(DialogMailTest, ShowsTheSettingsWithTheIntervalInMinutesAndTheMessageEmpty)
{
    EXPECT_EQ(m_dialog.windowTitle(), QStringLiteral("メール設定"));
    EXPECT_EQ(text("textPOP3_Server"), QStringLiteral("pop.example.jp"));
    EXPECT_EQ(text("textSMTP_Server"), QStringLiteral("smtp.example.jp"));
    EXPECT_EQ(text("textMail_ID"), QStringLiteral("taro"));
    EXPECT_EQ(text("textMail_Pass"), QStringLiteral("s3cret"));
    EXPECT_EQ(text("textMail_Address"), QStringLiteral("timer@example.jp"));
    EXPECT_EQ(text("textMail_Reserv_Pass"), QStringLiteral("yoyaku"));
    EXPECT_EQ(text("textMail_Fowerd_Address"), QStringLiteral("me@example.jp"));
    EXPECT_TRUE(child<QCheckBox>("Check_Mail_Enable")->isChecked());
    EXPECT_FALSE(child<QCheckBox>("Check_Mail_If_Recording")->isChecked());
    // The sample's 300-second interval is shown as minutes padded to three digits: 300 / 60 = 5 is
    // shown as "005".
    EXPECT_EQ(text("textMail_interval"), QStringLiteral("005"));
    EXPECT_EQ(text("txt_StartTime"), QStringLiteral("22"));
    EXPECT_EQ(text("txt_EndTime"), QStringLiteral("06"));
    EXPECT_EQ(child<QLabel>("LaMsg")->text(), QString());
    EXPECT_EQ(child<DigitField>("textMail_interval")->digitWidth(), 3);
    EXPECT_EQ(child<DigitField>("txt_StartTime")->digitWidth(), 2);
    EXPECT_EQ(child<DigitField>("txt_EndTime")->digitWidth(), 2);
    EXPECT_EQ(child<QPushButton>("OKButton")->text(), QStringLiteral("OK"));
    EXPECT_EQ(child<QPushButton>("CancelButton")->text(), QStringLiteral("キャンセル"));
    EXPECT_EQ(child<QPushButton>("CoMailTest")->text(), QStringLiteral("メールテスト"));
}

TEST_F(DialogMailTest, ThePasswordIsTypedIntoAMaskedField)
{
    auto* password = child<QLineEdit>("textMail_Pass");
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    // Password echo mode makes the displayed text differ from the stored one.
    EXPECT_NE(password->displayText(), password->text());
}

TEST_F(DialogMailTest, DigitFieldsTakeOnlyDigitsAndScrollThemInAtTheEnd)
{
    auto* interval = child<QLineEdit>("textMail_interval");
    interval->setFocus();
    // Lets the focus handling, including the caret move to the end, run before the caret is
    // checked.
    QTest::qWait(0);
    EXPECT_EQ(interval->cursorPosition(), 3); // the caret goes to the end
    QTest::keyClicks(interval, QStringLiteral("1a2-"));
    // Starting from "005", typing 1 gives "051", the letter is refused, 2 gives "512" and the
    // minus is refused.
    EXPECT_EQ(interval->text(), QStringLiteral("512"));
    auto* start = child<QLineEdit>("txt_StartTime");
    start->setFocus();
    QTest::qWait(0);
    QTest::keyClicks(start, QStringLiteral("7x"));
    // Starting from "22", typing 7 scrolls in to give "27"; the x is refused.
    EXPECT_EQ(start->text(), QStringLiteral("27"));
}

struct OkCase
{
    const char* interval;
    const char* start;
    const char* end;
    // A null refusal means OK must accept. The two stored fields are then the hours expected in
    // the settings.
    const char* refusal; // nothing: stored
    const char* storedStart;
    const char* storedEnd;
};

class DialogMailOkTest : public DialogMailTest, public testing::WithParamInterface<OkCase>
{
};

TEST_P(DialogMailOkTest, ChecksTheNumbersInOrderBeforeStoring)
{
    const OkCase& c = GetParam();
    type("textMail_interval", QString::fromLatin1(c.interval));
    type("txt_StartTime", QString::fromLatin1(c.start));
    type("txt_EndTime", QString::fromLatin1(c.end));
    child<QPushButton>("OKButton")->click();
    if (c.refusal != nullptr) {
        // A refused OK shows exactly one warning prompt and leaves the dialog open. The start hour
        // keeps its original "22", so nothing was stored.
        ASSERT_EQ(m_prompter.prompts().size(), 1U);
        EXPECT_EQ(m_prompter.prompts()[0].title, QStringLiteral("設定に誤りがあります"));
        EXPECT_EQ(m_prompter.prompts()[0].text, QString::fromUtf8(c.refusal));
        EXPECT_EQ(m_prompter.prompts()[0].icon, Prompter::Icon::Warning);
        EXPECT_TRUE(m_dialog.isVisible());
        EXPECT_EQ(m_dialog.settings().checkStartHour, QStringLiteral("22")); // nothing stored
        return;
    }
    EXPECT_TRUE(m_prompter.prompts().empty());
    EXPECT_FALSE(m_dialog.isVisible());
    EXPECT_EQ(m_dialog.result(), QDialog::Accepted);
    // Accepted hours are stored padded to two digits, for example "7" becomes "07" and an empty
    // field becomes "00".
    EXPECT_EQ(m_dialog.settings().checkStartHour, QString::fromLatin1(c.storedStart));
    EXPECT_EQ(m_dialog.settings().checkEndHour, QString::fromLatin1(c.storedEnd));
    // Minutes become seconds: "060" is stored as 3600 and "999" as 59940.
    EXPECT_EQ(m_dialog.settings().mailIntervalSeconds, 60 * QString::fromLatin1(c.interval).toInt());
}

// Cases one to three share one refusal even when both hours are also out of range, so the interval
// is checked first. The case with start and end both 99 gets the start-hour refusal, so start is
// checked before end. Start 24 and end 24 are refused, start and end 23 are accepted, an empty
// interval is refused like zero, and a start hour may be later than the end hour.
INSTANTIATE_TEST_SUITE_P(
    Table, DialogMailOkTest,
    testing::Values(OkCase{"000", "08", "22", "メール受信間隔は１分以上です。", "", ""},
                    OkCase{"", "08", "22", "メール受信間隔は１分以上です。", "", ""},
                    OkCase{"000", "24", "99", "メール受信間隔は１分以上です。", "", ""},
                    OkCase{"1", "24", "22", "メール確認開始時間は23時以前にしてください。", "", ""},
                    OkCase{"1", "23", "24", "メール確認終了時間は23時59分以前にしてください。", "", ""},
                    OkCase{"1", "99", "99", "メール確認開始時間は23時以前にしてください。", "", ""},
                    OkCase{"5", "7", "23", nullptr, "07", "23"}, OkCase{"999", "", "0", nullptr, "00", "00"},
                    OkCase{"060", "23", "08", nullptr, "23", "08"}));

TEST_F(DialogMailTest, OkStoresTheTextsTrimmedAndTheBoxesAsNumbers)
{
    type("textPOP3_Server", QStringLiteral("  pop.other.jp "));
    type("textMail_Pass", QStringLiteral(" new pass "));
    // A field holding only spaces is stored as an empty string.
    type("textMail_Fowerd_Address", QStringLiteral("   "));
    child<QCheckBox>("Check_Mail_Enable")->setChecked(false);
    child<QCheckBox>("Check_Mail_If_Recording")->setChecked(true);
    child<QPushButton>("OKButton")->click();

    MailSettings expected = test::SampleMailSettings();
    expected.pop3Server = QStringLiteral("pop.other.jp");
    expected.mailPassword = QStringLiteral("new pass");
    expected.forwardAddress.clear();
    // The check boxes are stored as 0 or 1. The interval was left alone, so it stays 300 seconds.
    expected.mailEnabled = 0;
    expected.skipWhileRecording = 1;
    const MailSettings& stored = m_dialog.settings();
    EXPECT_EQ(stored.pop3Server, expected.pop3Server);
    EXPECT_EQ(stored.smtpServer, expected.smtpServer);
    EXPECT_EQ(stored.mailUserId, expected.mailUserId);
    EXPECT_EQ(stored.mailPassword, expected.mailPassword);
    EXPECT_EQ(stored.mailAddress, expected.mailAddress);
    EXPECT_EQ(stored.reservationPassword, expected.reservationPassword);
    EXPECT_EQ(stored.forwardAddress, expected.forwardAddress);
    EXPECT_EQ(stored.mailEnabled, 0);
    EXPECT_EQ(stored.skipWhileRecording, 1);
    EXPECT_EQ(stored.mailIntervalSeconds, 300);
}

TEST_F(DialogMailTest, CancelKeepsTheSettings)
{
    type("textPOP3_Server", QStringLiteral("pop.other.jp"));
    // Cancel rejects the dialog and keeps the earlier settings, so the typed server name is not
    // stored.
    child<QPushButton>("CancelButton")->click();
    EXPECT_FALSE(m_dialog.isVisible());
    EXPECT_EQ(m_dialog.result(), QDialog::Rejected);
    EXPECT_EQ(m_dialog.settings().pop3Server, QStringLiteral("pop.example.jp"));
}

TEST_F(DialogMailTest, TheMailTestUsesTheTypedValuesWithItsButtonsDisabledAndShowsItsRetries)
{
    type("textPOP3_Server", QStringLiteral(" pop.typed.jp "));
    type("textMail_Reserv_Pass", QStringLiteral("himitsu"));
    // Scripts one answer per library call. The status reports one message, the message is saved
    // and then read, and the read subject matches the typed reservation password. The first send
    // fails with 451 and the second succeeds.
    m_library.queueStat(QStringList{QStringLiteral("+OK"), QStringLiteral("1 100")});
    m_library.queueSaved(QStringList{QStringLiteral("/nonexistent/mail.eml")});
    m_library.queueRead(QStringList{QStringLiteral("subject: himitsu"), QStringLiteral("from: taro@example.jp"),
                                    QStringLiteral("reply-to:"), QStringLiteral("date: x"), QString()});
    m_library.queueSend(QStringLiteral("451 try later"));
    m_library.queueSend(QString());
    QStringList buttonStates;
    QStringList messages;
    // Runs on each library call. It records the three buttons as E for enabled or - for disabled,
    // plus the message label, so the test sees the dialog as it looked mid-test.
    m_library.setOnCall([&] {
        QString state;
        for (const char* name : {"OKButton", "CancelButton", "CoMailTest"}) {
            state += child<QPushButton>(name)->isEnabled() ? u'E' : u'-';
        }
        buttonStates.append(state);
        messages.append(child<QLabel>("LaMsg")->text());
    });
    child<QPushButton>("CoMailTest")->click();

    // The first call carries the typed server already trimmed, so the mail test uses the fields
    // rather than the stored settings.
    EXPECT_EQ(m_library.calls().first(), QStringLiteral("RcvMail pop.typed.jp taro STAT"));
    EXPECT_EQ(m_library.calls().constLast(), QStringLiteral("SendMail smtp.example.jp taro@example.jp "
                                                            "timer@example.jp 受信応答"));
    // Five calls, and all three buttons were disabled during each of them.
    EXPECT_EQ(buttonStates, QStringList(5, QStringLiteral("---")));
    // The second send happens while the first one's retry is shown.
    EXPECT_EQ(messages.constLast(), QStringLiteral("送信リトライ中\r\n451 try later\r\n1"));
    // After the test, the message label is cleared, the buttons are enabled again and the dialog
    // stays open.
    EXPECT_EQ(child<QLabel>("LaMsg")->text(), QString());
    for (const char* name : {"OKButton", "CancelButton", "CoMailTest"}) {
        EXPECT_TRUE(child<QPushButton>(name)->isEnabled()) << name;
    }
    EXPECT_TRUE(m_dialog.isVisible());
}

// Every log line written while the dialog is open, so a test can look for the password in them.
QStringList g_logLines;

// Installed as the Qt message handler. It ignores the message type and context and keeps only the
// text.
void CollectLogLine(QtMsgType, const QMessageLogContext&, const QString& line)
{
    g_logLines.append(line);
}

class OpenMailSettingsTest : public testing::Test, public test::StartedSession
{
protected:
    // The sample file is written after the session has loaded. So the session's own settings are
    // empty while Mail.DAT holds the sample, which lets tests tell applied values from written
    // ones.
    OpenMailSettingsTest() : StartedSession(TimeCode{20240131213005})
    {
        // Written after the session read the folder: the session's settings are still empty.
        EXPECT_TRUE(SaveMailSettings(test::SampleMailSettings(), folder));
    }

    // Opens the dialog and lets `drive` act on it once it shows.
    void openAndDrive(const std::function<void(Dialog_mail&)>& drive)
    {
        // Set only if the single shot found the dialog. It is checked after the call.
        bool driven = false;
        // A zero-delay single shot runs once OpenMailSettings is inside the dialog's modal loop.
        // It finds the dialog as the active modal widget, checks the session's timers are paused,
        // runs drive, and rejects the dialog if drive left it open so the call can return.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<Dialog_mail*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            driven = true;
            EXPECT_FALSE(session.timersRunning());
            drive(*dialog);
            if (dialog->isVisible()) {
                dialog->reject();
            }
        });
        g_logLines.clear();
        // The handler captures every log line written during the call. The previous handler is
        // restored right after, so other tests are unaffected.
        const QtMessageHandler previous = qInstallMessageHandler(CollectLogLine);
        OpenMailSettings(session, m_test, prompter);
        qInstallMessageHandler(previous);
        EXPECT_TRUE(driven);
        // After the dialog closes, the session's timers are running again.
        EXPECT_TRUE(session.timersRunning());
    }

    static void setText(Dialog_mail& dialog, const char* name, const QString& text)
    {
        // setText bypasses key handling, so the dialog sees the raw text, as in "7" for the start
        // hour.
        dialog.findChild<QLineEdit*>(QString::fromLatin1(name))->setText(text);
    }
    static void click(Dialog_mail& dialog, const char* name)
    {
        dialog.findChild<QPushButton*>(QString::fromLatin1(name))->click();
    }

    test::ScriptedMailLibrary m_library;
    // Uses the session's prompter and clock and the home folder's path. Prompts from the mail test
    // and from OK refusals therefore land in one list.
    MailTest m_test{m_library, prompter, clock, [](int) {}, home.path()};
};

TEST_F(OpenMailSettingsTest, ShowsMailDatAndOnOkAppliesAndWritesItOwnerOnly)
{
    openAndDrive([](Dialog_mail& dialog) {
        EXPECT_EQ(dialog.findChild<QLineEdit*>(QStringLiteral("textPOP3_Server"))->text(),
                  QStringLiteral("pop.example.jp"));
        setText(dialog, "textMail_Pass", QStringLiteral("n3w-secret"));
        setText(dialog, "txt_StartTime", QStringLiteral("7"));
        setText(dialog, "textMail_interval", QStringLiteral("012"));
        click(dialog, "OKButton");
    });
    EXPECT_EQ(session.mailSettings().pop3Server, QStringLiteral("pop.example.jp"));
    EXPECT_EQ(session.mailSettings().mailPassword, QStringLiteral("n3w-secret"));
    // The start hour "7" is applied as "07", and 12 minutes as 720 seconds. The same values are
    // read back from the written file.
    EXPECT_EQ(session.mailSettings().checkStartHour, QStringLiteral("07"));
    EXPECT_EQ(session.mailSettings().mailIntervalSeconds, 720);
    const MailSettings stored = LoadMailSettings(folder);
    EXPECT_EQ(stored.mailPassword, QStringLiteral("n3w-secret"));
    EXPECT_EQ(stored.checkStartHour, QStringLiteral("07"));
    EXPECT_EQ(stored.mailIntervalSeconds, 720);
    // The written file is readable and writable by its owner only; Qt reports the owner flags
    // together with the matching current-user flags.
    EXPECT_EQ(QFile::permissions(home.filePath(QStringLiteral("Mail.DAT"))),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    for (const QString& line : g_logLines) {
        // The new password must appear in no log line written while the dialog was open.
        EXPECT_FALSE(line.contains(QStringLiteral("n3w-secret"))) << line.toStdString();
    }
}

TEST_F(OpenMailSettingsTest, ARefusedOrCancelledDialogChangesNothing)
{
    // The file's bytes are kept so the test can prove they are unchanged.
    const QByteArray before = home.read(QStringLiteral("Mail.DAT"));
    openAndDrive([](Dialog_mail& dialog) {
        setText(dialog, "textMail_interval", QStringLiteral("000"));
        setText(dialog, "textPOP3_Server", QStringLiteral("pop.other.jp"));
        click(dialog, "OKButton");
        EXPECT_TRUE(dialog.isVisible());
        click(dialog, "CancelButton");
    });
    // The session's server stays empty: neither the typed value nor the file's value was applied.
    EXPECT_EQ(session.mailSettings().pop3Server, QString());
    EXPECT_EQ(home.read(QStringLiteral("Mail.DAT")), before);
    // The refused OK produced the only prompt; the cancel added none.
    ASSERT_EQ(prompter.prompts().size(), 1U);
    EXPECT_EQ(prompter.prompts()[0].text, QStringLiteral("メール受信間隔は１分以上です。"));
}

TEST_F(OpenMailSettingsTest, TheMailTestNeverLogsThePassword)
{
    // The status reports no messages, so the mail test ends with one prompt instead of reading or
    // sending mail.
    m_library.queueStat(QStringList{QStringLiteral("+OK"), QStringLiteral("0 0")});
    openAndDrive([](Dialog_mail& dialog) { click(dialog, "CoMailTest"); });
    ASSERT_EQ(prompter.prompts().size(), 1U);
    EXPECT_EQ(prompter.prompts()[0].text, QStringLiteral("+OK\r\nメールがありません"));
    for (const QString& line : g_logLines) {
        // The sample password, loaded from the file into the dialog, must appear in no log line.
        EXPECT_FALSE(line.contains(QStringLiteral("s3cret"))) << line.toStdString();
    }
}

} // namespace
} // namespace quillan
