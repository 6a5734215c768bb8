// Random "temp\tryout." and "temp\tryback.": a hand-over read whole writes and reads back
// the same.
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "fuzz_text.h"
#include "shared/record_file.h"
#include "shared/try_file.h"

namespace {

// T comes first because the caller names it and the other types are deduced. Input that does not
// read as a T is dropped; after that a failed read or a difference is a finding.
template <class T, class Read, class Write, class Normalise>
void roundTrip(const std::string& data, Read read, Write write, Normalise normalise) {
    T value;
    try {
        RecordFile file = recordFileFromData(data);
        value = read(file);
    } catch (const BasicError&) {
        return;
    }
    RecordFile out = recordFileInMemory();
    write(out, value);
    RecordFile back = recordFileFromData(out.data);
    try {
        // The first value is normalised, since a text can change when written: the record reader's
        // fuzzer expects a double quote back as an apostrophe.
        require(read(back) == normalise(value), "a hand-over written reads back as it was");
    } catch (const BasicError&) {
        fuzzFinding("what the writer wrote does not read back");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const std::string data = inputBytes(bytes, size);
    if (holdsNul(data)) return 0;
    // Takes t by value, so the value first read stays as it was.
    roundTrip<TryOut>(data, readTryOut, writeTryOut, [](TryOut t) {
        t.roomFile = asWritten(t.roomFile);
        return t;
    });
    roundTrip<TryBack>(data, readTryBack, writeTryBack, [](TryBack t) {
        t.ending = asWritten(t.ending);
        return t;
    });
    return 0;
}
