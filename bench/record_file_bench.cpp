// Speed of the file formats on the sizes the programs meet: a full room file, a table
// of baddie frames, the high-score merge with its atomic rewrite.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "shared/high_scores.h"
#include "shared/images.h"
#include "shared/record_file.h"

namespace {

// A room as large as the engine's tables allow: 200 blocks, 150 cash items, 10 baddies.
std::string roomText() {
    // Each section is laid out as readRoom takes it apart: a tag, the number of image names, one
    // line a name with its number, the count of records, then the records. The two must change
    // together. The last block, i = 199, gives "140,240,1".
    std::string text = "\"[blocks]\"\r\n1\r\n\"brick\",1\r\n200\r\n";
    for (int i = 0; i < 200; ++i) text += std::to_string(i % 16 * 20) + "," + std::to_string(i / 16 * 20) + ",1\r\n";
    text += "\"[coins]\"\r\n1\r\n\"gold\",1\r\n150\r\n";
    for (int i = 0; i < 150; ++i) text += std::to_string(i * 2) + ",100,1,250\r\n";
    text += "\"[bad]\"\r\n1\r\n\"troll\",1\r\n10\r\n";
    for (int i = 0; i < 10; ++i) text += "10,20,1,5,-1,0,1,2,0,0,300,180,0,3,2\r\n";
    return text;
}

void readRoom(benchmark::State& state) {
    const std::string text = roomText();
    for (auto _ : state) {
        // Made anew in each pass, because the loop below reads on until atEnd; making it is
        // therefore part of the time measured.
        RecordFile file = recordFileFromData(text);
        long long sum = 0;
        while (!atEnd(file)) {
            std::string tag = readText(file);
            int images = readInteger(file);
            for (int i = 0; i < images; ++i) {
                readText(file);
                readInteger(file);
            }
            int count = readInteger(file);
            // Blocks have 3 numbers a record, coins 4 and any other tag 15, which must match
            // roomText. One number too few would leave the rest to be read as the next tag.
            int fields = tag == "[blocks]" ? 3 : tag == "[coins]" ? 4 : 15;
            for (int i = 0; i < count * fields; ++i) sum += readInteger(file);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(readRoom);

void writeRoomState(benchmark::State& state) {
    for (auto _ : state) {
        RecordFile file;
        file.mode = RecordMode::WRITE;
        file.open = true;
        writeRecord(file, {std::string("[coins]")});
        writeRecord(file, {Integer{150}});
        for (int i = 0; i < 150; ++i) writeRecord(file, {Integer{static_cast<int16_t>(i % 2 ? -1 : 0)}});
        benchmark::DoNotOptimize(file.data);
    }
}
BENCHMARK(writeRoomState);

void formatReals(benchmark::State& state) {
    float value = 1.0f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(formatRealRecord(value));
        // Each pass formats another number: 1, 1.87, 3.06 and so on. Starting again above 1e30
        // keeps the value well below the largest float.
        value = value * 1.37f + 0.5f;
        if (value > 1e30f) value = 1.0f;
    }
}
BENCHMARK(formatReals);

void copyBaddieFrames(benchmark::State& state) {
    // The length is given because the literal holds zero bytes, at which a plain C string would
    // end.
    std::string file("\xFD\0\0\0\0", 5);
    int bytes = 3 * SLOT_WORDS_SPRITE * 2;
    // The size follows in two bytes, the low one first, so it must stay below 65536.
    file.push_back(static_cast<char>(bytes & 0xFF));
    file.push_back(static_cast<char>(bytes >> 8));
    file += std::string(static_cast<size_t>(bytes), '\x07');
    SlotTable table = makeSlotTable(SLOT_WORDS_SPRITE, 20);
    for (auto _ : state) {
        copyImageData(table, 5, file);
        benchmark::DoNotOptimize(table.words.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * bytes);
}
BENCHMARK(copyBaddieFrames);

// Includes reading both files and the flushed, renamed rewrite of the table.
void mergeTable(benchmark::State& state) {
    std::string pattern = (std::filesystem::temp_directory_path() / "brannoch-bench-XXXXXX").string();
    // mkdtemp writes the real name over the six X's, so from here on pattern is the directory
    // itself.
    if (::mkdtemp(pattern.data()) == nullptr) {
        state.SkipWithError("no temporary directory");
        return;
    }
    const GameFolder folder{pattern};
    std::ofstream table(pattern + "/hiscore.dat", std::ios::binary);
    table << "10\r\n";
    for (int i = 10; i >= 1; --i) table << "\"PLAYER " << i << "\"," << i * 1000 << "\r\n";
    // Closed before the loop, so that no line is still in the stream's buffer when the merge reads
    // the file. The temporary stream below closes itself at the end of its statement.
    table.close();
    std::ofstream(pattern + "/hi.dat", std::ios::binary) << "\"ANN\",5000,1,1\r\n";
    for (auto _ : state) benchmark::DoNotOptimize(mergeHighScores(folder));
    std::filesystem::remove_all(pattern);
}
BENCHMARK(mergeTable)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
