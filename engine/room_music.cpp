/*
 * Turns a room's music section into the current song and its repeat timer. The section's values
 * are taken first, the two override flags then replace them, and the final name is compared with
 * the one in force before, so a song is loaded and its timer armed only when the name changes
 * while music is on.
 */
#include "engine/room_music.h"

#include "engine/game.h"
#include "platform/dos.h"
#include "shared/music.h"
#include "shared/room_file.h"

namespace engine {

void setRoomMusic(Game& game, const MusicSection& music) {
    game.previousMusicName = game.musicName;
    game.musicName = music.name;
    game.musicPeriod = music.period;
    if (game.musicFive) {
        game.musicName = "5";
        game.musicPeriod = 178;
    }
    // Tested second, so with both flags set song 6 and period 62 win.
    if (game.musicSix) {
        game.musicName = "6";
        game.musicPeriod = 62;
    }
    if (game.musicPeriod == 0 || game.musicName.empty()) {
        stopMusic(game.pc, game.music);
        setTimerEnabled(game.pc, false);
    }
    const bool starting = !game.musicName.empty() && game.musicName != game.previousMusicName && game.musicOn;
    if (starting) {
        loadMusic(game.pc, game.music, game.level.musicDir + game.musicName);
        if (game.musicPeriod != 0)
            armTimer(game.pc, game.musicPeriod, [&game] { playMusic(game.pc, game.music); });
    }
    // The same song as the room before keeps its repeat running.
    if (!game.musicName.empty() && game.musicPeriod != 0 && game.musicOn) setTimerEnabled(game.pc, true);
    runSongStartCalls(game.pc, game.music, starting);
}

}  // namespace engine
