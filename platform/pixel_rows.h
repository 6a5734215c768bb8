#pragma once
// The inner loops of all drawing onto 320-byte-wide pictures: rows of an image laid over
// the picture, and rows of 8 x 8 text. Each comes in several ways (paths): plain byte by
// byte, in 64-bit words, and in the vector registers of the machine. The widest path the
// machine runs is chosen once, on first use; every path paints exactly the same pixels.
#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

// Pictures start on a cache line: a whole-picture copy between two pictures that sit at
// different places within their lines runs half as fast again.
inline constexpr size_t PICTURE_ALIGNMENT = 64;

template <typename T>
struct PictureAllocator {
    using value_type = T;
    PictureAllocator() = default;
    template <typename U>
    PictureAllocator(const PictureAllocator<U>&) {}
    T* allocate(size_t n) { return static_cast<T*>(::operator new(n * sizeof(T), std::align_val_t{PICTURE_ALIGNMENT})); }
    void deallocate(T* p, size_t) { ::operator delete(p, std::align_val_t{PICTURE_ALIGNMENT}); }
    template <typename U>
    bool operator==(const PictureAllocator<U>&) const { return true; }
};

// The bytes of a 320 x 200 picture (or any buffer of them), on a cache line.
using PictureBuffer = std::vector<uint8_t, PictureAllocator<uint8_t>>;

enum class RowPath { PLAIN, WORDS, AVX2, AVX512 };

// More characters than reach across the widest box (320 pixels, partly covered at both ends).
inline constexpr int MOST_TEXT_CHARS = 48;

// The glyph words of texts drawn before, kept by the kit for the ways of drawing that use
// them: the same characters drawn again (the title's lines, every frame) find their
// glyphs without fetching them one by one. Where the characters were drawn from picks the
// set and the way within it; the characters themselves decide. Four ways a set, so that
// texts whose places pick the same set do not push each other out frame after frame.
struct KeptGlyphs {
    static constexpr int SETS = 128, WAYS = 4;
    // Blocks of eight characters' glyph words; an empty block before the first and after
    // the last, for the shadows that take from their neighbours.
    static constexpr int BLOCKS = MOST_TEXT_CHARS / 8 + 2;
    // Which texts a set holds, in one cache line: where each way's characters were drawn
    // from and how many.
    struct alignas(64) Tags {
        const uint8_t* from[WAYS] = {};
        int count[WAYS] = {-1, -1, -1, -1};
        int next = 0;  // the way filled next
    };
    struct alignas(64) Entry {
        uint8_t chars[64];  // the characters, zero after the last
        uint64_t glyphs[BLOCKS][8];  // block b of the characters in glyphs[b + 1]
    };
    Tags tags[SETS];
    Entry entries[SETS][WAYS];
};

// The set a text drawn from `chars` is kept in: its place's bits mixed, so that texts laid
// out at even steps apart spread over the sets.
inline int keptSetOf(const uint8_t* chars) {
    static_assert(KeptGlyphs::SETS == 128);
    uint64_t h = reinterpret_cast<uintptr_t>(chars);
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDULL;
    h ^= h >> 33;
    return static_cast<int>(h >> 57);
}

// A text to draw: which characters reach the box drawn, and where its rows and columns
// fall in it. The shadow is the same characters, drawn before the text (under it).
struct TextRun {
    const uint8_t* chars = nullptr;  // the first character that can reach the box
    int count = 0;                   // at most MOST_TEXT_CHARS
    // The column of the box's left edge, in pixels from the left edge of chars[0]; from
    // -64 on (the box may begin left of the characters).
    int lineColumn = 0, shadowColumn = 0;
    // The glyph row at the box's top row; rows outside 0..7 of a glyph draw nothing.
    int lineRow = 0, shadowRow = 0;
    uint8_t colour = 0, shadowColour = 0;
    bool shadowed = false;
    KeptGlyphs* kept = nullptr;  // where there are any
};

struct RowDrawing {
    RowPath path;
    const char* name;
    // Lays `rows` rows of `count` pixels over the picture (rows of the picture 320 bytes
    // apart, of the image `inStride` apart), leaving out pixels of the transparent colour.
    // Reads and writes only the `count` bytes of each row.
    void (*layRows)(uint8_t* out, const uint8_t* in, int count, int inStride, int rows, uint8_t transparent);
    // Paints the glyph pixels of a text (and its shadow) within a box `width` x `rows`
    // whose top-left pixel is `out`; writes nothing outside the box.
    void (*inkText)(uint8_t* out, int width, int rows, const TextRun& run);
};

// The way of drawing this machine runs fastest.
const RowDrawing& machineRowDrawing();
// Every way this machine can run, the plain one first.
std::vector<const RowDrawing*> rowDrawingsOfThisMachine();
