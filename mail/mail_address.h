#pragma once

#include <QString>

#include <optional>

namespace quillan {

// The address when the text is one well-formed mail address and nothing more: either the bare
// address (taro@example.jp) or a name followed by the address in angle brackets
// (Taro Yamada <taro@example.jp>), with blanks around it allowed. Anything else, a list of
// addresses, a line break or a character that does not belong in an address, gives nothing, so
// text taken from a comment or a received mail can never name more recipients or add a header.
std::optional<QString> SingleMailAddress(const QString& text);

} // namespace quillan
