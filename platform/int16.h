/*
 * Works each result out in a wider type and checks its range before narrowing it, so the check
 * sees the true value: mul16(200, 200) reaches it as 40000 and fails.
 */
#pragma once
// 16-bit signed arithmetic: a result outside -32768..32767 is the failure "Overflow",
// never a silent wrap.
#include <cstdint>
#include "error.h"

inline int16_t toInt16(long long v) {
    if (v < -32768 || v > 32767) fail(ERR_OVERFLOW);
    return static_cast<int16_t>(v);
}
inline int32_t toInt32(long long v) {
    if (v < INT32_MIN || v > INT32_MAX) fail(ERR_OVERFLOW);
    return static_cast<int32_t>(v);
}
inline int16_t add16(int a, int b) { return toInt16(static_cast<long long>(a) + b); }
inline int16_t sub16(int a, int b) { return toInt16(static_cast<long long>(a) - b); }
inline int16_t mul16(int a, int b) { return toInt16(static_cast<long long>(a) * b); }
inline int32_t add32(long long a, long long b) { return toInt32(a + b); }
inline int32_t sub32(long long a, long long b) { return toInt32(a - b); }

// True has all bits set, so a bitwise NOT turns either flag into the other.
inline constexpr int16_t TRUE16 = -1;
inline constexpr int16_t FALSE16 = 0;
inline int16_t flag16(bool b) { return b ? TRUE16 : FALSE16; }
