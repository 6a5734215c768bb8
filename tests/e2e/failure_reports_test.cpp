// What a person is told when something fails: the stop policy's message names its DOS
// file; the skip policy tells the first failure of each file once on standard error and
// every one in BRANNOCH_LOG; a scripted run's output that cannot be written ends the run
// with status 2 naming its variable; an input script that would never end, or never
// come, does not hold the programs.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/game_helpers.h"
#include "support/run_child.h"

namespace fs = std::filesystem;

namespace {

size_t occurrences(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

ChildRun runGame(const TempDir& dir, const std::vector<std::string>& environment) {
    return runHeadlessChild(BRANNOCH_ENGINE_PATH, "data.dat", {}, dir.path, environment);
}

// A room whose blocks name the same missing image twice, and a second image that is there.
const char* ROOM_WITH_MISSING_IMAGES =
    "\"[blocks]\"\r\n3\r\n\"gone\",1\r\n\"gone\",2\r\n\"brick\",3\r\n0\r\n";

}  // namespace

TEST(FailureReports, TheStopPolicyNamesTheFile) {
    struct Case {
        const char* what;
        const char* program;
        const char* argv0;
        void (*breakIt)(const TempDir&);
        const char* says;
    } cases[] = {
        {"the game without its palette", BRANNOCH_ENGINE_PATH, "data.dat",
         [](const TempDir& d) { fs::remove(d / "newpal.dat"); }, "File not found: newpal.dat\n"},
        {"the game with a pace beyond a Long", BRANNOCH_ENGINE_PATH, "data.dat",
         [](const TempDir& d) { d.write("timer.dat", "99999999999\r\n"); }, "Overflow: timer.dat\n"},
        {"the game with settings cut short", BRANNOCH_ENGINE_PATH, "data.dat",
         [](const TempDir& d) { d.write("Config.Def", "0,0"); }, "Input past end of file: Config.Def\n"},
        {"the editor without its catalogue", BRANNOCH_ROOM_PATH, "room", [](const TempDir&) {},
         "File not found: files.lib\n"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        writeFixtureGame(dir);
        c.breakIt(dir);
        const ChildRun run = runHeadlessChild(c.program, c.argv0, {}, dir.path, {"BRANNOCH_MAX_FRAMES=5"});
        EXPECT_EQ(run.status, 1) << c.what << ": " << run.err;
        EXPECT_EQ(run.err, c.says) << c.what;
    }
}

TEST(FailureReports, TheSkipPolicyTellsEachFileOnceAndLogsEveryFailure) {
    TempDir dir;
    writeFixtureGame(dir);
    dir.write("rooms/room0101.dat", ROOM_WITH_MISSING_IMAGES);
    dir.write("tiles/brick", binaryImage({solidPicture(20, 20, RED)}, 405));
    dir.write("temp/null", "\"level.dat\"\r\n");  // "temp\null." as the intro writes it
    const ChildRun run = runGame(dir, {"BRANNOCH_MAX_FRAMES=3", "BRANNOCH_LOG=log.txt"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "File not found: tiles\\gone.\n") << "the first failure of the file, once";
    EXPECT_EQ(dir.read("log.txt"),
              "File not found: tiles\\gone. (engine, frame 0)\n"
              "File not found: tiles\\gone. (engine, frame 0)\n");

    // The log keeps what earlier runs wrote, and a program later in the chain adds to it.
    fs::remove(dir / "rooms/room0101.dat");
    const ChildRun again = runGame(dir, {"BRANNOCH_MAX_FRAMES=3", "BRANNOCH_LOG=log.txt"});
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.err, "File not found: rooms\\room0101.dat\n");
    EXPECT_EQ(occurrences(dir.read("log.txt"), "\n"), 3u);
    EXPECT_NE(dir.read("log.txt").find("File not found: rooms\\room0101.dat (engine, frame 0)\n"), std::string::npos);
}

TEST(FailureReports, AnOutputThatCannotBeWrittenEndsTheRunWithStatusTwo) {
    struct Case {
        const char* what;
        std::vector<std::string> environment;
        const char* says;
    } cases[] = {
        {"a trace on a full disk", {"BRANNOCH_TRACE=/dev/full"},
         "BRANNOCH_TRACE=\"/dev/full\": the trace cannot be written: No space left on device\n"},
        {"a trace in a missing folder", {"BRANNOCH_TRACE=no/such/trace.txt"},
         "BRANNOCH_TRACE=\"no/such/trace.txt\": the trace cannot be written: No such file or directory\n"},
        {"a trace into a FIFO nobody reads", {"BRANNOCH_TRACE=fifo"},
         "BRANNOCH_TRACE=\"fifo\": the trace cannot be written: nothing reads the FIFO\n"},
        {"a recording on a full disk", {"BRANNOCH_RECORD=/dev/full"},
         "BRANNOCH_RECORD=\"/dev/full\": the recording cannot be written: No space left on device\n"},
        {"a log on a full disk, at the first failure", {"BRANNOCH_LOG=/dev/full"},
         "BRANNOCH_LOG=\"/dev/full\": the failure log cannot be written: No space left on device\n"},
        {"title lines in a missing folder", {"BRANNOCH_TITLE=no/titles.txt"},
         "BRANNOCH_TITLE=\"no/titles.txt\": the title lines cannot be written: No such file or directory\n"},
        {"an audio file that is a FIFO", {"BRANNOCH_AUDIO=fifo.wav"},
         "BRANNOCH_AUDIO=\"fifo.wav\": the audio file cannot be written: not a plain file (its header is written at "
         "the end)\n"},
        {"a screenshot whose name is a folder's", {"BRANNOCH_SHOTS=shots", "BRANNOCH_SHOT_AT=2"},
         "BRANNOCH_SHOTS=\"shots\": the screenshot cannot be written: 1-engine-2.png: Is a directory\n"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        writeFixtureGame(dir);
        ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0666), 0);
        ASSERT_EQ(::mkfifo((dir / "fifo.wav").c_str(), 0666), 0);
        fs::create_directories(dir / "shots/1-engine-2.png");
        std::vector<std::string> environment = c.environment;
        environment.push_back("BRANNOCH_MAX_FRAMES=5");
        const ChildRun run = runGame(dir, environment);
        EXPECT_EQ(run.status, 2) << c.what << ": " << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << c.what << ": " << run.err;
    }
}

TEST(FailureReports, ATraceIsWrittenIntoAFifoThatIsRead) {
    TempDir dir;
    writeFixtureGame(dir);
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0666), 0);
    std::string read;
    std::thread reader([&] {
        int fd = ::open((dir / "fifo").c_str(), O_RDONLY);
        char buffer[4096];
        for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;) read.append(buffer, static_cast<size_t>(got));
        ::close(fd);
    });
    // The reader waits on the FIFO before the game opens it.
    usleep(50000);
    const ChildRun run = runGame(dir, {"BRANNOCH_TRACE=fifo", "BRANNOCH_MAX_FRAMES=4"});
    reader.join();
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(traceLines(read).size(), 4u) << read;
}

