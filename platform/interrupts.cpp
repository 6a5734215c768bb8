#include "interrupts.h"

#include "pc_internal.h"

namespace {
// Where the program's data segment would sit in a real PC's memory; any fixed value
// serves, since only the emulated interrupts ever use it.
inline constexpr uint16_t DATA_SEGMENT = 0x1A2B;
}  // namespace

void setInterruptVector(Pc& pc, int number, InterruptHandler handler) {
    if (number < 0 || number > 255) return;
    pc.interruptVector[static_cast<size_t>(number)] = std::move(handler);
}

void raiseInterrupt(Pc& pc, int number, Registers& registers) {
    if (number < 0 || number > 255) return;
    // A copy, so a handler that replaces its own vector entry finishes normally.
    InterruptHandler handler = pc.interruptVector[static_cast<size_t>(number)];
    if (handler) handler(pc, registers);
}

uint16_t dataSegmentValue(const Pc&) { return DATA_SEGMENT; }

uint8_t* dataSegmentBytes(Pc& pc) { return pc.dataSegment.data(); }

uint8_t peekByte(const Pc& pc, uint16_t segment, uint16_t offset) {
    if (segment != DATA_SEGMENT) return 0;
    return pc.dataSegment[offset];
}
