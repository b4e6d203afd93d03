/*
 * Builds a single-part UTF-8 message with vmime: sender, one recipient, subject, body, and a fresh
 * Message-ID and Date. It returns the generated bytes. A subject containing control characters is
 * refused before anything is built. Any std::exception thrown while building gives nothing instead
 * of bytes.
 */
#include "mime_message_builder.h"

#include "mail_text.h"
#include "vmime_setup.h"

#include <vmime/vmime.hpp>

#include <exception>

namespace quillan {
namespace {

std::string ToStd(const QString& text)
{
    return text.toUtf8().toStdString();
}

vmime::text Utf8(const QString& text)
{
    return vmime::text(ToStd(text), vmime::charset(vmime::charsets::UTF_8));
}

// A bare address stays bare: an empty name would be written as "" in front of it.
std::shared_ptr<vmime::mailbox> Mailbox(const MailAddress& address)
{
    if (address.name.isEmpty()) {
        return std::make_shared<vmime::mailbox>(vmime::emailAddress(ToStd(address.address)));
    }
    return std::make_shared<vmime::mailbox>(Utf8(address.name), vmime::emailAddress(ToStd(address.address)));
}

} // namespace

std::optional<QByteArray> BuildMessage(const MailAddress& to, const MailAddress& from, const QString& subject,
                                       const QString& body)
{
    // Only the subject is checked. The body may hold line breaks, because it goes into the text
    // part and not into a header.
    if (HasControlCharacter(subject)) {
        return std::nullopt;
    }
    EnsureVmimeReady();
    try {
        vmime::messageBuilder builder;
        builder.setExpeditor(*Mailbox(from));
        builder.getRecipients().appendAddress(Mailbox(to));
        builder.setSubject(Utf8(subject));
        builder.getTextPart()->setCharset(vmime::charset(vmime::charsets::UTF_8));
        builder.getTextPart()->setText(std::make_shared<vmime::stringContentHandler>(ToStd(WithCrLfLineEnds(body))));
        const auto message = builder.construct();
        // Message-ID and Date are set anew on every call, so building the same mail twice gives
        // different bytes.
        message->getHeader()->MessageId()->setValue(vmime::messageId::generateId());
        message->getHeader()->Date()->setValue(vmime::datetime::now());
        std::string bytes;
        vmime::utility::outputStreamStringAdapter out(bytes);
        message->generate(out);
        return QByteArray::fromStdString(bytes);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace quillan
