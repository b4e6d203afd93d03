#pragma once

#include <QString>

#include <optional>

namespace quillan {

// Moves the file `from` to `to`, replacing a file there. Within one file system this is a
// rename; across file systems the file is copied under a temporary name beside `to`, put in
// place in one step and only then removed at `from`. On failure `from` is left as it was and
// `to` untouched, and the answer says why.
std::optional<QString> MoveFileReplacing(const QString& from, const QString& to);

} // namespace quillan
