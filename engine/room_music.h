#pragma once

struct Game;
struct RecordFile;

// The "[midi]" section: the song and its repeat, with the typed phrases' overrides.
void setRoomMusic(Game& game, RecordFile& file);
