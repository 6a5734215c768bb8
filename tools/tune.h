#pragma once
// Tunes in a small notation of our own, turned into General MIDI files (format 1).
//
//   tempo 104                      quarter notes a minute
//   track program=33 channel=2 volume=100
//   o3 l8 c c g g | a4 g4 [e d c]2   notes a..g (+ or # sharp, - flat), length digits
//                                    and dots, r rest, n<key> a key number, o octave,
//                                    > and < octave up and down, l default length,
//                                    v velocity, [ ... ]n repeats, | bar lines
//   track drums volume=90          channel 10, the General MIDI drum kit
#include <filesystem>
#include <string>

struct Tune {
    std::string midi;       // the bytes of the .MID file
    double seconds = 0;     // how long it plays, to the end of its longest track
};

Tune compileTune(const std::string& text, const std::filesystem::path& file);
