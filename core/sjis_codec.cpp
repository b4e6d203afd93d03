#include "sjis_codec.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace quillan {
namespace {

constexpr const char* kCodecName = "CP932";

} // namespace

QByteArray EncodeSjis(QStringView text)
{
    QStringEncoder encoder(kCodecName);
    QByteArray bytes = encoder.encode(text);
    if (!encoder.hasError()) {
        return bytes;
    }
    // Encode character by character so each unmappable one can be replaced on its own.
    bytes.clear();
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length = (text[i].isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        QStringEncoder single(kCodecName);
        const QByteArray piece = single.encode(text.mid(i, length));
        bytes += single.hasError() ? QByteArray("?") : piece;
        i += length;
    }
    return bytes;
}

QString DecodeSjis(const QByteArray& bytes)
{
    QStringDecoder decoder(kCodecName);
    return decoder.decode(bytes);
}

qsizetype SjisWidth(QStringView text)
{
    return EncodeSjis(text).size();
}

} // namespace quillan
