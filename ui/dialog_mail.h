#pragma once

#include "dialog_base.h"

#include "mail/mail_settings.h"

class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace quillan {

class DigitField;
class MailTest;
class Prompter;
class Session;

// The mail settings: servers, account, addresses, the reservation password and when the
// mailbox is polled. "OK" checks the numbers and hands the settings back; the mail test tries
// the values as typed.
class Dialog_mail final : public DialogBase
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Dialog_mail)

public:
    Dialog_mail(const MailSettings& shown, MailTest& test, Prompter& prompter, QWidget* parent = nullptr);

    // The settings as "OK" stored them.
    const MailSettings& settings() const { return m_settings; }

private:
    QLineEdit* addTextField(const char* name, const QString& label, const QString& text);
    // What the fields hold, as they are stored: texts trimmed, hours two digits.
    MailSettings typedSettings() const;
    void confirm();
    void runMailTest();

    MailTest& m_test;
    Prompter& m_prompter;
    MailSettings m_settings;
    QGridLayout* m_fields = nullptr;
    QLineEdit* m_pop3Server = nullptr;
    QLineEdit* m_smtpServer = nullptr;
    QLineEdit* m_userId = nullptr;
    QLineEdit* m_password = nullptr;
    QLineEdit* m_address = nullptr;
    QLineEdit* m_reservationPassword = nullptr;
    QLineEdit* m_forwardAddress = nullptr;
    QCheckBox* m_enabled = nullptr;
    QCheckBox* m_skipWhileRecording = nullptr;
    DigitField* m_interval = nullptr;
    DigitField* m_startHour = nullptr;
    DigitField* m_endHour = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_mailTest = nullptr;
    QLabel* m_laMsg = nullptr;
};

// Opens the mail settings as Mail.DAT holds them; when confirmed they replace the session's at
// once and are written back (a failed write is only logged). The scheduler is paused while the
// dialog is open.
void OpenMailSettings(Session& session, MailTest& test, Prompter& prompter);

} // namespace quillan
