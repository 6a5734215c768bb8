#pragma once
// Names of parameterised test cases in words, as GoogleTest takes them (letters, digits
// and underscores): "no table and no result" is NoTableAndNoResult, "-1.5E+07" is
// Minus1Point5EPlus07.
#include <string>
#include <string_view>

std::string caseName(std::string_view words);

// The name generator for a case type with a `what` in words.
struct NamedByWhat {
    template <class Info>
    std::string operator()(const Info& info) const {
        return caseName(info.param.what);
    }
};
