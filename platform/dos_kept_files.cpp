/*
 * Keeps file contents in a list ordered by last use, with a map from host path to list position
 * and a running byte total; the three have to change together. offerBytes puts a freshly read file
 * at the front and drops others from the back to make room. keptBytes hands it out again if the
 * stamp still matches, and otherwise drops it.
 */
#include "dos_kept_files.h"

#include <sys/vfs.h>

#include <algorithm>

namespace {

double secondsOf(const timespec& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9; }

// Compared as integers: a present-day time held in a double is too coarse to tell neighbouring
// nanoseconds apart.
bool sameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

}  // namespace

bool sameStamp(const FileStamp& a, const FileStamp& b) {
    return a.device == b.device && a.inode == b.inode && a.size == b.size && sameTime(a.modified, b.modified) &&
           sameTime(a.changed, b.changed);
}

// The later of the two times counts, and the limit is strict: with now = 100 a change at 97 is not
// settled, one at 96.9 is.
bool isSettled(const struct stat& info, double now) {
    // A change made from `now` on carries a time no earlier than one tick of the file
    // clock before it; a settled file's times lie well before that, so such a change
    // always shows.
    return std::max(secondsOf(info.st_mtim), secondsOf(info.st_ctim)) < now - SETTLED_SECONDS;
}

bool isLocalFileSystem(int fd) {
    struct statfs info{};
    if (::fstatfs(fd, &info) != 0) return false;
    constexpr unsigned long LOCAL[] = {
        0xEF53,      // ext2, ext3, ext4
        0x58465342,  // xfs
        0x9123683E,  // btrfs
        0x01021994,  // tmpfs
        0xF2F52010,  // f2fs
        0xCA451A4E,  // bcachefs
        0x2FC12FC1,  // zfs
        0x794C7630,  // overlayfs (containers)
    };
    const auto type = static_cast<unsigned long>(info.f_type) & 0xFFFFFFFFul;
    return std::find(std::begin(LOCAL), std::end(LOCAL), type) != std::end(LOCAL);
}

namespace {

void dropEntry(KeptFiles& kept, std::unordered_map<std::string, std::list<KeptFiles::Entry>::iterator>::iterator at) {
    kept.bytes -= at->second->bytes->size();
    // The list node goes while the map still holds its iterator. Callers who were given the bytes
    // share ownership and keep them.
    kept.entries.erase(at->second);
    kept.byHost.erase(at);
}

}  // namespace

FileStamp stampOf(const struct stat& info) {
    return {info.st_dev, info.st_ino, info.st_size, info.st_mtim, info.st_ctim};
}

double realSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return secondsOf(now);
}

bool hasKeptBytes(const KeptFiles& kept, const std::string& host) { return kept.byHost.count(host) != 0; }

std::shared_ptr<const std::string> keptBytes(KeptFiles& kept, const std::string& host, const struct stat& now) {
    auto at = kept.byHost.find(host);
    if (at == kept.byHost.end()) return nullptr;
    if (!S_ISREG(now.st_mode) || !sameStamp(at->second->stamp, stampOf(now))) {
        dropEntry(kept, at);
        return nullptr;
    }
    // splice moves the node without invalidating iterators, so byHost needs no update.
    kept.entries.splice(kept.entries.begin(), kept.entries, at->second);
    ++kept.served;
    return at->second->bytes;
}

void offerBytes(KeptFiles& kept, const std::string& host, int fd, const struct stat& before, double readStart,
                const std::shared_ptr<const std::string>& bytes, bool knownLocal) {
    forgetBytes(kept, host);
    // A length other than st_size means the file changed around the read, so the stamp would not
    // describe these bytes.
    if (bytes->size() > MAX_KEPT_FILE_BYTES || static_cast<off_t>(bytes->size()) != before.st_size) return;
    if (!isSettled(before, readStart + kept.clockAhead) || !(knownLocal || isLocalFileSystem(fd))) return;
    // Ends with enough room: one file is at most 512 KiB of the 8 MiB, and an empty list means a
    // total of 0.
    while (!kept.entries.empty() && kept.bytes + bytes->size() > MAX_KEPT_BYTES) {
        auto oldest = kept.byHost.find(kept.entries.back().host);
        dropEntry(kept, oldest);
    }
    kept.entries.push_front({host, stampOf(before), bytes});
    kept.byHost[host] = kept.entries.begin();
    kept.bytes += bytes->size();
}

void forgetBytes(KeptFiles& kept, const std::string& host) {
    auto at = kept.byHost.find(host);
    if (at != kept.byHost.end()) dropEntry(kept, at);
}
