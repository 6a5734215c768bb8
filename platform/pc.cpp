/*
 * Builds the PC a program runs on, runs the program's body on it and takes it down again. The
 * three creating functions meet in buildPc, where setUp reads settings and environment; a refusal
 * is caught there and kept in setupStatus and setupFailure, so a Pc always comes back and
 * runProgram reports it. Every later ending is a ProgramEnd or an error thrown through the body to
 * runProgram, which then calls finishProgram. The ending flag makes finishProgram run once, until
 * resumeAfterHandOver clears it, and faceOpen does the same for closeFace.
 */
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
#include "run_output.h"
#include "text_helpers.h"

namespace {

// A setting the run cannot start with; createPc keeps it for runProgram to report.
struct Refusal {
    std::string message;
};

// The message names the variable and its value, as in BRANNOCH_FPS="abc": not a whole number from
// 1 to 1000000.
[[noreturn]] void refuseSetting(const char* name, const std::string& value, const std::string& why) {
    throw Refusal{std::string(name) + "=\"" + value + "\": " + why};
}

// An empty setting counts as none.
std::string environmentOr(const char* name, const char* fallback) {
    const char* value = std::getenv(name);
    return value && *value ? value : fallback;
}

// Both bounds are allowed. The range is checked on the long long before narrowing, so 3000000000
// is refused and never wraps into a valid int; callers must pass bounds that fit an int.
int whole(const char* name, const std::string& text, int low, int high) {
    long long value = 0;
    if (!parseWholeNumber(text, value) || value < low || value > high)
        refuseSetting(name, text, "not a whole number from " + std::to_string(low) + " to " + std::to_string(high));
    return static_cast<int>(value);
}

// Empty items are skipped and repeated frames fall together in the set: "10,,last,10" gives the
// one frame 10 and sets shotAtLast.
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

uint64_t seedFromClock() {
    return static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
           static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

// The face BRANNOCH_VIDEO names: "headless", or the name of this build's window face.
const Face& chooseFace() {
    const Face* window = windowFace();
    std::string video = environmentOr("BRANNOCH_VIDEO", window ? window->name : "sdl");
    if (video == headlessFace().name) return headlessFace();
    if (window && video == window->name) return *window;
    // Without a window face the default is "sdl" too, so a run that names no face ends here: such
    // a build has to be told headless explicitly.
    if (!window && video == "sdl") refuseSetting("BRANNOCH_VIDEO", video, "this build has no window: use headless");
    refuseSetting("BRANNOCH_VIDEO", video, std::string("use ") + (window ? window->name : "") + (window ? " or " : "") +
                                               headlessFace().name);
}

// A file of nothing but bad lines is named in a few of them, not line by line.
constexpr size_t MOST_SETTINGS_WARNINGS = 10;

// With 13 warnings, ten are printed and the last line tells of 3 more. The whole of pc.settings is
// replaced, so this has to run before any environment variable overrides a single setting.
void readPlayerSettings(Pc& pc) {
    PlayerSettingsRead read = readPlayerSettingsFile(pc.gameFolder);
    for (size_t i = 0; i < read.warnings.size() && i < MOST_SETTINGS_WARNINGS; ++i)
        std::fprintf(stderr, "%s\n", read.warnings[i].c_str());
    if (read.warnings.size() > MOST_SETTINGS_WARNINGS)
        std::fprintf(stderr, "%s: %zu more bad lines left out\n", PLAYER_SETTINGS_FILE,
                     read.warnings.size() - MOST_SETTINGS_WARNINGS);
    pc.settings = read.settings;
}

// Everything of the run's environment and the player's settings, in the order the
// settings are refused in.
void setUp(Pc& pc, const Face* given) {
    std::string place = environmentOr("BRANNOCH_CHAIN_PLACE", "1");
    pc.chainPlace = whole("BRANNOCH_CHAIN_PLACE", place, 1, 1000000);

    // A face given by the caller wins, and BRANNOCH_VIDEO is then not even read.
    const Face& face = given ? *given : chooseFace();
    pc.audioSetting = environmentOr("BRANNOCH_AUDIO", face.virtualClock ? "none" : "sdl");
    const std::string& audio = pc.audioSetting;
    // The length must exceed four, so a bare ".wav" is no file name; the ending may be in
    // capitals, as in TUNE.WAV.
    bool wav = audio.size() > 4 && lowerText(audio.substr(audio.size() - 4)) == ".wav";
    if (audio != "none" && audio != "sdl" && !wav)
        refuseSetting("BRANNOCH_AUDIO", audio, "use sdl, none or a file name ending in .wav");
    if (face.virtualClock && audio == "sdl")
        refuseSetting("BRANNOCH_AUDIO", audio, "the headless face renders none or a .wav file");

    readPlayerSettings(pc);
    pc.scriptPath = environmentOr("BRANNOCH_INPUT", "");
    pc.shotDirectory = environmentOr("BRANNOCH_SHOTS", "");
    // A missing screenshot folder is made, as a script's author would expect; one that
    // cannot be made is refused before the run, not at every screenshot.
    std::error_code ignored;
    if (!pc.shotDirectory.empty()) {
        // The error code form keeps a failure from throwing. Its result is not looked at, because
        // the test for a folder below decides for a new folder and an existing one alike.
        std::filesystem::create_directories(pc.shotDirectory, ignored);
        if (!std::filesystem::is_directory(pc.shotDirectory, ignored))
            refuseSetting("BRANNOCH_SHOTS", pc.shotDirectory, "not a folder");
    }
    readShotList(pc, environmentOr("BRANNOCH_SHOT_AT", ""));
    std::string maxFrames = environmentOr("BRANNOCH_MAX_FRAMES", "");
    if (!maxFrames.empty()) pc.maxFrames = whole("BRANNOCH_MAX_FRAMES", maxFrames, 1, 2000000000);
    std::string fps = environmentOr("BRANNOCH_FPS", "");
    // The environment wins over the player's file, whose value stays when the variable is unset.
    if (!fps.empty()) pc.settings.fps = whole("BRANNOCH_FPS", fps, 1, 1000000);
    std::string aspect = lowerText(environmentOr("BRANNOCH_ASPECT", pc.settings.aspectCorrection ? "on" : "off"));
    if (aspect != "on" && aspect != "off") refuseSetting("BRANNOCH_ASPECT", aspect, "use on or off");
    pc.settings.aspectCorrection = aspect == "on";
    std::string seed = environmentOr("BRANNOCH_SEED", "");
    if (seed.empty()) {
        pc.randomState = seedFromClock();
    } else {
        long long value = 0;
        if (!parseWholeNumber(seed, value)) refuseSetting("BRANNOCH_SEED", seed, "not a whole number");
        // A negative seed wraps modulo 2^64, so -1 gives the state with every bit set.
        pc.randomState = static_cast<uint64_t>(value);
    }
    // The run's line files are opened before anything is written to them, so one that
    // cannot be written is refused before the run.
    for (const char* variable : {"BRANNOCH_TITLE", "BRANNOCH_LOG"}) {
        std::string path = environmentOr(variable, "");
        if (path.empty()) continue;
        std::string why = openOutputFile(pc.outputs.emplace_back(), variable, path, false);
        if (!why.empty()) refuseSetting(variable, path, why);
    }

    // Either call has already set the setup failure when it returns false. The PC is then left
    // without audio, which is why later code tests pc.audio before using it.
    if (!loadInputScript(pc) || !openRecording(pc)) return;

    bool consumed = wav || audio == "sdl";
    pc.audio = createAudio(environmentOr("BRANNOCH_SOUNDFONT", ""), consumed, !face.virtualClock);
    setAudioVolumes(*pc.audio, pc.settings.musicVolume, pc.settings.effectsVolume);
    installMusicDriver(pc);

    if (wav) {
        std::string why = openAudioFile(pc, audio);
        if (!why.empty()) refuseSetting("BRANNOCH_AUDIO", audio, why);
    }

    // Only here does the run's own face replace the headless one, so a refusal above leaves
    // pc.face on a face that was never opened.
    pc.face = &face;
    if (!openFace(pc)) return;
    setGraphicsMode(pc);
    // No frame has been shown yet, so events due at the very start are applied before the body
    // runs.
    applyDueEvents(pc);
}

// The deleter also gets a PC whose setup stopped halfway. After a normal run finishProgram has
// already closed the audio file, so closeAudioFile has to bear a second call.
void destroyPc(Pc* pc) {
    if (!pc) return;
    pc->ending = true;  // an output that fails now only sets the status
    closeAudioFile(*pc);
    for (RunOutput& out : pc->outputs) closeOutputFile(out);
    if (pc->faceOpen) closeFace(*pc);
    delete pc;
}

// BRANNOCH_FAIL_FILE_OP=<k>: the k-th file operation in the game folder fails, for the
// tests of what each program does then; the count made is told at the end.
void armFileFaults(Pc& pc) {
    const char* value = std::getenv("BRANNOCH_FAIL_FILE_OP");
    if (!value || !*value) return;
    long long k = 0;
    if (!parseWholeNumber(value, k) || k < 0) refuseSetting("BRANNOCH_FAIL_FILE_OP", value, "not a whole number");
    // The count sits behind a shared pointer, so copies of the folder made from now on add to the
    // same tally.
    pc.gameFolder.faults = std::make_shared<FileFaults>(FileFaults{k, 0});
}

std::unique_ptr<Pc, void (*)(Pc*)> buildPc(const Face* face, const GameFolder* folder, const char* programName, int argc,
                                          char** argv) {
    // The deleter is attached from the start, so an exception that is not caught below still
    // closes what was opened.
    std::unique_ptr<Pc, void (*)(Pc*)> pc(new Pc, destroyPc);
    pc->face = &headlessFace();  // until the run's own face is open
    pc->programName = programName;
    pc->gameFolder = folder ? *folder : currentGameFolder();
    if (argc > 0 && argv && argv[0]) pc->hostProgramPath = argv[0];
    for (int i = 1; i < argc; ++i) pc->arguments.emplace_back(argv[i]);
    Pc* self = pc.get();
    // The raw pointer stays good when the unique_ptr is returned, since the Pc itself does not
    // move.
    pc->failures.report = [self](const BasicError& error) { reportSkippedFailure(*self, error); };
    try {
        // Armed before setUp, so that reading the player's settings already happens with the
        // faults in place.
        armFileFaults(*pc);
        setUp(*pc, face);
    } catch (const Refusal& refusal) {
        pc->setupStatus = 2;
        pc->setupFailure = refusal.message;
    } catch (const ProgramEnd& end) {  // an output that failed at its first line, already named
        pc->setupStatus = end.status;
        // With an empty message runProgram returns the status and prints nothing a second time.
        pc->setupFailure.clear();
    }
    return pc;
}

}  // namespace

std::unique_ptr<Pc, void (*)(Pc*)> createPc(const char* programName, int argc, char** argv) {
    return buildPc(nullptr, nullptr, programName, argc, argv);
}

// A null folder means the current game folder.
std::unique_ptr<Pc, void (*)(Pc*)> createPcOnFace(const Face& face, const char* programName, int argc, char** argv,
                                                  const GameFolder* folder) {
    return buildPc(&face, folder, programName, argc, argv);
}

std::unique_ptr<Pc, void (*)(Pc*)> createPcInFolder(const GameFolder& folder, const char* programName, int argc,
                                                    char** argv) {
    return buildPc(nullptr, &folder, programName, argc, argv);
}

std::unique_ptr<FaceState>& faceState(Pc& pc) { return pc.faceState; }

// On failure pc.face goes back to the headless face and faceOpen stays false, so pc.face is never
// left on a face that did not open and closeFace does nothing.
bool openFace(Pc& pc) {
    FaceOpening opening = pc.face->open(pc);
    if (opening.status != 0) {
        pc.setupStatus = opening.status;
        pc.setupFailure = opening.message;
        pc.face = &headlessFace();
        return false;
    }
    pc.faceOpen = true;
    // A face that cannot start its sound does not stop the run; the audio is only told that nobody
    // takes its output.
    if (pc.audioSetting == "sdl" && pc.audio && !pc.face->audioStart(pc, *pc.audio))
        setAudioOutputConsumed(*pc.audio, false);
    // The line is kept in the Pc, so a face opened again after a hand-over gets back the title it
    // had.
    if (!pc.title.line.empty()) pc.face->titleLine(pc, pc.title.line);
    presentNow(pc);
    return true;
}

// The flag falls first, so a second call does nothing. The sound is stopped before the face that
// plays it is closed.
void closeFace(Pc& pc) {
    if (!pc.faceOpen) return;
    pc.faceOpen = false;
    if (pc.audioSetting == "sdl") pc.face->audioStop(pc);
    pc.face->close(pc);
}

int runProgram(Pc& pc, const std::function<void()>& body) {
    if (pc.setupStatus != 0) {
        if (!pc.setupFailure.empty()) std::fprintf(stderr, "%s\n", pc.setupFailure.c_str());
        std::fflush(stderr);
        return pc.setupStatus;
    }
    int status = 0;
    try {
        body();
    } catch (const ProgramEnd& end) {
        status = end.status;
    } catch (const BasicError& error) {
        // The system's message first, then the DOS file it was about.
        std::fprintf(stderr, "%s\n", failureText(error).c_str());
        status = 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        status = 1;
    }
    // The ending runs after a failed body too. What goes wrong in it leaves the status as the body
    // set it.
    try {
        finishProgram(pc);
    } catch (const ProgramEnd&) {
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
    }
    // An output failure replaces only a 0: a body that ended well returns 2, one that failed with
    // 1 keeps its 1.
    if (status == 0) status = pc.outputStatus;
    if (const FileFaults* faults = pc.gameFolder.faults.get())
        std::fprintf(stderr, "file operations: %lld\n", faults->count);
    return status;
}

void finishProgram(Pc& pc) {
    if (pc.ending) return;
    // Set before the steps below, so an output that fails during them sets the status and does not
    // throw out of the ending.
    pc.ending = true;
    if (pc.audio) stopAudio(*pc.audio);
    if (pc.kit.open) {
        // A failure to close the kit is dropped so that the screenshot and the audio file still
        // get their turn.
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
    std::fflush(stdout);
    std::fflush(stderr);
}

// Takes back what finishProgram and closeFace did. Unless ending is cleared, the program's real
// ending would return at once, and a lastShotTaken left set would suppress its screenshot. The
// setup message is printed here because runProgram prints it only before the body starts.
void resumeAfterHandOver(Pc& pc) {
    pc.ending = false;
    pc.lastShotTaken = false;
    if (pc.record.on) openRunOutput(pc, "BRANNOCH_RECORD");
    if (!pc.wav.path.empty() && !pc.wav.file) carryOnAudioFile(pc, pc.wav.path);
    if (!openFace(pc)) {
        std::fprintf(stderr, "%s\n", pc.setupFailure.c_str());
        throw ProgramEnd{pc.setupStatus};
    }
}

void endProgram(Pc&, int status) { throw ProgramEnd{status}; }

// Quoting is lost in the joining: the arguments "a" and "b c" give "a b c".
std::string commandLineArguments(const Pc& pc) {
    std::string text;
    for (const std::string& argument : pc.arguments) {
        if (!text.empty()) text += ' ';
        text += argument;
    }
    return text;
}

const GameFolder& gameFolder(const Pc& pc) { return pc.gameFolder; }

int frameCount(const Pc& pc) { return pc.frames; }

// A new hook replaces the one before; an empty function turns it off.
void setFrameHook(Pc& pc, std::function<void(int frame)> hook) { pc.frameHook = std::move(hook); }

float randomReal(Pc& pc) {
    // splitmix64: small, fast and the same sequence for a seed on every machine.
    uint64_t z = (pc.randomState += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // The top 24 bits, 0 to 16777215, fit a float exactly, and the factor is 2^-24. The largest
    // result is therefore 16777215/16777216, and rounding can never bring it up to 1.
    return static_cast<float>(z >> 40) * (1.0f / 16777216.0f);
}

// The order counts. The number goes up first, so the first frame is 1 for the hook and the
// screenshots. Scripted events come after the screenshot, so a picture of frame 50 does not show
// what an event due at 50 causes.
void frameShown(Pc& pc) {
    pc.frames += 1;
    // Polls that found nothing add up only between two frames.
    pc.keyboard.emptyPolls = 0;
    paceFrame(pc);
    presentNow(pc);
    renderAudioToClock(pc);
    pollInput(pc, true);
    if (pc.frameHook) pc.frameHook(pc.frames);
    if (pc.shotFrames.count(pc.frames)) takeScreenshot(pc, std::to_string(pc.frames));
    applyDueEvents(pc);
    serviceStep(pc);
    // Tested last, so the final frame still gets its hook and screenshot. With a limit of 3 the
    // third call does not return but unwinds to runProgram with status 0.
    if (pc.maxFrames > 0 && pc.frames >= pc.maxFrames) throw ProgramEnd{0};
}
