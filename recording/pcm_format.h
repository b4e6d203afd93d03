#pragma once

namespace quillan {

// The shape of the sound a recording keeps: samples per second, bits per sample (8: unsigned,
// 16: signed little-endian) and 1 or 2 channels, interleaved.
struct PcmFormat
{
    int sampleRate = 0;
    int bits = 0;
    int channels = 0;

    int bytesPerFrame() const { return channels * bits / 8; }
    // What the WAVE writer and the capture both handle.
    bool isRecordable() const
    {
        return sampleRate >= 8000 && sampleRate <= 48000 && (bits == 8 || bits == 16) &&
               (channels == 1 || channels == 2);
    }
};

} // namespace quillan
