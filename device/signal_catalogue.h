#pragma once

#include "macro_store.h"

#include "core/recording_formats.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace quillan {

// The texts with which the macro editor, the executor window and the learning window show
// device and signal codes, and the lists the macro editor offers them in. Widths are columns:
// one code-page-932 byte each, two for a full-width character.

// 20 columns: a preset's maker, model and "(Preset)", a learned remote's name, "ＨＤＤレコーダー"
// for internal control, or "未定義の装置".
QString DeviceText(int device, const RemoteNames& remoteNames);
// 13 columns for the fixed texts and signal names; a recording start shows its format and
// output kind (either may be missing); an unknown code "未定義の信号".
QString SignalText(int signal, const SignalNames& signalNames);

// The signals a preset TV or VTR has keys for.
bool PresetTvAccepts(int signal);
bool PresetVtrAccepts(int signal);

// The devices an external step may name: the 17 preset TVs, the 27 preset VTRs, the 20
// learned remotes.
QStringList DeviceList(const RemoteNames& remoteNames);
std::optional<int> DeviceListCode(int entry);
// 0 for a code the list does not hold.
int DeviceListEntry(int device);

// Signals 1..40, each marked with the device classes that accept it, then the four channel codes.
QStringList SignalList(const SignalNames& signalNames);
std::optional<int> SignalListCode(int entry);

// REC END, the 24 recording formats, the four conversions to 44.1 kHz, de-emphasis, normalise.
QStringList InternalControlList();
// "WAVE" … "WAVE+WMAb": what a recording is handed on as.
QStringList OutputKindList();
// The signal code of an internal-control entry; the kind entry matters only for the formats.
std::optional<int> InternalCode(int internalEntry, int kindEntry);

} // namespace quillan
