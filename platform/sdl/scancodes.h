#pragma once
// SDL's physical key codes to PC set-1 make codes, so keys keep their place on
// every layout.
int pcScanCodeFor(int sdlScancode);
