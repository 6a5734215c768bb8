#pragma once
// A headless PC for driving the intro's operations in-process, and a driver stand-in
// that records the music calls it receives.
#include <memory>
#include <string>
#include <vector>

#include "platform/pc.h"
#include "shared/record_file.h"

using PcPtr = std::unique_ptr<Pc, void (*)(Pc*)>;

PcPtr makeHeadlessPc();

// Puts a recorder on the music interrupt; the BX of every call is appended.
void recordMusicCalls(Pc& pc, std::shared_ptr<std::vector<int>> calls);

// A script held in memory, open for reading (CR LF line ends added).
RecordFile scriptFile(const std::vector<std::string>& lines);
