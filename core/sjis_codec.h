#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace quillan {

// Text in code page 932, mapped as Windows maps it. A character the code page cannot hold
// becomes '?', as the Windows converter writes it.
QByteArray EncodeSjis(QStringView text);
QString DecodeSjis(const QByteArray& bytes);

// The length of the text in code-page-932 bytes, which is also its width in list columns.
qsizetype SjisWidth(QStringView text);

} // namespace quillan
