#include "pc.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "error.h"
#include "kit.h"
#include "pc_internal.h"
#include "text_helpers.h"

namespace {

[[noreturn]] void refuseSetting(const char* name, const std::string& value, const char* why) {
    std::fprintf(stderr, "%s=\"%s\": %s\n", name, value.c_str(), why);
    std::exit(2);
}

// An empty setting counts as none.
std::string environmentOr(const char* name, const char* fallback) {
    const char* value = std::getenv(name);
    return value && *value ? value : fallback;
}

int whole(const char* name, const std::string& text, int low, int high) {
    long long value = 0;
    if (!parseWholeNumber(text, value) || value < low || value > high)
        refuseSetting(name, text, ("not a whole number from " + std::to_string(low) + " to " + std::to_string(high)).c_str());
    return static_cast<int>(value);
}

void readShotList(Pc& pc, const std::string& text) {
    std::string item;
    std::stringstream items(text);
    while (std::getline(items, item, ',')) {
        std::string name = trimText(item);
        if (name.empty()) continue;
        if (name == "last") pc.shotAtLast = true;
        else pc.shotFrames.insert(whole("BRANNOCH_SHOT_AT", name, 0, 1000000000));
    }
}

void loadInputScript(Pc& pc) {
    if (pc.scriptPath.empty()) return;
    std::ifstream in(pc.scriptPath, std::ios::binary);
    // A folder opens like a file and then reads as an empty script.
    std::error_code ignored;
    if (!in || std::filesystem::is_directory(pc.scriptPath, ignored))
        refuseSetting("BRANNOCH_INPUT", pc.scriptPath, "the input script cannot be read");
    std::stringstream text;
    text << in.rdbuf();
    ScriptParse script = parseInputScript(text.str());
    if (!script.error.empty()) {
        std::fprintf(stderr, "%s: %s\n", pc.scriptPath.c_str(), script.error.c_str());
        std::exit(2);
    }
    const ScriptSection* section = scriptSectionFor(script, pc.chainPlace);
    if (!section) return;
    for (const InputEvent& event : section->events) {
        if (event.frame >= 0) {
            pc.script.timed.push_back(event);
        } else {
            for (char c : event.text) pc.script.untimed.push_back(c);
        }
    }
    std::stable_sort(pc.script.timed.begin(), pc.script.timed.end(),
                     [](const InputEvent& a, const InputEvent& b) { return a.frame < b.frame; });
}

void openRecording(Pc& pc) {
    std::string path = environmentOr("BRANNOCH_RECORD", "");
    if (path.empty()) return;
    pc.record.file = std::fopen(path.c_str(), pc.chainPlace == 1 ? "wb" : "ab");
    if (!pc.record.file) refuseSetting("BRANNOCH_RECORD", path, "the recording cannot be written");
    pc.record.path = path;
    std::fprintf(pc.record.file, "== %s\n", pc.programName.c_str());
}

uint64_t seedFromClock() {
    return static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
           static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

void destroyPc(Pc* pc) {
    if (!pc) return;
    closeAudioFile(*pc);
    if (pc->record.file) std::fclose(pc->record.file);
    pc->record.file = nullptr;
    if (pc->face) pc->face->close(*pc);
    delete pc;
}

}  // namespace

std::unique_ptr<Pc, void (*)(Pc*)> createPc(const char* programName, int argc, char** argv) {
    std::unique_ptr<Pc, void (*)(Pc*)> pc(new Pc, destroyPc);
    pc->programName = programName;
    if (argc > 0 && argv && argv[0]) pc->hostProgramPath = argv[0];
    for (int i = 1; i < argc; ++i) pc->arguments.emplace_back(argv[i]);

    std::string place = environmentOr("BRANNOCH_CHAIN_PLACE", "1");
    pc->chainPlace = whole("BRANNOCH_CHAIN_PLACE", place, 1, 1000000);

    std::string video = environmentOr("BRANNOCH_VIDEO", "sdl");
    if (video != "sdl" && video != "headless") refuseSetting("BRANNOCH_VIDEO", video, "use sdl or headless");
    bool headless = video == "headless";

    pc->audioSetting = environmentOr("BRANNOCH_AUDIO", headless ? "none" : "sdl");
    const std::string& audio = pc->audioSetting;
    bool wav = audio.size() > 4 && lowerText(audio.substr(audio.size() - 4)) == ".wav";
    if (audio != "none" && audio != "sdl" && !wav)
        refuseSetting("BRANNOCH_AUDIO", audio, "use sdl, none or a file name ending in .wav");
    if (headless && audio == "sdl")
        refuseSetting("BRANNOCH_AUDIO", audio, "the headless face renders none or a .wav file");

    pc->scriptPath = environmentOr("BRANNOCH_INPUT", "");
    pc->shotDirectory = environmentOr("BRANNOCH_SHOTS", "");
    // A missing screenshot folder is made, as a script's author would expect; one that
    // cannot be made is refused before the run, not at every screenshot.
    std::error_code ignored;
    if (!pc->shotDirectory.empty()) {
        std::filesystem::create_directories(pc->shotDirectory, ignored);
        if (!std::filesystem::is_directory(pc->shotDirectory, ignored))
            refuseSetting("BRANNOCH_SHOTS", pc->shotDirectory, "not a folder");
    }
    readShotList(*pc, environmentOr("BRANNOCH_SHOT_AT", ""));
    std::string maxFrames = environmentOr("BRANNOCH_MAX_FRAMES", "");
    if (!maxFrames.empty()) pc->maxFrames = whole("BRANNOCH_MAX_FRAMES", maxFrames, 1, 2000000000);
    std::string fps = environmentOr("BRANNOCH_FPS", "");
    if (!fps.empty()) pc->fps = whole("BRANNOCH_FPS", fps, 1, 1000000);
    std::string aspect = lowerText(environmentOr("BRANNOCH_ASPECT", "on"));
    if (aspect != "on" && aspect != "off") refuseSetting("BRANNOCH_ASPECT", aspect, "use on or off");
    pc->aspectCorrection = aspect == "on";
    std::string seed = environmentOr("BRANNOCH_SEED", "");
    if (seed.empty()) {
        pc->randomState = seedFromClock();
    } else {
        long long value = 0;
        if (!parseWholeNumber(seed, value)) refuseSetting("BRANNOCH_SEED", seed, "not a whole number");
        pc->randomState = static_cast<uint64_t>(value);
    }

    loadInputScript(*pc);
    openRecording(*pc);

    bool consumed = wav || audio == "sdl";
    pc->audio = createAudio(environmentOr("BRANNOCH_SOUNDFONT", ""), consumed);
    installMusicDriver(*pc);

    if (wav && !openAudioFile(*pc, audio)) refuseSetting("BRANNOCH_AUDIO", audio, "the audio file cannot be written");

    if (headless) {
        pc->face = &HEADLESS_FACE;
    } else {
        pc->face = &SDL_FACE;
        if (!openSdlFace(*pc)) {
            pc->face = nullptr;
            std::exit(1);
        }
    }
    setGraphicsMode(*pc);
    applyDueEvents(*pc);
    return pc;
}

int runProgram(Pc& pc, const std::function<void()>& body) {
    int status = 0;
    try {
        body();
    } catch (const ProgramEnd& end) {
        status = end.status;
    } catch (const BasicError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        status = 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        status = 1;
    }
    try {
        finishProgram(pc);
    } catch (const ProgramEnd&) {
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
    }
    return status;
}

void finishProgram(Pc& pc) {
    if (pc.ending) return;
    pc.ending = true;
    if (pc.audio) stopAudio(*pc.audio);
    if (pc.kit.open) {
        try {
            kitClose(pc);
        } catch (const BasicError&) {
        }
    }
    if (pc.shotAtLast && !pc.lastShotTaken) {
        pc.lastShotTaken = true;
        takeScreenshot(pc, "last");
    }
    closeAudioFile(pc);
    if (pc.record.file) std::fflush(pc.record.file);
    std::fflush(stdout);
    std::fflush(stderr);
}

void resumeAfterHandOver(Pc& pc, bool windowed) {
    pc.ending = false;
    pc.lastShotTaken = false;
    if (!pc.record.path.empty() && !pc.record.file) pc.record.file = std::fopen(pc.record.path.c_str(), "ab");
    if (!pc.wav.path.empty() && !pc.wav.file) carryOnAudioFile(pc, pc.wav.path);
    if (windowed && !openSdlFace(pc)) {
        pc.face = &HEADLESS_FACE;
        throw ProgramEnd{1};
    }
}

void endProgram(Pc&, int status) { throw ProgramEnd{status}; }

std::string commandLineArguments(const Pc& pc) {
    std::string text;
    for (const std::string& argument : pc.arguments) {
        if (!text.empty()) text += ' ';
        text += argument;
    }
    return text;
}

int frameCount(const Pc& pc) { return pc.frames; }

void setFrameHook(Pc& pc, std::function<void(int frame)> hook) { pc.frameHook = std::move(hook); }

float randomReal(Pc& pc) {
    // splitmix64: small, fast and the same sequence for a seed on every machine.
    uint64_t z = (pc.randomState += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return static_cast<float>(z >> 40) * (1.0f / 16777216.0f);
}

void serviceEvents(Pc& pc) { serviceStep(pc); }

void serviceStep(Pc& pc) {
    pc.face->pumpEvents(pc);
    serviceTimer(pc);
}

void elapse(Pc& pc, double seconds) {
    if (seconds > 0) pc.face->letTimePass(pc, seconds);
    serviceStep(pc);
}

double clockSeconds(const Pc& pc) { return pc.face->clockSeconds(pc); }

void frameShown(Pc& pc) {
    pc.frames += 1;
    pc.keyboard.emptyPolls = 0;
    pc.face->frameShown(pc);
    if (pc.frameHook) pc.frameHook(pc.frames);
    if (pc.shotFrames.count(pc.frames)) takeScreenshot(pc, std::to_string(pc.frames));
    applyDueEvents(pc);
    serviceStep(pc);
    if (pc.maxFrames > 0 && pc.frames >= pc.maxFrames) throw ProgramEnd{0};
}

void recordLine(Pc& pc, const std::string& line) {
    if (!pc.record.file) return;
    std::fputs(line.c_str(), pc.record.file);
    std::fputc('\n', pc.record.file);
}
