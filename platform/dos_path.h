#pragma once
// DOS file names mapped onto the host's files inside one game folder: backslash
// separators, case-insensitive components, a trailing point meaning no extension, "nul"
// the null device. Every name stays inside the folder: a ".." that would climb above it,
// a drive letter, a leading separator or anything else that is no relative DOS path is
// "Path not found", and nothing outside the folder is opened, created or renamed.
// Symbolic links inside the folder are followed as the host follows them.
#include <string>
#include <string_view>

// A file that exists but cannot be written (read-only, a directory, no permission).
inline constexpr const char* ERR_ACCESS = "Path/File access error";

// The game folder every DOS name is taken relative to: a host path.
struct GameFolder {
    std::string host;
};

// The process's current directory as a game folder, as a program takes it at start-up.
GameFolder currentGameFolder();

// True for the null device ("nul", any case, with or without a point or extension).
bool isNullDevice(std::string_view dosName);

// The host path of an existing file or directory; raises "File not found" when there
// is none (or "Path not found" when a directory on the way is missing or the name
// would leave the folder).
std::string hostPathForRead(const GameFolder& folder, std::string_view dosName);

// The host path a file of this name is written to: an existing file of any case is
// replaced under its own name; a new file keeps the case it was given. Raises
// "Path not found" when a directory on the way is missing or the name would leave the
// folder.
std::string hostPathForWrite(const GameFolder& folder, std::string_view dosName);

// True when the DOS name names an existing file (the null device always exists).
bool dosFileExists(const GameFolder& folder, std::string_view dosName);

// Creates a directory (for "temp\") when it is missing.
void makeDosDirectory(const GameFolder& folder, std::string_view dosName);

// Removes a file; raises "File not found" when there is none (a directory is none),
// ERR_ACCESS when it cannot be removed. The null device is never removed.
void removeDosFile(const GameFolder& folder, std::string_view dosName);

// Writes a whole file atomically: a temporary file in the same folder, flushed, then
// renamed over the old one, so a crash or a full disk never leaves it half written.
// Writing to the null device discards the bytes. Raises "Disk full", "Path not found"
// or ERR_ACCESS.
void writeDosFileAtomically(const GameFolder& folder, std::string_view dosName, std::string_view bytes);

// Reads a whole file; raises "File not found". The null device reads as empty.
std::string readDosFile(const GameFolder& folder, std::string_view dosName);

// The host path of a program file ("data.dat"; "QVintro.Exe" also finds "QVintro"),
// "" when there is none that can be run.
std::string hostProgramPath(const GameFolder& folder, std::string_view dosName);