TEST(FailureReports, AnInputScriptThatNeverEndsOrNeverComesHoldsNoProgram) {
    TempDir dir;
    writeFixtureGame(dir);
    dir.write("files.lib", "PATH,a,b,c,d\r\n[back],0\r\n[blocks],0\r\n[bad],0\r\n[coins],0\r\n[energy],0\r\n"
                           "[midi],0\r\n[backround],0\r\n");
    // A script too large to be one, whatever its bytes: its size says so at once.
    { std::ofstream(dir / "huge.txt").close(); }
    fs::resize_file(dir / "huge.txt", (size_t{16} << 20) + 1);
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0666), 0);
    for (const auto& [program, argv0] : {std::pair{BRANNOCH_ENGINE_PATH, "data.dat"}, std::pair{BRANNOCH_QVINTRO_PATH, "QVintro"},
                                         std::pair{BRANNOCH_ROOM_PATH, "room"}}) {
        for (const char* script : {"/dev/zero", "huge.txt"}) {
            const ChildRun run = runHeadlessChild(program, argv0, {}, dir.path, {std::string("BRANNOCH_INPUT=") + script});
            EXPECT_EQ(run.status, 2) << argv0 << " " << script << ": " << run.err;
            EXPECT_NE(run.err.find(std::string("BRANNOCH_INPUT=\"") + script + "\": the input script is larger than 16 MB"),
                      std::string::npos)
                << run.err;
        }
        // A FIFO nobody writes is a script that has ended.
        const ChildRun run = runHeadlessChild(program, argv0, {}, dir.path, {"BRANNOCH_INPUT=fifo", "BRANNOCH_MAX_FRAMES=5"});
        EXPECT_EQ(run.status, 0) << argv0 << ": " << run.err;
    }
}

TEST(FailureReports, AnInputScriptFromAFifoIsReadAsAStream) {
    TempDir dir;
    writeFixtureGame(dir);
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0666), 0);
    std::thread writer([&] {
        int fd = ::open((dir / "fifo").c_str(), O_WRONLY);
        const std::string script = "@1 press Right\n";
        for (char c : script) {  // a character at a time, as a slow writer gives it
            ssize_t written = ::write(fd, &c, 1);
            (void)written;
            usleep(2000);
        }
        ::close(fd);
    });
    // The writer holds the FIFO open before the game opens it.
    usleep(50000);
    const ChildRun run = runGame(dir, {"BRANNOCH_INPUT=fifo", "BRANNOCH_TRACE=trace.txt", "BRANNOCH_MAX_FRAMES=10"});
    writer.join();
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> trace = traceLines(dir.read("trace.txt"));
    ASSERT_EQ(trace.size(), 10u);
    EXPECT_NE(traceField(trace.front(), "x"), traceField(trace.back(), "x")) << "the player walked";
}
