#pragma once
// Small WAV and MIDI files built byte by byte, for every test that plays or loads sound.
#include <cstdint>
#include <string>
#include <vector>

struct WavFormat {
    int formatTag = 1;
    int channels = 1;
    int rate = 44100;
    int bits = 16;
};

// A RIFF/WAVE file with the format chunk and the raw sample bytes.
std::string wavFile(const WavFormat& format, const std::string& sampleBytes);
// Sample bytes of a 16-bit channel (little-endian).
std::string pcm16(const std::vector<int16_t>& samples);

// A one-track MIDI file sounding middle C on the piano for `quarters` quarter notes.
std::string midiFile(int quarters);
