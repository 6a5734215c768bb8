// The window's picture in shared memory on a local X server. SDL's window surface waits
// for the server's answer after every frame it hands over, which costs the face a second
// wake-up a frame while the server copies; here the face asks to hear when the server
// has read the image and waits only if it has not by the next frame. The X libraries are
// the ones SDL already loaded, reached without linking them a second time.
#include "sdl_x11_picture.h"

#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <dlfcn.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <atomic>
#include <string_view>

struct X11Picture {
    void* x11 = nullptr;
    void* xext = nullptr;
    decltype(&XShmQueryExtension) queryShm = nullptr;
    decltype(&XShmCreateImage) createImage = nullptr;
    decltype(&XShmAttach) attach = nullptr;
    decltype(&XShmDetach) detach = nullptr;
    decltype(&XShmPutImage) putImage = nullptr;
    decltype(&XCreateGC) createGc = nullptr;
    decltype(&XFreeGC) freeGc = nullptr;
    decltype(&XFlush) flush = nullptr;
    decltype(&XSync) sync = nullptr;
    decltype(&XSetErrorHandler) setErrorHandler = nullptr;
    decltype(&XGetWindowAttributes) getAttributes = nullptr;

    Display* display = nullptr;
    Window window = 0;
    Visual* visual = nullptr;
    int depth = 0;
    GC gc = nullptr;
    XImage* image = nullptr;
    XShmSegmentInfo segment{};
    bool attached = false;
    // The last request that reads the image, still to be seen done by the server.
    unsigned long lastRead = 0;
    bool reading = false;
};

namespace {

// Xlib reports a refused attach only to a process-wide handler, which has no place for
// state of its own: this flag is its only reach, set while one attach is tried.
std::atomic<bool> attachRefused = false;

int noteRefusal(Display*, XErrorEvent*) {
    attachRefused = true;
    return 0;
}

template <class F>
bool find(void* library, const char* name, F& function) {
    function = reinterpret_cast<F>(dlsym(library, name));
    return function != nullptr;
}

void dropImage(X11Picture& p) {
    if (p.attached) {
        p.detach(p.display, &p.segment);
        p.sync(p.display, False);
        p.attached = false;
    }
    if (p.image) {
        p.image->data = nullptr;
        XDestroyImage(p.image);  // an image of shared memory frees only itself
        p.image = nullptr;
    }
    if (p.segment.shmaddr && p.segment.shmaddr != reinterpret_cast<char*>(-1)) shmdt(p.segment.shmaddr);
    p.segment = XShmSegmentInfo{};
    p.reading = false;
}

bool makeImage(X11Picture& p, int width, int height) {
    dropImage(p);
    p.segment.shmid = -1;
    p.image = p.createImage(p.display, p.visual, static_cast<unsigned>(p.depth), ZPixmap, nullptr, &p.segment,
                            static_cast<unsigned>(width), static_cast<unsigned>(height));
    if (!p.image) return false;
    const XImage& i = *p.image;
    if (i.bits_per_pixel != 32 || i.red_mask != 0xFF0000 || i.green_mask != 0xFF00 || i.blue_mask != 0xFF ||
        i.byte_order != LSBFirst)
        return false;
    p.segment.shmid = shmget(IPC_PRIVATE, static_cast<size_t>(i.bytes_per_line) * static_cast<size_t>(height),
                             IPC_CREAT | 0600);
    if (p.segment.shmid < 0) return false;
    p.segment.shmaddr = static_cast<char*>(shmat(p.segment.shmid, nullptr, 0));
    p.segment.readOnly = False;
    bool mapped = p.segment.shmaddr != reinterpret_cast<char*>(-1);
    if (mapped) {
        p.image->data = p.segment.shmaddr;
        attachRefused = false;
        auto before = p.setErrorHandler(noteRefusal);
        p.attach(p.display, &p.segment);
        p.sync(p.display, False);
        p.setErrorHandler(before);
        p.attached = !attachRefused;
    }
    // Gone once both sides have let go of it, however the program ends.
    shmctl(p.segment.shmid, IPC_RMID, nullptr);
    return p.attached;
}

}  // namespace

