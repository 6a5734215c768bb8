// The mixed sound of a run as a WAV file, rendered against the PC's clock.
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "pc_internal.h"

namespace {

// Limits the sample buffer however far the clock has moved since the last call.
inline constexpr int CHUNK_FRAMES = 4096;

void putLe(uint8_t* at, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

uint32_t getLe(const uint8_t* at) { return at[0] | at[1] << 8 | at[2] << 16 | static_cast<uint32_t>(at[3]) << 24; }

}  // namespace

// Opens an existing file without emptying it and places the writing position behind its last whole
// frame. On false nothing stays open and pc.wav is unchanged, so openAudioFile can start afresh.
bool carryOnAudioFile(Pc& pc, const std::string& path) {
    std::FILE* earlier = std::fopen(path.c_str(), "r+b");
    if (!earlier) return false;
    uint8_t header[44];
    if (std::fread(header, 1, sizeof header, earlier) == sizeof header && std::memcmp(header, "RIFF", 4) == 0 &&
        std::memcmp(header + 36, "data", 4) == 0 && std::fseek(earlier, 0, SEEK_END) == 0) {
        long size = std::ftell(earlier);
        // The smaller of the header's count and the bytes really present wins, rounded down to
        // whole frames. With 100 bytes claimed and 90 present, 22 frames count and writing goes on
        // at 44 + 88 = 132.
        long long frames = std::min<long long>(getLe(header + 40), size - 44) / 4;
        if (std::fseek(earlier, 44 + static_cast<long>(frames) * 4, SEEK_SET) == 0) {
            pc.wav.file = earlier;
            pc.wav.framesWritten = frames;
            return true;
        }
    }
    std::fclose(earlier);
    return false;
}

std::string openAudioFile(Pc& pc, const std::string& path) {
    pc.wav.path = path;
    // Its header is written last, over its start: a FIFO or a device cannot take that,
    // and a FIFO would hold the run until something read it.
    struct stat info{};
    if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode))
        return runOutputFailure("BRANNOCH_AUDIO", "not a plain file (its header is written at the end)");
    if (pc.chainPlace > 1 && carryOnAudioFile(pc, path)) {
        // Frames already in the file are added to the clock's target in renderAudioToClock;
        // without them the new sound would wait until the clock had passed the old length.
        pc.wav.framesBefore = pc.wav.framesWritten;
        return "";
    }
    pc.wav.file = std::fopen(path.c_str(), "wb");
    if (!pc.wav.file) return runOutputFailure("BRANNOCH_AUDIO", std::strerror(errno));
    // Zeros hold the header's place so that samples start at byte 44; closeAudioFile writes over
    // them once the length is known. The flush brings a write failure out now, not in mid-run.
    uint8_t header[44] = {};
    if (std::fwrite(header, 1, sizeof header, pc.wav.file) != sizeof header || std::fflush(pc.wav.file) != 0) {
        std::string why = runOutputFailure("BRANNOCH_AUDIO", std::strerror(errno));
        std::fclose(pc.wav.file);
        pc.wav.file = nullptr;
        return why;
    }
    return "";
}

namespace {

// The file cannot take the sound: it is closed and the run ends (status 2).
void audioFileFailed(Pc& pc) {
    // The message is made first, because fclose may change errno.
    std::string why = runOutputFailure("BRANNOCH_AUDIO", std::strerror(errno));
    std::fclose(pc.wav.file);
    // Cleared before the failure is reported, so a later render or close finds no file and
    // returns.
    pc.wav.file = nullptr;
    runOutputFailed(pc, "BRANNOCH_AUDIO", pc.wav.path, why);
}

}  // namespace

// Brings the file up to the output clock. The target is computed from the whole elapsed time, so
// rounding does not add up over many calls, and a call with no time passed writes nothing.
void renderAudioToClock(Pc& pc) {
    if (!pc.wav.file || !pc.audio) return;
    long long target = pc.wav.framesBefore + std::llround(outputClock(pc) * AUDIO_RATE);
    std::vector<int16_t> samples;
    while (pc.wav.framesWritten < target) {
        int frames = static_cast<int>(std::min<long long>(CHUNK_FRAMES, target - pc.wav.framesWritten));
        samples.assign(static_cast<size_t>(frames) * 2, 0);
        renderAudio(*pc.audio, samples.data(), frames);
        if (std::fwrite(samples.data(), sizeof(int16_t), samples.size(), pc.wav.file) != samples.size()) {
            audioFileFailed(pc);
            return;
        }
        pc.wav.framesWritten += frames;
    }
}

void closeAudioFile(Pc& pc) {
    if (!pc.wav.file) return;
    renderAudioToClock(pc);
    // Rendering the last stretch may have failed, and then the file is already closed.
    if (!pc.wav.file) return;
    uint32_t dataBytes = static_cast<uint32_t>(pc.wav.framesWritten * 4);
    uint8_t header[44];
    std::memcpy(header, "RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36, plus the samples.
    putLe(header + 4, 36 + dataBytes, 4);
    std::memcpy(header + 8, "WAVEfmt ", 8);
    putLe(header + 16, 16, 4);
    putLe(header + 20, 1, 2);  // PCM
    putLe(header + 22, 2, 2);  // stereo
    putLe(header + 24, AUDIO_RATE, 4);
    // Bytes per second, at 4 bytes for each stereo frame.
    putLe(header + 28, AUDIO_RATE * 4, 4);
    putLe(header + 32, 4, 2);
    putLe(header + 34, 16, 2);
    std::memcpy(header + 36, "data", 4);
    putLe(header + 40, dataBytes, 4);
    if (std::fseek(pc.wav.file, 0, SEEK_SET) != 0 || std::fwrite(header, 1, sizeof header, pc.wav.file) != sizeof header ||
        std::fflush(pc.wav.file) != 0) {
        audioFileFailed(pc);
        return;
    }
    // Closing can still report a failed write. The stream is gone either way, so it must not be
    // closed again, which audioFileFailed would do.
    if (std::fclose(pc.wav.file) != 0) {
        pc.wav.file = nullptr;
        runOutputFailed(pc, "BRANNOCH_AUDIO", pc.wav.path, runOutputFailure("BRANNOCH_AUDIO", std::strerror(errno)));
        return;
    }
    pc.wav.file = nullptr;
}
