#pragma once
// DOS file names mapped onto the host's files inside one game folder: backslash
// separators, case-insensitive components, a trailing point meaning no extension, "nul"
// the null device. Every name stays inside the folder: a ".." that would climb above it,
// a drive letter, a leading separator or anything else that is no relative DOS path is
// "Path not found", and nothing outside the folder is opened, created or renamed.
// Symbolic links inside the folder are followed as the host follows them. Every
// failure raised here names the DOS file it was about.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

// A file that exists but cannot be written (read-only, a directory, no permission).
inline constexpr const char* ERR_ACCESS = "Path/File access error";

// The most a file is read whole: a text file (records, settings, scripts) and any other
// (images, pictures, sounds, music). Past it the read is "File too large".
inline constexpr size_t MAX_TEXT_FILE_BYTES = size_t{4} << 20;
inline constexpr size_t MAX_FILE_BYTES = size_t{64} << 20;

// Failing the k-th file operation (open, read, write, rename, sync) made inside a game
// folder, for tests of what the programs do then; count is how many were made.
struct FileFaults {
    long long failAt = 0;  // 0: none fails
    long long count = 0;
};

// The host directories' listings that the name lookups keep while a KeptListings holds
// them (below).
struct NameListings;
std::shared_ptr<NameListings> newNameListings();

// The contents of files read lately, kept for reading them again (readDosFile).
struct KeptFiles;
std::shared_ptr<KeptFiles> newKeptFiles();

// The game folder every DOS name is taken relative to: a host path.
struct GameFolder {
    GameFolder() = default;
    explicit GameFolder(std::string hostPath) : host(std::move(hostPath)) {}
    std::string host;
    std::shared_ptr<FileFaults> faults;  // shared by every copy of the folder
    std::shared_ptr<NameListings> listings = newNameListings();  // shared by every copy too
    std::shared_ptr<KeptFiles> kept = newKeptFiles();            // and these
};

// While one lives, every host directory a lookup needs is listed once and the listing
// kept for the lookups after it, rather than listed anew for each name: a room load
// finds some forty files in a handful of folders. A name the kept listing lacks is looked
// for afresh (the directory listed again), so a file made meanwhile, by this program or
// another, is found at once; a file this program removes drops every listing kept.
// Holds nest; when the last one ends, only the listings of settled directories stay
// (dos_kept_files.h), and the next hold takes each of them again only after one look at
// the directory (its times change with every name added, removed or renamed) shows it
// unchanged. Lookups of one thread only, as the programs make them.
class KeptListings {
public:
    explicit KeptListings(const GameFolder& folder);
    ~KeptListings();
    KeptListings(const KeptListings&) = delete;
    KeptListings& operator=(const KeptListings&) = delete;

private:
    std::shared_ptr<NameListings> listings_;
};

// How many times the lookups have read a host directory's listing through this folder
// (or a copy of it).
long long directoriesListed(const GameFolder& folder);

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
// Writing to the null device discards the bytes. Raises "Disk full", "Path not found",
// ERR_ACCESS or "Device I/O error".
void writeDosFileAtomically(const GameFolder& folder, std::string_view dosName, std::string_view bytes);

// Reads a whole plain file of at most maxBytes; raises "File not found" (also for a
// directory, a FIFO or a device, which are never waited on), "File too large" past the
// limit, "Device I/O error" when the host cannot read it. The null device reads as empty.
// A file read before may be answered from memory after one look at the host file shows
// it unchanged (that look fails as opening it would); see dos_kept_files.h.
std::string readDosFile(const GameFolder& folder, std::string_view dosName, size_t maxBytes = MAX_FILE_BYTES);
// The same, sharing the bytes with the kept ones rather than copying them.
std::shared_ptr<const std::string> readDosFileShared(const GameFolder& folder, std::string_view dosName,
                                                     size_t maxBytes = MAX_FILE_BYTES);

// The host path of a program file ("data.dat"; "QVintro.Exe" also finds "QVintro"),
// "" when there is none that can be run.
std::string hostProgramPath(const GameFolder& folder, std::string_view dosName);
