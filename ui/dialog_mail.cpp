/*
 * A mail settings dialog that is built from a MailSettings value and never closes through
 * inactivity. typedSettings reads all fields back, trims the texts, and converts minutes and hours
 * into the stored forms. confirm checks the interval and hours before settings are replaced and
 * the dialog accepted. runMailTest passes the typed values to MailTest and shows its progress in
 * the message label. OpenMailSettings loads the settings from the session's folder, and on
 * acceptance updates the session and writes them back.
 */
#include "dialog_mail.h"

#include "digit_field.h"
#include "mail_test.h"

#include "core/prompter.h"
#include "mail/mail_settings_file.h"
#include "session/session.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace quillan {
namespace {

constexpr int kIntervalDigits = 3;
constexpr int kHourDigits = 2;
constexpr int kHoursPerDay = 24;
constexpr int kSecondsPerMinute = 60;
constexpr int kTextFieldWidth = 260;

// "7" becomes "07", and an empty field becomes "00".
QString TwoDigits(const QString& hour)
{
    return hour.rightJustified(kHourDigits, u'0');
}

} // namespace

Dialog_mail::Dialog_mail(const MailSettings& shown, MailTest& test, Prompter& prompter, QWidget* parent)
    : DialogBase(Inactivity::Never, parent), m_test(test), m_prompter(prompter), m_settings(shown)
{
    setObjectName(QStringLiteral("Dialog_mail"));
    setWindowTitle(QStringLiteral("メール設定"));

    auto* layout = new QVBoxLayout(this);
    m_fields = new QGridLayout;
    layout->addLayout(m_fields);
    m_pop3Server = addTextField("textPOP3_Server", QStringLiteral("POP3サーバ"), shown.pop3Server);
    m_smtpServer = addTextField("textSMTP_Server", QStringLiteral("SMTPサーバ"), shown.smtpServer);
    m_userId = addTextField("textMail_ID", QStringLiteral("ユーザー名"), shown.mailUserId);
    m_password = addTextField("textMail_Pass", QStringLiteral("メールパスワード"), shown.mailPassword);
    // Never shown to someone looking over the user's shoulder.
    m_password->setEchoMode(QLineEdit::Password);
    m_address = addTextField("textMail_Address", QStringLiteral("メールアドレス"), shown.mailAddress);
    m_reservationPassword =
        addTextField("textMail_Reserv_Pass", QStringLiteral("予約パスワード"), shown.reservationPassword);
    m_forwardAddress =
        addTextField("textMail_Fowerd_Address", QStringLiteral("予約外メール転送先"), shown.forwardAddress);

    m_enabled = new QCheckBox(QStringLiteral("メール予約を行う"), this);
    m_enabled->setObjectName(QStringLiteral("Check_Mail_Enable"));
    // Any stored value other than 1 shows as unchecked.
    m_enabled->setChecked(shown.mailEnabled == 1);
    m_skipWhileRecording = new QCheckBox(QStringLiteral("録音中はメールチェックしない"), this);
    m_skipWhileRecording->setObjectName(QStringLiteral("Check_Mail_If_Recording"));
    m_skipWhileRecording->setChecked(shown.skipWhileRecording == 1);
    layout->addWidget(m_enabled);
    layout->addWidget(m_skipWhileRecording);

    const auto digitField = [this](const char* name, int width, const QString& text) {
        auto* field = new DigitField(width, this);
        field->setObjectName(QString::fromLatin1(name));
        field->setAlignment(Qt::AlignCenter);
        // Room for the digits plus two more zero widths and 12 pixels: a three-digit field is five
        // zero advances plus 12.
        field->setFixedWidth(field->fontMetrics().horizontalAdvance(QLatin1Char('0')) * (width + 2) + 12);
        field->setText(text);
        return field;
    };
    const auto unitLabel = [this](const QString& text, QWidget* field) {
        auto* label = new QLabel(text, this);
        focusOnClick(label, field);
        return label;
    };
    m_interval = digitField(
        "textMail_interval", kIntervalDigits,
        QStringLiteral("%1").arg(shown.mailIntervalSeconds / kSecondsPerMinute, kIntervalDigits, 10, QLatin1Char('0')));
    auto* intervalRow = new QHBoxLayout;
    intervalRow->addWidget(unitLabel(QStringLiteral("メール確認間隔（分）"), m_interval));
    intervalRow->addWidget(m_interval);
    intervalRow->addStretch();
    layout->addLayout(intervalRow);

    m_startHour = digitField("txt_StartTime", kHourDigits, shown.checkStartHour);
    m_endHour = digitField("txt_EndTime", kHourDigits, shown.checkEndHour);
    auto* hoursRow = new QHBoxLayout;
    hoursRow->addWidget(unitLabel(QStringLiteral("メール確認時間帯は"), m_startHour));
    hoursRow->addWidget(m_startHour);
    // The label after the start hour also focuses the start hour, and the one after the end hour
    // focuses the end hour.
    hoursRow->addWidget(unitLabel(QStringLiteral("時00分から"), m_startHour));
    hoursRow->addWidget(m_endHour);
    hoursRow->addWidget(unitLabel(QStringLiteral("時59分まで"), m_endHour));
    hoursRow->addStretch();
    layout->addLayout(hoursRow);

    m_laMsg = new QLabel(this);
    m_laMsg->setObjectName(QStringLiteral("LaMsg"));
    // Three lines are reserved up front, because the dialog's size is fixed at its first show and
    // a longer status must still fit.
    m_laMsg->setMinimumHeight(m_laMsg->fontMetrics().height() * 3);
    m_laMsg->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_laMsg->setWordWrap(true);
    layout->addWidget(m_laMsg);

    const auto button = [this](const char* name, const QString& caption) {
        auto* pushButton = new QPushButton(caption, this);
        pushButton->setObjectName(QString::fromLatin1(name));
        return pushButton;
    };
    m_ok = button("OKButton", QStringLiteral("OK"));
    m_cancel = button("CancelButton", QStringLiteral("キャンセル"));
    m_mailTest = button("CoMailTest", QStringLiteral("メールテスト"));
    connect(m_ok, &QPushButton::clicked, this, &Dialog_mail::confirm);
    connect(m_cancel, &QPushButton::clicked, this, &Dialog_mail::reject);
    connect(m_mailTest, &QPushButton::clicked, this, &Dialog_mail::runMailTest);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_mailTest);
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);
}

