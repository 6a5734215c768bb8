#pragma once
// Tune strings of the music macro language, turned into timed tones.
#include <string_view>
#include <vector>

enum class Articulation { NORMAL, LEGATO, STACCATO };

// Carried over from one tune to the next.
struct TuneSettings {
    bool background = false;
    Articulation articulation = Articulation::NORMAL;
    int tempo = 120;   // quarter notes per minute, 32..255
    int length = 4;    // 1 whole note, 4 quarter, ... 64
    int octave = 4;    // 0..6; octave 3 begins at middle C
};

// frequency 0 is a rest.
struct Tone {
    double frequency = 0;
    double seconds = 0;
};

struct TunePlan {
    std::vector<Tone> tones;
    double seconds = 0;
    bool background = false;
};

// Reads the whole tune before anything plays, so a bad tune plays nothing: an unknown
// command or a value out of range raises "Illegal function call" and leaves the
// settings as they were.
TunePlan planTune(TuneSettings& settings, std::string_view tune);

// Note number 1..84 (1 is the lowest C; 37 middle C) to hertz.
double noteFrequency(int noteNumber);
