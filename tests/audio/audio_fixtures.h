#pragma once
// Small WAV and MIDI files built byte by byte for the sound tests.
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

// Largest absolute sample value in interleaved frames [from, to).
int peak(const std::vector<int16_t>& interleaved, size_t fromFrame, size_t toFrame);

#include <filesystem>
#include <memory>

#include "support/temp_dir.h"

struct Pc;

// A headless PC on the folder whose audio is consumed (as with BRANNOCH_AUDIO=<file>.wav),
// so the tests can pull samples with renderAudio.
std::unique_ptr<Pc, void (*)(Pc*)> audioPc(const TempDir& folder, const std::string& soundfont = "");


// The next `frames` frames of the PC's mix.
std::vector<int16_t> render(Pc& pc, int frames);