QLineEdit* Dialog_mail::addTextField(const char* name, const QString& label, const QString& text)
{
    const int row = m_fields->rowCount();
    auto* caption = new QLabel(label, this);
    auto* field = new QLineEdit(text, this);
    field->setObjectName(QString::fromLatin1(name));
    field->setMinimumWidth(kTextFieldWidth);
    caption->setBuddy(field);
    focusOnClick(caption, field);
    m_fields->addWidget(caption, row, 0);
    m_fields->addWidget(field, row, 1);
    return field;
}

MailSettings Dialog_mail::typedSettings() const
{
    MailSettings typed;
    typed.pop3Server = m_pop3Server->text().trimmed();
    typed.smtpServer = m_smtpServer->text().trimmed();
    typed.mailUserId = m_userId->text().trimmed();
    // Every text field is trimmed, the password included.
    typed.mailPassword = m_password->text().trimmed();
    typed.mailAddress = m_address->text().trimmed();
    typed.reservationPassword = m_reservationPassword->text().trimmed();
    typed.forwardAddress = m_forwardAddress->text().trimmed();
    typed.mailEnabled = m_enabled->isChecked() ? 1 : 0;
    typed.skipWhileRecording = m_skipWhileRecording->isChecked() ? 1 : 0;
    // Minutes go back to seconds: "005" gives 300, and an empty field gives 0.
    typed.mailIntervalSeconds = kSecondsPerMinute * m_interval->text().toInt();
    typed.checkStartHour = TwoDigits(m_startHour->text());
    typed.checkEndHour = TwoDigits(m_endHour->text());
    return typed;
}

void Dialog_mail::confirm()
{
    const auto refuse = [this](const QString& text) {
        m_prompter.message(QStringLiteral("設定に誤りがあります"), text, Prompter::Icon::Warning);
    };
    // An empty field also reads as 0 and is refused.
    if (m_interval->text().toInt() == 0) {
        refuse(QStringLiteral("メール受信間隔は１分以上です。"));
        return;
    }
    // Two-digit hours from 24 to 99 are refused.
    if (m_startHour->text().toInt() >= kHoursPerDay) {
        refuse(QStringLiteral("メール確認開始時間は23時以前にしてください。"));
        return;
    }
    if (m_endHour->text().toInt() >= kHoursPerDay) {
        refuse(QStringLiteral("メール確認終了時間は23時59分以前にしてください。"));
        return;
    }
    // settings() shows the typed values only after a confirm; before that it holds the values the
    // dialog was built with.
    m_settings = typedSettings();
    accept();
}

void Dialog_mail::runMailTest()
{
    // The buttons stay disabled until run returns, so the dialog cannot be closed and no second
    // test can start meanwhile; each status run reports goes into the message label.
    for (QPushButton* button : {m_ok, m_cancel, m_mailTest}) {
        button->setEnabled(false);
    }
    m_test.run(typedSettings(), [this](const QString& status) { m_laMsg->setText(status); });
    for (QPushButton* button : {m_ok, m_cancel, m_mailTest}) {
        button->setEnabled(true);
    }
}

void OpenMailSettings(Session& session, MailTest& test, Prompter& prompter)
{
    // The dialog shows the settings saved in the folder, not the session's copy in memory.
    Dialog_mail dialog(LoadMailSettings(session.folder()), test, prompter);
    dialog.attachSession(session);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    // The session's settings change only when the dialog is accepted.
    session.mailSettings() = dialog.settings();
    // A failed write is logged where it happens; the settings apply for this run anyway.
    static_cast<void>(SaveMailSettings(session.mailSettings(), session.folder()));
}

} // namespace quillan
