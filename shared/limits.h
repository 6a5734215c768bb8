#pragma once
// The limits of the game's tables in one place: the game, the editor, the intro, the
// level checker and the converters all take them from here, so a bigger table or a new
// move type is one change.
#include <cstdint>

// Image slot sizes in 16-bit words; an image of w x h pixels takes 2 + (w*h + 1)/2.
inline constexpr int SLOT_WORDS_SPRITE = 1029;  // player, baddie and intro frames
inline constexpr int SLOT_WORDS_TILE = 405;     // blocks, energy items
inline constexpr int SLOT_WORDS_SMALL = 105;    // coins, shots, sparkles
inline constexpr int SLOT_WORDS_BACK = 1605;    // back items: as large as the editor's

// The game's room tables, entries 1..N. Back items and baddies are as many as the editor
// writes, so its rooms load whole.
inline constexpr int MAX_BLOCKS = 200;
inline constexpr int MAX_COINS = 150;
inline constexpr int MAX_ENERGY_ITEMS = 100;
inline constexpr int MAX_BACK_ITEMS = 20;
inline constexpr int MAX_BADDIES = 50;
inline constexpr int MAX_OPENINGS = 5;  // per edge
// A room's image slots 0..N: blocks, coins, energy and back items share one size of table.
inline constexpr int LAST_TILE_SLOT = 10;
inline constexpr int LAST_BADDIE_SLOT = 20;
// The level's fixed frames, from slot 1.
inline constexpr int PLAYER_FRAMES = 12;
inline constexpr int SHOT_FRAMES = 8;
inline constexpr int SPARKLE_FRAMES = 7;
// The level map: columns and rows 1..MAP_SIZE.
inline constexpr int MAP_SIZE = 10;

// The editor's room tables, slots 1..N, and how many pictures of each kind it lets the
// author choose.
inline constexpr int BLOCK_SLOTS = 150;
inline constexpr int BACK_SLOTS = 20;
inline constexpr int COIN_SLOTS = 100;
inline constexpr int ENERGY_SLOTS = 50;
inline constexpr int BADDIE_SLOTS = 50;
inline constexpr int MAX_BLOCK_IMAGES = 5;
inline constexpr int MAX_BACK_IMAGES = 2;
inline constexpr int MAX_COIN_IMAGES = 5;
inline constexpr int MAX_ENERGY_IMAGES = 5;
inline constexpr int MAX_BADDIE_KINDS = 2;
inline constexpr int MOST_IMAGES_OF_A_KIND = 5;
// The editor's text images: the words its previews and its loaded pictures read.
inline constexpr int BLOCK_PREVIEW_WORDS = 205;
inline constexpr int BACK_PREVIEW_WORDS = 805;
inline constexpr int COIN_PREVIEW_WORDS = 105;
inline constexpr int ENERGY_PREVIEW_WORDS = 405;
inline constexpr int BADDIE_PREVIEW_WORDS = 605;

// The intro's tables: what a script may fill, the rest read and dropped.
inline constexpr int MAX_TEXT_BLOCKS = 16;
inline constexpr int MAX_TEXT_LINES = 200;
inline constexpr int MAX_ACTORS = 100;
inline constexpr int MAX_FRAME_SLOTS = 1000;

// How a baddie (or an intro actor) moves within its box; any other number stands still
// and never animates.
inline constexpr int16_t MOVE_UP = 1;          // wrapping at the top
inline constexpr int16_t MOVE_DOWN = 2;        // wrapping at the bottom
inline constexpr int16_t MOVE_LEFT = 3;        // wrapping at the left
inline constexpr int16_t MOVE_RIGHT = 4;       // wrapping at the right
inline constexpr int16_t MOVE_STANDING = 5;
inline constexpr int16_t MOVE_DIAGONAL = 6;    // bouncing off all four sides
inline constexpr int16_t MOVE_UP_AND_DOWN = 7;
inline constexpr int16_t MOVE_LEFT_AND_RIGHT = 8;
inline constexpr int16_t FIRST_MOVE_TYPE = MOVE_UP;
inline constexpr int16_t LAST_MOVE_TYPE = MOVE_LEFT_AND_RIGHT;

// What a baddie's contact does.
inline constexpr int16_t BAD_TAKES_ENERGY = 0;
inline constexpr int16_t BAD_TAKES_CASH = 1;
inline constexpr int16_t BAD_BLOCKS = 2;
