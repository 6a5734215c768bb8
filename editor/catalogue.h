#pragma once
// The catalogue "files.lib", the author's choice of pictures per kind, and their loading.
#include <cstdint>
#include <span>
#include <vector>

#include "editor/editor.h"

namespace editor {

// Reads the eight records of "files.lib" and shows the directory line on text row 20.
Catalogue readCatalogue(Editor& editor);

// Lets the author pick pictures of one kind with "4", "6", space and Enter; fills that
// kind's part of the editor's GraphicsChoice.
void chooseGraphics(Editor& editor, ObjectKind kind);

// Loads the chosen images and the frames of the chosen baddie kinds.
void loadChosenGraphics(Editor& editor);

// The bytes of 16-bit words, low byte first.
std::vector<uint8_t> wordsToBytes(const std::vector<int16_t>& words);

ChosenPictures& chosenPictures(Editor& editor, ObjectKind kind);
const ChosenPictures& chosenPictures(const Editor& editor, ObjectKind kind);
// The chosen picture of a kind, empty (draws nothing) when the kind has no such picture.
std::span<const uint8_t> pictureOf(const Editor& editor, ObjectKind kind, int index);
// A frame of baddieFrames, empty when there is no such frame.
std::span<const uint8_t> baddieFrame(const Editor& editor, int frame);

}  // namespace editor
