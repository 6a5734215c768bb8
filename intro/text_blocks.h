#pragma once
// The title's scrolling text blocks.
#include "intro/intro.h"

namespace intro {

// Where and in which colours one line of a block is drawn; updates the block's running
// fields as drawing it does. drawn: the block's style draws lines. A print whose numbers
// do not fit the kit's 16-bit arguments is left out on its own; the other print and the
// restart still happen.
struct LinePlacement {
    bool drawn = false;
    bool shadowFits = false, lineFits = false;
    int shadowX = 0, shadowY = 0, shadowColour = 0;
    int x = 0, y = 0, colour = 0;
};
LinePlacement placeLine(IntroText& text, int j);
void drawTextBlock(Intro& intro, int block);

}  // namespace intro
