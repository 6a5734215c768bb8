#pragma once
// The contents of plain files read lately, kept so that reading one of them again costs
// one look at the host file (stat) instead of opening and reading it: a room change reads
// the same forty-odd images, pictures and palettes every time the player comes back.
//
// Nothing stale is ever served. An entry answers only while the host file has the same
// device, inode, size and modification and change times (nanoseconds) as when it was
// read; a file is kept only when its last change lies a few seconds before the read
// began, so a rewrite too quick for the host's file clock to show cannot look unchanged;
// and only on file systems of this machine, whose stat sees every change at once
// (a network file system may answer from its own stale copy). Anything else is read
// afresh. Bounded: small files only, the least recently used dropped first.
#include <sys/stat.h>
#include <sys/types.h>
#include <time.h>

#include <cstddef>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>

inline constexpr size_t MAX_KEPT_FILE_BYTES = size_t{512} << 10;
inline constexpr size_t MAX_KEPT_BYTES = size_t{8} << 20;
// How long before the read a file's last change must lie: beyond the coarsest file clock
// of the file systems kept (2 s) and the tick of the finer ones.
inline constexpr double SETTLED_SECONDS = 3.0;

struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{}, changed{};
};

struct KeptFiles {
    struct Entry {
        std::string host;
        FileStamp stamp;
        std::shared_ptr<const std::string> bytes;
    };
    std::list<Entry> entries;  // the most recently used first
    std::unordered_map<std::string, std::list<Entry>::iterator> byHost;
    size_t bytes = 0;
    long long served = 0;   // reads answered from here
    double clockAhead = 0;  // seconds added to the clock, so a test can age the files it made
};

FileStamp stampOf(const struct stat& info);
bool sameStamp(const FileStamp& a, const FileStamp& b);
// True when the file's last change (modification or change time) lies SETTLED_SECONDS
// before `now` (real-time seconds): any change made from `now` on will carry a later time.
bool isSettled(const struct stat& info, double now);
// True for the file systems of this machine, whose stat sees every change at once (a
// network file system may answer from a stale copy of its own).
bool isLocalFileSystem(int fd);

// True when the bytes of this host file are kept (one look at the file will tell whether
// they still hold).
bool hasKeptBytes(const KeptFiles& kept, const std::string& host);

// The kept bytes when the file's stat shows it unchanged since they were read; an entry
// the file no longer matches is dropped and null returned.
std::shared_ptr<const std::string> keptBytes(KeptFiles& kept, const std::string& host, const struct stat& now);

// Offers the bytes just read from the open file fd, whose stat before the read was
// `before` and whose read began at readStart (CLOCK_REALTIME seconds): kept when the file
// is settled, small enough and on a local file system (asked of the host unless the
// caller knows it, the file lying on the device of a folder known to be local).
void offerBytes(KeptFiles& kept, const std::string& host, int fd, const struct stat& before, double readStart,
                const std::shared_ptr<const std::string>& bytes, bool knownLocal = false);

// After this program wrote or removed the file.
void forgetBytes(KeptFiles& kept, const std::string& host);

// The real time now in seconds, as the host's file clock counts it.
double realSeconds();
