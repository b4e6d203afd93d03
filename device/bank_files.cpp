#include "bank_files.h"

#include "learned_signal_files.h"
#include "macro_store.h"

#include "core/data_folder.h"
#include "core/sjis_codec.h"

#include <QSet>

#include <algorithm>
#include <array>

namespace quillan {
namespace {

const QString kBankSuffix = QStringLiteral(".RCD");

// Names the system keeps for its devices: a file of that name would be the device. The ports
// (COM, LPT) and the console belong here too, since on Windows they never name a file in the
// folder.
bool IsDeviceName(const QString& name)
{
    static const QSet<QString> kDeviceNames = [] {
        QSet<QString> names{QStringLiteral("AUX"),    QStringLiteral("AUX1"),   QStringLiteral("AUX2"),
                            QStringLiteral("CON"),    QStringLiteral("PRN"),    QStringLiteral("NUL"),
                            QStringLiteral("CLOCK"),  QStringLiteral("CLOCK$"), QStringLiteral("CONIN$"),
                            QStringLiteral("CONOUT$")};
        for (int number = 0; number <= 9; ++number) {
            names.insert(QStringLiteral("COM%1").arg(number));
            names.insert(QStringLiteral("LPT%1").arg(number));
        }
        return names;
    }();
    return kDeviceNames.contains(name.toUpper());
}

// Single-byte codes a file name may not hold: controls, the blank, ! " * + , . / : ; < = > ?
// [ \ ] _ ` |, DEL, the range 80..A5 (half-width punctuation included) and E0..FF.
bool IsRefusedByte(unsigned char code)
{
    struct Range
    {
        unsigned char first;
        unsigned char last;
    };
    static constexpr std::array<Range, 9> kRefused{
        {{0, 34}, {42, 44}, {46, 47}, {58, 63}, {91, 93}, {95, 96}, {124, 124}, {127, 165}, {224, 255}}};
    return std::any_of(kRefused.begin(), kRefused.end(),
                       [code](const Range& range) { return code >= range.first && code <= range.last; });
}

} // namespace

QString BankFileName(const QString& name)
{
    return name + kBankSuffix;
}

QString BankNameInUseMessage(const QString& name)
{
    return name + QStringLiteral("　はシステムが使用しているので使えません！");
}

std::optional<QString> BankNameRefusal(const QString& name)
{
    if (SjisWidth(name) > kBankNameMaxWidth) {
        return QStringLiteral("ファイル名は半角換算８文字以内に納めて下さい。\n（全角１文字は半角２文字に相当します）");
    }
    if (IsDeviceName(name)) {
        return BankNameInUseMessage(name);
    }
    for (const char32_t codePoint : name.toUcs4()) {
        const QString character = QString::fromUcs4(&codePoint, 1);
        // A character the code page cannot hold comes out as '?', which is refused too.
        const QByteArray code = EncodeSjis(character);
        if (code.size() == 1 && IsRefusedByte(static_cast<unsigned char>(code[0]))) {
            return character + QStringLiteral("　はファイル名に使えない文字です！");
        }
    }
    return std::nullopt;
}

QStringList BankFileNames(const DataFolder& folder)
{
    QStringList banks;
    const QStringList names = folder.fileNames();
    for (const QString& name : names) {
        if (name.size() > kBankSuffix.size() && name.endsWith(kBankSuffix, Qt::CaseInsensitive)) {
            banks.append(name);
        }
    }
    std::sort(banks.begin(), banks.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return banks;
}

std::optional<std::vector<int>> ReadBankInto(const DataFolder& folder, const QString& fileName, LearnedRemote& remote)
{
    const std::optional<QByteArray> bytes = folder.read(fileName);
    if (!bytes) {
        return std::nullopt;
    }
    const LearnedRecords bank = ReadLearnedRecords(*bytes);
    if (bank.count < kSignalCount) {
        return std::nullopt;
    }
    std::vector<int> replaced;
    for (int number = 1; number <= kSignalCount; ++number) {
        if (HasEndMark(bank.remote.signal(number))) {
            remote.setSignal(number, bank.remote.signal(number));
            replaced.push_back(number);
        }
    }
    return replaced;
}

bool WriteBank(DataFolder& folder, const QString& fileName, const LearnedRemote& remote)
{
    return folder.write(fileName, WriteLearnedRecords(remote));
}

} // namespace quillan
