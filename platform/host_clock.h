#pragma once
// The host's monotonic clock, in seconds from an arbitrary start: what the PC's real
// clock counts from. A function of its own because a browser has a cheaper one than the
// standard library's, whose reads it would otherwise pass through JavaScript twice.
double hostClockSeconds();
