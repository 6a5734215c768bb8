/*
 * Builds WAV and MIDI files in memory as strings of bytes. Each chunk's content is put together
 * first, because its length has to be written ahead of it. WAV numbers go low byte first, MIDI
 * lengths high byte first, hence the separate helpers.
 */
#include "sound_files.h"

namespace {

// The low 16 bits are kept, low byte first: 0x1234 gives 34 12, and -2 gives FE FF.
void put16(std::string& out, int value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>((value >> 8) & 0xFF));
}
void put32(std::string& out, uint32_t value) {
    put16(out, static_cast<int>(value & 0xFFFF));
    put16(out, static_cast<int>(value >> 16));
}
void put32be(std::string& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

}  // namespace

std::string wavFile(const WavFormat& format, const std::string& sampleBytes) {
    std::string fmt;
    // Bytes for one sample across the channels: mono 16-bit gives 2, so 44100 Hz makes 88200 bytes
    // a second.
    int blockAlign = format.channels * format.bits / 8;
    put16(fmt, format.formatTag);
    put16(fmt, format.channels);
    put32(fmt, static_cast<uint32_t>(format.rate));
    put32(fmt, static_cast<uint32_t>(format.rate * blockAlign));
    put16(fmt, blockAlign);
    put16(fmt, format.bits);
    std::string body = "WAVE";
    body += "fmt ";
    put32(body, static_cast<uint32_t>(fmt.size()));
    body += fmt;
    body += "data";
    put32(body, static_cast<uint32_t>(sampleBytes.size()));
    body += sampleBytes;
    std::string file = "RIFF";
    // The RIFF size leaves out the tag and itself: 36 bytes of headers plus the samples.
    put32(file, static_cast<uint32_t>(body.size()));
    return file + body;
}

std::string pcm16(const std::vector<int16_t>& samples) {
    std::string out;
    for (int16_t s : samples) put16(out, s);
    return out;
}

std::string midiFile(int quarters) {
    std::string track;
    // The explicit length is needed because the text holds zero bytes, where a plain C string
    // would end.
    track += std::string("\x00\xC0\x00", 3);      // piano
    track += std::string("\x00\x90\x3C\x64", 4);  // middle C on
    int ticks = quarters * 96;
    // Delta time as a variable-length quantity.
    std::string delta;
    // Seven bits to a byte, high part first, with the top bit set on all but the last: 2 quarters
    // are 192 ticks, written 81 40.
    delta.push_back(static_cast<char>(ticks & 0x7F));
    for (ticks >>= 7; ticks > 0; ticks >>= 7) delta.insert(delta.begin(), static_cast<char>(0x80 | (ticks & 0x7F)));
    track += delta + std::string("\x80\x3C\x40", 3);
    track += std::string("\x00\xFF\x2F\x00", 4);
    std::string file = "MThd";
    put32be(file, 6);
    // Format 0, one track, 0x60 = 96 ticks to a quarter, which must agree with the 96 used for
    // ticks above.
    file += std::string("\x00\x00\x00\x01\x00\x60", 6);
    file += "MTrk";
    put32be(file, static_cast<uint32_t>(track.size()));
    return file + track;
}

