#pragma once
// One failure type for every operation of the system. Its text is the message the
// system shows ("File not found", "Overflow", ...).
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

inline constexpr const char* ERR_FILE_NOT_FOUND = "File not found";
inline constexpr const char* ERR_PATH_NOT_FOUND = "Path not found";
inline constexpr const char* ERR_PAST_END = "Input past end of file";
inline constexpr const char* ERR_OVERFLOW = "Overflow";
inline constexpr const char* ERR_DISK_FULL = "Disk full";
inline constexpr const char* ERR_SUBSCRIPT = "Subscript out of range";
inline constexpr const char* ERR_ILLEGAL_CALL = "Illegal function call";
inline constexpr const char* ERR_BAD_FILE_MODE = "Bad file mode";

// Reading a file failed on the device (the host's I/O error), and a file too large to
// be read whole: a text file of more than MAX_TEXT_FILE_BYTES, any other of more than
// MAX_FILE_BYTES.
inline constexpr const char* ERR_DEVICE_IO = "Device I/O error";
inline constexpr const char* ERR_TOO_LARGE = "File too large";

// The failure, and the DOS file it was about ("" when none): the message stays the
// system's own; whoever reports it adds the name.
struct BasicError : std::runtime_error {
    using std::runtime_error::runtime_error;
    BasicError(const char* message, std::string file) : std::runtime_error(message), dosFile(std::move(file)) {}
    std::string dosFile;
};

[[noreturn]] inline void fail(const char* message) { throw BasicError(message); }
[[noreturn]] inline void failAbout(const char* message, std::string dosFile) { throw BasicError(message, std::move(dosFile)); }

// The message as a person reads it: "File not found: rooms\room0302.dat".
inline std::string failureText(const BasicError& error) {
    return error.dosFile.empty() ? std::string(error.what()) : std::string(error.what()) + ": " + error.dosFile;
}

// Runs an operation on one DOS file: a failure that names no file yet is about this one.
template <class F>
decltype(auto) aboutFile(std::string_view dosFile, F&& operation) {
    try {
        return operation();
    } catch (BasicError& error) {
        if (error.dosFile.empty()) error.dosFile = std::string(dosFile);
        throw;
    }
}

// Told of every failure a SKIP policy abandons (the PC keeps one per program).
using FailureReport = std::function<void(const BasicError&)>;

// The two failure policies. Under STOP a failure propagates to the program's main,
// which prints the message and ends with a non-zero status; under SKIP the failing
// operation is abandoned where it failed, told to the report if there is one, and the
// program goes on.
struct FailurePolicy {
    enum class Kind { STOP, SKIP };
    Kind kind = Kind::STOP;
    const FailureReport* report = nullptr;

    static const FailurePolicy STOP;
    static const FailurePolicy SKIP;  // silent: no report
    bool operator==(const FailurePolicy& other) const { return kind == other.kind; }
};
inline constexpr FailurePolicy FailurePolicy::STOP{FailurePolicy::Kind::STOP, nullptr};
inline constexpr FailurePolicy FailurePolicy::SKIP{FailurePolicy::Kind::SKIP, nullptr};

// Runs one named operation under the policy; returns false when it failed and was skipped.
template <class F>
bool attempt(const FailurePolicy& policy, F&& operation) {
    if (policy.kind == FailurePolicy::Kind::STOP) {
        operation();
        return true;
    }
    try {
        operation();
        return true;
    } catch (const BasicError& error) {
        if (policy.report && *policy.report) (*policy.report)(error);
        return false;
    }
}