void X11PictureDeleter::operator()(X11Picture* p) const {
    if (!p) return;
    if (p->display) {
        dropImage(*p);
        if (p->gc) p->freeGc(p->display, p->gc);
    }
    if (p->xext) dlclose(p->xext);
    if (p->x11) dlclose(p->x11);
    delete p;
}

X11PicturePtr openX11Picture(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
    // Shared memory serves only a server on this machine.
    Display* display = info.info.x11.display;
    const std::string_view name = DisplayString(display) ? DisplayString(display) : "";
    if (!(name.substr(0, 1) == ":" || name.substr(0, 5) == "unix:")) return nullptr;
    X11PicturePtr p(new X11Picture);
    p->x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    p->xext = dlopen("libXext.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!p->x11 || !p->xext) return nullptr;
    if (!find(p->xext, "XShmQueryExtension", p->queryShm) || !find(p->xext, "XShmCreateImage", p->createImage) ||
        !find(p->xext, "XShmAttach", p->attach) || !find(p->xext, "XShmDetach", p->detach) ||
        !find(p->xext, "XShmPutImage", p->putImage) || !find(p->x11, "XCreateGC", p->createGc) ||
        !find(p->x11, "XFreeGC", p->freeGc) || !find(p->x11, "XFlush", p->flush) || !find(p->x11, "XSync", p->sync) ||
        !find(p->x11, "XSetErrorHandler", p->setErrorHandler) ||
        !find(p->x11, "XGetWindowAttributes", p->getAttributes))
        return nullptr;
    if (!p->queryShm(display)) return nullptr;
    XWindowAttributes attributes{};
    if (!p->getAttributes(display, info.info.x11.window, &attributes)) return nullptr;
    p->display = display;
    p->window = info.info.x11.window;
    p->visual = attributes.visual;
    p->depth = attributes.depth;
    p->gc = p->createGc(display, p->window, 0, nullptr);
    if (!p->gc) return nullptr;
    return p;
}

X11Pixels x11PictureTarget(X11Picture& p, int width, int height) {
    X11Pixels t;
    if (width <= 0 || height <= 0) return t;
    if (!p.image || p.image->width != width || p.image->height != height) {
        if (!makeImage(p, width, height)) {
            dropImage(p);
            return t;
        }
        t.fresh = true;
    } else if (p.reading && static_cast<long>(p.lastRead - LastKnownRequestProcessed(p.display)) > 0) {
        p.sync(p.display, False);  // not read yet: drawing now would tear what is shown
    }
    p.reading = false;
    t.pixels = reinterpret_cast<uint8_t*>(p.image->data);
    t.pitch = static_cast<size_t>(p.image->bytes_per_line);
    t.width = width;
    t.height = height;
    return t;
}

void showX11Picture(X11Picture& p, const SDL_Rect* rects, int count) {
    if (!p.image || count <= 0) return;
    for (int i = 0; i < count; ++i) {
        const SDL_Rect& r = rects[i];
        // Only the last asks for word when it is done: the server reads them in order.
        p.putImage(p.display, p.window, p.gc, p.image, r.x, r.y, r.x, r.y, static_cast<unsigned>(r.w),
                   static_cast<unsigned>(r.h), i == count - 1 ? True : False);
    }
    p.lastRead = NextRequest(p.display) - 1;
    p.reading = true;
    p.flush(p.display);
}

#else

struct X11Picture {};
void X11PictureDeleter::operator()(X11Picture* p) const { delete p; }
X11PicturePtr openX11Picture(SDL_Window*) { return nullptr; }
X11Pixels x11PictureTarget(X11Picture&, int, int) { return {}; }
void showX11Picture(X11Picture&, const SDL_Rect*, int) {}

#endif
