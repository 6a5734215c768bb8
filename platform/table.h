#pragma once
// Fixed tables indexed from 1 (entry 0 exists and is unused unless a rule says
// otherwise). An index outside the table is the failure "Subscript out of range".
#include <array>
#include "error.h"

template <class T, int N>
struct Table {
    static constexpr int SIZE = N;  // highest valid index
    std::array<T, N + 1> items{};

    T& at(int i) {
        if (i < 0 || i > N) fail(ERR_SUBSCRIPT);
        return items[static_cast<size_t>(i)];
    }
    const T& at(int i) const {
        if (i < 0 || i > N) fail(ERR_SUBSCRIPT);
        return items[static_cast<size_t>(i)];
    }
    void clear() { items.fill(T{}); }
};
