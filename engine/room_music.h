#pragma once

struct MusicSection;

namespace engine {

struct Game;

// The room's music section: the song and its repeat, with the typed phrases' overrides.
void setRoomMusic(Game& game, const MusicSection& music);

}  // namespace engine
