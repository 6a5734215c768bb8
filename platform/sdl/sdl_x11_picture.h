#pragma once
// The window's picture on a local X server, in an image of shared memory the face hands
// over itself: the changed rectangles go to the server and the face goes on at once,
// instead of waiting for the server's answer after every frame as SDL's own window
// surface does. Only the SDL face uses it, where SDL drives an X11 window.
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <memory>

struct X11Picture;
struct X11PictureDeleter {
    void operator()(X11Picture* picture) const;
};
using X11PicturePtr = std::unique_ptr<X11Picture, X11PictureDeleter>;

// Null where the window is not on a local X server with shared memory and a visual of
// 32-bit 0xRRGGBB pixels; the face then draws through SDL's window surface.
X11PicturePtr openX11Picture(SDL_Window* window);

struct X11Pixels {
    uint8_t* pixels = nullptr;
    size_t pitch = 0;
    int width = 0, height = 0;
    bool fresh = false;  // a new image: it holds nothing of what was shown
};
// The image at the window's size, once the server has read what was last handed over;
// pixels null when no image can be had (the face falls back on SDL's surface).
X11Pixels x11PictureTarget(X11Picture& picture, int width, int height);
// Hands these rectangles of the image to the server to show, without waiting for it.
void showX11Picture(X11Picture& picture, const SDL_Rect* rects, int count);
