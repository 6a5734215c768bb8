#pragma once
// One failure type for every operation of the system. Its text is the message the
// system shows ("File not found", "Overflow", ...).
#include <stdexcept>
#include <string>

inline constexpr const char* ERR_FILE_NOT_FOUND = "File not found";
inline constexpr const char* ERR_PATH_NOT_FOUND = "Path not found";
inline constexpr const char* ERR_PAST_END = "Input past end of file";
inline constexpr const char* ERR_OVERFLOW = "Overflow";
inline constexpr const char* ERR_DISK_FULL = "Disk full";
inline constexpr const char* ERR_SUBSCRIPT = "Subscript out of range";
inline constexpr const char* ERR_ILLEGAL_CALL = "Illegal function call";
inline constexpr const char* ERR_BAD_FILE_MODE = "Bad file mode";

struct BasicError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

[[noreturn]] inline void fail(const char* message) { throw BasicError(message); }

// The two failure policies. Under STOP a failure propagates to the program's main,
// which prints the message and ends with a non-zero status; under SKIP the failing
// operation is abandoned where it failed and the program goes on.
enum class FailurePolicy { STOP, SKIP };

// Runs one named operation under the policy; returns false when it failed and was skipped.
template <class F>
bool attempt(FailurePolicy policy, F&& operation) {
    if (policy == FailurePolicy::STOP) {
        operation();
        return true;
    }
    try {
        operation();
        return true;
    } catch (const BasicError&) {
        return false;
    }
}
