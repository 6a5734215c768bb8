#pragma once
// Software interrupts with full register sets, and the emulated data segment through
// which programs pass addresses to them. Interrupt 81h is the resident music driver.
#include <cstdint>
#include <functional>

struct Pc;

struct Registers {
    uint16_t flags = 0, ax = 0, bx = 0, cx = 0, dx = 0, di = 0, si = 0, bp = 0, ds = 0, es = 0;
};

using InterruptHandler = std::function<void(Pc&, Registers&)>;

inline constexpr int MUSIC_INTERRUPT = 0x81;

void setInterruptVector(Pc& pc, int number, InterruptHandler handler);
// Raises a software interrupt; an empty vector returns the registers unchanged.
void raiseInterrupt(Pc& pc, int number, Registers& registers);

// The program's data segment: its segment value and its 64 KiB of memory.
uint16_t dataSegmentValue(const Pc& pc);
uint8_t* dataSegmentBytes(Pc& pc);
// Reads a byte at segment:offset (segments other than the data segment read 0).
uint8_t peekByte(const Pc& pc, uint16_t segment, uint16_t offset);
