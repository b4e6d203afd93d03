/*
 * Keeps the ten fixed phrases in Fixed.DAT, one record of two quoted text fields per phrase,
 * through the shared record layout. StorableFixedPhrase applies the same quote substitution that
 * writing does.
 */
#include "fixed_phrases.h"

#include "data_folder.h"
#include "record_format.h"
#include "record_layout.h"

#include <utility>
#include <vector>

namespace quillan {
namespace {

const QString kFixedFile = QStringLiteral("Fixed.DAT");

const RecordLayout<FixedPhrase>& FixedPhraseLayout()
{
    // A damaged line leaves its entry at the default, with both fields empty.
    static const RecordLayout<FixedPhrase> layout{
        {TextField<FixedPhrase>(QStringLiteral("headline"), &FixedPhrase::headline),
         TextField<FixedPhrase>(QStringLiteral("text"), &FixedPhrase::text)},
        OnDamage::ResetToDefaults,
        QStringLiteral("entry left empty")};
    return layout;
}

} // namespace

// The substitution is applied on entry, so the phrase held in memory equals what the next load
// reads back.
FixedPhrase StorableFixedPhrase(QString headline, QString text)
{
    return FixedPhrase{QuotableText(std::move(headline)), QuotableText(std::move(text))};
}

QStringList FixedPhrases::headlines() const
{
    QStringList lines;
    for (const FixedPhrase& entry : entries) {
        lines.append(entry.headline);
    }
    return lines;
}

FixedPhrases LoadFixedPhrases(const DataFolder& folder)
{
    const RecordFile file = RecordFile::load(folder, kFixedFile);
    FixedPhrases phrases;
    // Each of the ten slots is read by its index. A record the file lacks leaves the default empty
    // phrase in its slot.
    for (int index = 0; index < kFixedPhraseCount; ++index) {
        file.read(index, FixedPhraseLayout(), phrases.entries[static_cast<std::size_t>(index)]);
    }
    return phrases;
}

bool SaveFixedPhrases(const FixedPhrases& phrases, DataFolder& folder)
{
    // All ten entries are written, the empty ones included, so record n always stays entry n.
    const std::vector<FixedPhrase> entries(phrases.entries.begin(), phrases.entries.end());
    return folder.write(kFixedFile, WriteRecords(FixedPhraseLayout(), entries));
}

} // namespace quillan
