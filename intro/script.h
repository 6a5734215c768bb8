#pragma once
// "Intro.Dat": the intro music, the text blocks and the actors, read through the shared
// script reader and set into the intro's tables.
#include <string>

#include "intro/intro.h"

struct RecordFile;

namespace intro {

void readIntroScript(Intro& intro);
// The three tag reads and their sections from an open script file.
void readIntroSections(Intro& intro, RecordFile& file);
void replayMusic(Intro& intro);
// The store for line j of block i; outside the script's bounds "Subscript out of range".
std::string& introLine(Intro& intro, int block, int line);

}  // namespace intro
