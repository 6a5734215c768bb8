#pragma once
// What the sound tests share: a PC whose mix they pull, and the loudness of samples.
#include <cstdint>
#include <string>
#include <vector>

#include "support/sound_files.h"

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
