#pragma once
// The high-score ticker along the foot of the title.
#include <string>
#include <vector>

#include "intro/intro.h"

namespace intro {

std::string buildHighScoreText(const std::vector<HighScoreEntry>& entries);
void drawTicker(Intro& intro);

}  // namespace intro
