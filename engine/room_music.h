#pragma once

struct Game;
struct MusicSection;

// The room's music section: the song and its repeat, with the typed phrases' overrides.
void setRoomMusic(Game& game, const MusicSection& music);
