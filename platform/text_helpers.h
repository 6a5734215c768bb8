#pragma once
// Small text helpers of the platform's settings and names.
#include <string>
#include <string_view>

std::string lowerText(std::string_view text);
std::string trimText(std::string_view text);
// An optional sign and decimal digits, nothing else; false when it does not fit.
bool parseWholeNumber(std::string_view text, long long& value);
bool sameTextIgnoringCase(std::string_view a, std::string_view b);
