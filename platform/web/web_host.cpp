// The JavaScript side of web_host.h: each call goes to the page's host object for this
// program (Module.brannochHost), which web/page/brannoch.js hands to the module.
#include "web_host.h"

#include <emscripten.h>

EM_JS(void, webHostPictureChanged, (void* face, int width, int height), {
    Module.brannochHost.pictureChanged(face, width, height);
});

// The async calls have JavaScript names of their own (EM_ASYNC_JS), so the header's
// declarations are met by small wrappers.
EM_ASYNC_JS(void, waitUntilAsync, (double deadlineMs), { await Module.brannochHost.waitUntil(deadlineMs); });
void webHostWaitUntil(double deadlineMs) { waitUntilAsync(deadlineMs); }

EM_JS(int, webHostNextEvent, (), { return Module.brannochHost.nextEvent(); });

EM_JS(void, webHostSetTitle, (const char* line), { Module.brannochHost.setTitle(UTF8ToString(line)); });

EM_JS(void, webHostMusicLoad, (const uint8_t* bytes, int length), {
    Module.brannochHost.musicLoad(HEAPU8.slice(bytes, bytes + length));
});

EM_JS(void, webHostMusicStart, (), { Module.brannochHost.musicStart(); });

EM_JS(void, webHostMusicStop, (), { Module.brannochHost.musicStop(); });

EM_JS(void, webHostMusicMix, (float* left, float* right, int frames), {
    Module.brannochHost.musicMix(HEAPF32.subarray(left >> 2, (left >> 2) + frames),
                                 HEAPF32.subarray(right >> 2, (right >> 2) + frames));
});

EM_JS(int, webHostAudioStart, (void* audio), { return Module.brannochHost.audioStart(audio) ? 1 : 0; });

EM_JS(void, webHostAudioStop, (), { Module.brannochHost.audioStop(); });

EM_JS(void, webHostClosed, (), { Module.brannochHost.closed(); });

EM_ASYNC_JS(int, replaceAsync, (const char* path, const char* const* argv, const char* const* envp), {
    const strings = (list) => {
        const out = [];
        for (let at = list; at && HEAP32[at >> 2]; at += 4) out.push(UTF8ToString(HEAP32[at >> 2]));
        return out;
    };
    if (!Module.brannochHost.replace(UTF8ToString(path), strings(argv), strings(envp))) return 0;
    // The program is over: this module sleeps until the page lets it go.
    await new Promise(() => {});
    return 0;
});
int webHostReplace(const char* path, const char* const* argv, const char* const* envp) {
    return replaceAsync(path, argv, envp);
}

EM_JS(void, webHostScreenshot, (const char* path), { Module.brannochHost.screenshot(UTF8ToString(path)); });
