/*
 * Turns raw mail bytes into the lines the program reads. ReadMessage checks the size, parses with
 * vmime, looks up each requested header and renders it through FieldText, then appends the body
 * from BodyText. FieldText dispatches on the header value's vmime type, with MailboxText and
 * AddressText spelling out mailboxes and groups, and turns control characters into spaces.
 * BodyText converts the first text part from its declared character set to UTF-8, with
 * SourceCharset widening the Shift_JIS names. ReadMessageFile puts the file open and the same size
 * limit in front.
 */
#include "mime_message_reader.h"

#include "mail_text.h"
#include "vmime_setup.h"

#include <QFile>
#include <QStringList>

#include <vmime/vmime.hpp>

#include <exception>

namespace quillan {
namespace {

QString FromStd(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString Utf8Text(const vmime::text& text)
{
    return FromStd(text.getConvertedText(vmime::charset(vmime::charsets::UTF_8)));
}

QString MailboxText(const vmime::mailbox& mailbox)
{
    const QString name = Utf8Text(mailbox.getName()).trimmed();
    // An empty field parses as a mailbox without an address, which vmime spells "invalid@invalid".
    const vmime::emailAddress& email = mailbox.getEmail();
    // Any of these means there is no usable address, so only the display name is shown.
    const bool none =
        email.getLocalName().isEmpty() || email.getDomainName().isEmpty() || email.toString() == "invalid@invalid";
    const QString address = none ? QString() : FromStd(email.toString());
    // With only one part present, or neither, that part stands alone without brackets, so an empty
    // mailbox gives an empty text.
    if (name.isEmpty() || address.isEmpty()) {
        return name + address;
    }
    return name + QStringLiteral(" <") + address + u'>';
}

QString AddressText(const vmime::address& address)
{
    if (const auto* mailbox = dynamic_cast<const vmime::mailbox*>(&address)) {
        return MailboxText(*mailbox);
    }
    if (const auto* group = dynamic_cast<const vmime::mailboxGroup*>(&address)) {
        QStringList members;
        for (size_t i = 0; i < group->getMailboxCount(); ++i) {
            members.append(MailboxText(*group->getMailboxAt(i)));
        }
        // A group named Team with two members reads "Team: <first>, <second>;": its name, then its
        // members joined by commas, then a closing semicolon.
        return Utf8Text(group->getName()) + QStringLiteral(": ") + members.join(QStringLiteral(", ")) + u';';
    }
    return {};
}

// The value as a person reads it: names decoded, one line.
QString FieldText(const vmime::headerField& field)
{
    const auto value = field.getValue();
    QString text;
    if (const auto* plain = dynamic_cast<const vmime::text*>(value.get())) {
        text = Utf8Text(*plain);
    } else if (const auto* mailbox = dynamic_cast<const vmime::mailbox*>(value.get())) {
        text = MailboxText(*mailbox);
    } else if (const auto* list = dynamic_cast<const vmime::addressList*>(value.get())) {
        QStringList addresses;
        for (size_t i = 0; i < list->getAddressCount(); ++i) {
            addresses.append(AddressText(*list->getAddressAt(i)));
        }
        text = addresses.join(QStringLiteral(", "));
    } else if (const auto* list = dynamic_cast<const vmime::mailboxList*>(value.get())) {
        QStringList addresses;
        for (size_t i = 0; i < list->getMailboxCount(); ++i) {
            addresses.append(MailboxText(*list->getMailboxAt(i)));
        }
        text = addresses.join(QStringLiteral(", "));
    } else {
        // Any other value type is generated back into its header form and then decoded and
        // unfolded, so encoded words in it still come out as text.
        text = Utf8Text(*vmime::text::decodeAndUnfold(value->generate()));
    }
    // A decoded word may hold a line break; callers put values into other mails.
    for (QChar& c : text) {
        // Each character is tested on its own, so a CR LF pair becomes two spaces; trimming then
        // drops any spaces left at the ends.
        if (HasControlCharacter(QString(c))) {
            c = u' ';
        }
    }
    return text.trimmed();
}

// Shift_JIS mail is written by Windows programs and holds its extensions (① ～ ￥).
vmime::charset SourceCharset(const vmime::charset& declared)
{
    const QString name = FromStd(declared.getName()).toLower();
    if (name == QStringLiteral("shift_jis") || name == QStringLiteral("x-sjis") || name == QStringLiteral("sjis") ||
        name == QStringLiteral("shift-jis")) {
        // Every listed spelling, compared in lower case, maps to the Windows superset so that
        // those extensions decode.
        return vmime::charset("windows-31j");
    }
    return declared;
}

QString BodyText(const std::shared_ptr<const vmime::message>& message)
{
    const vmime::messageParser parser(message);
    if (parser.getTextPartCount() == 0) {
        return {};
    }
    const auto part = parser.getTextPartAt(0);
    auto content = part->getText();
    // An HTML part with a plain alternative: the plain one is what a mail program shows.
    if (const auto* html = dynamic_cast<const vmime::htmlTextPart*>(part.get())) {
        // An empty plain alternative is passed over, and the HTML part's own text is used instead.
        if (html->getPlainText() && html->getPlainText()->getLength() > 0) {
            content = html->getPlainText();
        }
    }
    std::string bytes;
    vmime::utility::outputStreamStringAdapter out(bytes);
    // extract writes the content decoded from its transfer encoding, still in the part's own
    // character set.
    content->extract(out);
    std::string converted;
    try {
        vmime::charset::convert(bytes, converted, SourceCharset(part->getCharset()),
                                vmime::charset(vmime::charsets::UTF_8));
    } catch (const std::exception&) {
        // An unknown character set: the bytes as they came, undecodable ones replaced.
        converted = bytes;
    }
    return WithCrLfLineEnds(FromStd(converted));
}

} // namespace

MailAnswer ReadMessage(const QByteArray& bytes, const QString& headerList)
{
    if (bytes.size() > kLargestReadableMessageBytes) {
        return QStringLiteral("the message is too large to read (%1 bytes)").arg(bytes.size());
    }
    EnsureVmimeReady();
    try {
        auto message = std::make_shared<vmime::message>();
        message->parse(std::string(bytes.constData(), static_cast<size_t>(bytes.size())));
        const auto header = message->getHeader();
        // A message with either a From or a Subject is read; only one lacking both is refused.
        if (!header->hasField(vmime::fields::FROM) && !header->hasField(vmime::fields::SUBJECT)) {
            return QStringLiteral("not a mail message: it has neither a sender nor a subject");
        }
        QStringList answer;
        // Empty parts are skipped, so the trailing colon of "subject:from:" adds no entry; each
        // name keeps its own spelling in the answer but is trimmed for the lookup.
        const QStringList names = headerList.split(u':', Qt::SkipEmptyParts);
        for (const QString& name : names) {
            const auto field = header->findField(name.trimmed().toStdString());
            // findField gives no field for an absent header, which the line then shows as "name:"
            // alone.
            const QString value = field ? FieldText(*field) : QString();
            answer.append(value.isEmpty() ? name + u':' : name + QStringLiteral(": ") + value);
        }
        answer.append(BodyText(message));
        return answer;
    } catch (const std::exception& error) {
        // Any exception vmime throws while parsing or decoding becomes a failure text instead of
        // escaping.
        return QStringLiteral("the message cannot be read: %1").arg(QString::fromUtf8(error.what()));
    }
}

MailAnswer ReadMessageFile(const QString& path, const QString& headerList)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return QStringLiteral("cannot open %1: %2").arg(path, file.errorString());
    }
    if (file.size() > kLargestReadableMessageBytes) {
        return QStringLiteral("the message is too large to read (%1 bytes)").arg(file.size());
    }
    // Reading at most one byte past the limit lets ReadMessage refuse a file that grew after the
    // size check.
    const QByteArray bytes = file.read(kLargestReadableMessageBytes + 1);
    return ReadMessage(bytes, headerList);
}

} // namespace quillan
