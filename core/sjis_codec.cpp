#include "sjis_codec.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <optional>

namespace quillan {
namespace {

constexpr const char* kCodecName = "CP932";

// The converter's table for the code page swaps the control codes 1A, 1C and 7F, where
// Windows maps every byte below 80 to the same code point. Those bytes never reach it.
bool IsAscii(char16_t c)
{
    return c < 0x80;
}

bool IsLeadByte(unsigned char b)
{
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

bool IsTrailByte(unsigned char b)
{
    return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
}

// One converter each way serves every call, as opening one costs far more than a conversion.
// Neither carries anything from one call to the next: both are stateless, and the encoder,
// whose error mark cannot be cleared, is replaced after an unmappable character.
QStringDecoder& Decoder()
{
    thread_local QStringDecoder decoder(kCodecName, QStringConverter::Flag::Stateless);
    return decoder;
}

QByteArray EncodeNonAscii(QStringView text)
{
    thread_local std::optional<QStringEncoder> encoder;
    if (!encoder || encoder->hasError()) {
        encoder.emplace(kCodecName, QStringConverter::Flag::Stateless);
    }
    QByteArray bytes = encoder->encode(text);
    if (!encoder->hasError()) {
        return bytes;
    }
    // Encode character by character so each unmappable one can be replaced on its own.
    bytes.clear();
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length = (text[i].isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        QStringEncoder single(kCodecName, QStringConverter::Flag::Stateless);
        const QByteArray piece = single.encode(text.mid(i, length));
        bytes += single.hasError() ? QByteArray("?") : piece;
        i += length;
    }
    return bytes;
}

} // namespace

QByteArray EncodeSjis(QStringView text)
{
    QByteArray bytes;
    bytes.reserve(text.size() * 2);
    for (qsizetype i = 0; i < text.size();) {
        if (IsAscii(text[i].unicode())) {
            bytes += static_cast<char>(text[i].unicode());
            ++i;
            continue;
        }
        qsizetype end = i + 1;
        while (end < text.size() && !IsAscii(text[end].unicode())) {
            ++end;
        }
        bytes += EncodeNonAscii(text.sliced(i, end - i));
        i = end;
    }
    return bytes;
}

QString DecodeSjis(const QByteArray& bytes)
{
    QString text;
    text.reserve(bytes.size());
    QStringDecoder& decoder = Decoder();
    for (qsizetype i = 0; i < bytes.size();) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80) {
            text += QChar(char16_t{b});
            ++i;
            continue;
        }
        // A run of characters that do not start below 80; a trail byte below 80 belongs to
        // its lead byte, a byte that cannot be a trail ends the run.
        qsizetype end = i;
        bool loneLead = false;
        while (end < bytes.size() && static_cast<unsigned char>(bytes[end]) >= 0x80) {
            const bool lead = IsLeadByte(static_cast<unsigned char>(bytes[end]));
            const bool pair = lead && end + 1 < bytes.size() && IsTrailByte(static_cast<unsigned char>(bytes[end + 1]));
            loneLead = lead && !pair;
            end += pair ? 2 : 1;
        }
        // The converter drops a lead byte left without its trail and marks other bytes it
        // cannot read with 1A; both show as the replacement character.
        QString piece = decoder.decode(QByteArrayView(bytes).sliced(i, loneLead ? end - 1 - i : end - i));
        piece.replace(QChar(u'\x1a'), QChar::ReplacementCharacter);
        text += piece;
        if (loneLead) {
            text += QChar::ReplacementCharacter;
        }
        i = end;
    }
    return text;
}

qsizetype SjisWidth(QStringView text)
{
    return EncodeSjis(text).size();
}

} // namespace quillan
