#pragma once
// DOS file names mapped onto the host's files, relative to the current directory
// (the game directory): backslash separators, case-insensitive components, a
// trailing point meaning no extension, "nul" the null device.
#include <string>
#include <string_view>

// A file that exists but cannot be written (read-only, a directory, no permission).
inline constexpr const char* ERR_ACCESS = "Path/File access error";

// True for the null device ("nul", any case, with or without a point or extension).
bool isNullDevice(std::string_view dosName);

// The host path of an existing file or directory; raises "File not found" when there
// is none (or "Path not found" when a directory on the way is missing).
std::string hostPathForRead(std::string_view dosName);

// The host path a file of this name is written to: an existing file of any case is
// replaced under its own name; a new file keeps the case it was given. Raises
// "Path not found" when a directory on the way is missing.
std::string hostPathForWrite(std::string_view dosName);

// True when the DOS name names an existing file (the null device always exists).
bool dosFileExists(std::string_view dosName);

// Creates a directory (for "temp\") when it is missing.
void makeDosDirectory(std::string_view dosName);

// Writes a whole file atomically: a temporary file in the same folder, flushed, then
// renamed over the old one, so a crash or a full disk never leaves it half written.
// Writing to the null device discards the bytes. Raises "Disk full", "Path not found"
// or ERR_ACCESS.
void writeDosFileAtomically(std::string_view dosName, std::string_view bytes);

// Reads a whole file; raises "File not found". The null device reads as empty.
std::string readDosFile(std::string_view dosName);
