// Reads arbitrary bytes as a received mail, as the program reads what arrives in the mailbox.
#include "mail/mime_message_reader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const quillan::MailAnswer answer = quillan::ReadMessage(bytes, QStringLiteral("subject:from:reply-to:date:"));
    if (const auto* values = std::get_if<QStringList>(&answer); values && values->size() != 5) {
        __builtin_trap(); // four headers and the body, always
    }
    return 0;
}
