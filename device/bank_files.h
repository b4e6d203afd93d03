#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>
#include <vector>

namespace quillan {

class DataFolder;
class LearnedRemote;

// A bank keeps the 40 signals of one remote in "<name>.RCD" in the data folder, in the records
// of the store files: the user saves a remote's signals there and loads them back later, into
// the same remote or another one.
inline constexpr int kBankNameMaxWidth = 8; // code-page-932 bytes
inline constexpr QStringView kBankNameErrorTitle = u"入力エラー";

// "<name>.RCD".
QString BankFileName(const QString& name);
// The message that refuses a name typed for a new bank, to be shown under kBankNameErrorTitle;
// nothing when the name can be used. A usable name is at most 8 bytes in code page 932, is no
// device name of the system, and holds only letters, digits, # $ % & ' ( ) - ^ { } ~ @, the
// half-width katakana and double-byte characters; so every bank file lies in the data folder.
std::optional<QString> BankNameRefusal(const QString& name);
// The message for a name that is taken by the system (a device or a file the program does not
// list as a bank).
QString BankNameInUseMessage(const QString& name);

// The bank files of the folder, as spelled there, in the order of their names regardless of case.
QStringList BankFileNames(const DataFolder& folder);

// The bank's signals that were learned whole (they end with the end mark) replace those of
// `remote`; its other slots stay as they were. Returns the numbers of the slots replaced, or
// nothing when the file is missing or does not hold 40 whole records; `remote` is then unchanged.
std::optional<std::vector<int>> ReadBankInto(const DataFolder& folder, const QString& fileName, LearnedRemote& remote);
// Writes the 40 signals of the remote to the file, replacing it whole. False when it could not
// be written.
[[nodiscard]] bool WriteBank(DataFolder& folder, const QString& fileName, const LearnedRemote& remote);

} // namespace quillan
