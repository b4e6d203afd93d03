#pragma once

#include <QString>
#include <QStringList>

#include <array>

namespace quillan {

class DataFolder;

inline constexpr int kFixedPhraseCount = 10;
inline constexpr int kFixedHeadlineLength = 25;

// A phrase the user keeps for reservation comments: the headline the lists show and the text
// that is inserted. Both empty is an empty entry, which still holds its place.
struct FixedPhrase
{
    QString headline;
    QString text;

    friend bool operator==(const FixedPhrase&, const FixedPhrase&) = default;
};

// A phrase as Fixed.DAT can hold it: a double quote becomes the full-width ＂, so the phrase in
// memory is the one the next start reads back.
FixedPhrase StorableFixedPhrase(QString headline, QString text);

// The ten phrases, always all present, numbered 0..9.
struct FixedPhrases
{
    std::array<FixedPhrase, kFixedPhraseCount> entries;

    QStringList headlines() const;
};

// Fixed.DAT: one line per entry, headline and text quoted. A missing file or missing lines leave
// the remaining entries empty; a damaged line leaves its entry empty.
FixedPhrases LoadFixedPhrases(const DataFolder& folder);
// Replaces Fixed.DAT with all ten entries. A double quote cannot stand inside a quoted value of the
// file, so it is written as the full-width ＂, which reads back as written.
[[nodiscard]] bool SaveFixedPhrases(const FixedPhrases& phrases, DataFolder& folder);

} // namespace quillan
