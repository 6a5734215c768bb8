// Random files through the record reader, and random values through the writer and
// back. Every read must take at least one character or fail, and what is written must
// read back to what was meant.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/error.h"
#include "shared/record_file.h"

namespace {

void readEverything(const std::string& data, uint8_t kinds) {
    RecordFile file = recordFileFromData(data);
    for (size_t reads = 0; reads <= data.size() + 1; ++reads) {
        size_t before = file.position;
        try {
            switch ((kinds >> (2 * (reads % 4))) & 3) {
                case 0: readInteger(file); break;
                case 1: readLong(file); break;
                case 2: readReal(file); break;
                default: readText(file); break;
            }
        } catch (const BasicError& error) {
            if (std::strcmp(error.what(), ERR_PAST_END) == 0) return;
        }
        if (file.position <= before || file.position > data.size()) __builtin_trap();
    }
    __builtin_trap();  // more reads than characters
}

void writeAndReadBack(const uint8_t* bytes, size_t size) {
    if (size < 4) return;
    float value;
    std::memcpy(&value, bytes, sizeof value);
    std::string text(reinterpret_cast<const char*>(bytes) + 4, size - 4);
    RecordFile out;
    out.mode = RecordMode::WRITE;
    out.open = true;
    writeRecord(out, {text, Real{value}});
    RecordFile in = recordFileFromData(out.data);
    std::string expected;
    for (char c : text)
        if (c != '\0') expected.push_back(c == '"' ? '\'' : c);
    if (readText(in) != expected) __builtin_trap();
    float back = readReal(in);
    if (std::isfinite(value) && formatRealRecord(back) != formatRealRecord(value)) __builtin_trap();
    if (!atEnd(in)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    if (size == 0) return 0;
    std::string data(reinterpret_cast<const char*>(bytes) + 1, size - 1);
    readEverything(data, bytes[0]);
    writeAndReadBack(bytes, size);
    return 0;
}
