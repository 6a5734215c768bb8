#include "dos_path.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "dos_kept_files.h"
#include "error.h"

// What a hold keeps: for each host directory listed, whether it could be listed and the
// first spelling (in name order) of each name folded to small letters; and for each host
// path looked at, what it is. A listing of a settled directory outlives its hold: the
// next hold takes it again after one look at the directory shows it unchanged (its
// names change its times), rather than listing it anew.
// A directory kept open beside its listing, so the files in it are looked at by their
// own names rather than their whole paths walked again.
struct OpenDirectory {
    int fd = -1;
    OpenDirectory() = default;
    OpenDirectory(OpenDirectory&& other) noexcept : fd(std::exchange(other.fd, -1)) {}
    OpenDirectory& operator=(OpenDirectory&& other) noexcept {
        if (this != &other) {
            close();
            fd = std::exchange(other.fd, -1);
        }
        return *this;
    }
    ~OpenDirectory() { close(); }
    void close() {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
};

struct NameListings {
    int holds = 0;
    long long holdNumber = 0;  // counts the holds begun
    long long directoriesListed = 0;
    struct Listing {
        bool listed = false;
        bool settled = false;      // may be taken again by a later hold, when its stamp holds
        long long trustedIn = 0;   // the hold that listed it or found its stamp holding
        FileStamp stamp;           // the directory's, taken before it was listed
        OpenDirectory open;        // the directory listed, while the listing is settled
        std::unordered_map<std::string, std::string> firstSpelling;
    };
    std::unordered_map<std::string, Listing> folders;
    struct Look {
        bool found = false;
        struct stat info{};
    };
    std::unordered_map<std::string, Look> looks;  // this hold's
};

std::shared_ptr<NameListings> newNameListings() { return std::make_shared<NameListings>(); }
std::shared_ptr<KeptFiles> newKeptFiles() { return std::make_shared<KeptFiles>(); }

namespace {

constexpr const char* NULL_DEVICE_HOST = "/dev/null";

// True when this file operation is the one a test asked to fail; the host's call is then
// not made and errno tells the failure, as the host would.
bool faultInjected(const GameFolder& folder, int error) {
    FileFaults* faults = folder.faults.get();
    if (!faults) return false;
    faults->count += 1;
    if (faults->count != faults->failAt) return false;
    errno = error;
    return true;
}

const char* writeFailure(int error) {
    if (error == ENOSPC || error == EDQUOT || error == EFBIG) return ERR_DISK_FULL;
    return error == EIO ? ERR_DEVICE_IO : ERR_ACCESS;
}

char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
    return true;
}

// A name split into the components the lookup walks. Only relative DOS names get this
// far: a drive letter (or any colon), a leading separator (the drive's root) and a NUL
// byte, which no DOS name can hold, are "Path not found". Empty components and "." are
// dropped; ".." stays for the walk to take one step back.
struct DosName {
    std::vector<std::string> parts;
    bool endsInSeparator = false;
};

bool isSeparator(char c) { return c == '\\' || c == '/'; }

DosName splitDosName(std::string_view dosName) {
    if (dosName.find('\0') != std::string_view::npos || dosName.find(':') != std::string_view::npos)
        fail(ERR_PATH_NOT_FOUND);
    if (!dosName.empty() && isSeparator(dosName.front())) fail(ERR_PATH_NOT_FOUND);
    DosName split;
    split.endsInSeparator = !dosName.empty() && isSeparator(dosName.back());
    std::string current;
    auto finish = [&] {
        if (current.empty() || current == ".") {
        } else if (current == "..") {
            split.parts.push_back(current);
        } else {
            // DOS ignores trailing points: "char." is the file "char". A component of
            // points alone names nothing.
            while (!current.empty() && current.back() == '.') current.pop_back();
            if (current.empty()) fail(ERR_PATH_NOT_FOUND);
            split.parts.push_back(current);
        }
        current.clear();
    };
    for (char c : dosName) {
        if (isSeparator(c)) finish();
        else current.push_back(c);
    }
    finish();
    return split;
}

std::string joinHost(const std::string& directory, const std::string& name) {
    if (directory.empty()) return name;
    return directory.back() == '/' ? directory + name : directory + "/" + name;
}

bool hostExists(const std::string& path) {
    struct stat info{};
    return ::lstat(path.c_str(), &info) == 0 || ::stat(path.c_str(), &info) == 0;
}

bool hostIsDirectory(const std::string& path) {
    struct stat info{};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool hasLowerCaseLetter(std::string_view name) {
    return std::any_of(name.begin(), name.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

std::string foldedCase(std::string_view name) {
    std::string folded(name);
    for (char& c : folded) c = lowerAscii(c);
    return folded;
}

// The listings kept for the lookups, or null while nothing holds them.
NameListings* keptListings(const GameFolder& folder) {
    NameListings* kept = folder.listings.get();
    return kept && kept->holds > 0 ? kept : nullptr;
}

// After this program removed a file: a kept listing would still show it. Every listing
// goes, as a directory may be reached by more than one path.
void forgetListings(const GameFolder& folder) {
    if (NameListings* kept = folder.listings.get()) {
        kept->folders.clear();
        kept->looks.clear();
    }
}

// Reads the directory's entries, calling `each` with every name but "." and ".."; false
// when it cannot be listed. Local tells whether it lies on a file system of this machine.
// A directory on a local file system is kept open in `open`, when asked for.
template <class Each>
bool listDirectory(const GameFolder& folder, const std::string& directory, Each each, bool* local = nullptr,
                   OpenDirectory* open = nullptr) {
    DIR* listing = ::opendir(directory.c_str());
    if (!listing) return false;
    if (NameListings* counted = folder.listings.get()) ++counted->directoriesListed;
    while (const dirent* entry = ::readdir(listing)) {
        std::string_view candidate = entry->d_name;
        if (candidate != "." && candidate != "..") each(candidate);
    }
    if (local) *local = isLocalFileSystem(::dirfd(listing));
    if (open && local && *local) open->fd = ::fcntl(::dirfd(listing), F_DUPFD_CLOEXEC, 0);
    ::closedir(listing);
    return true;
}

// One look at a host path per hold (stat, following links).
const NameListings::Look& lookAt(NameListings& kept, const std::string& path) {
    auto [at, added] = kept.looks.try_emplace(path);
    if (added) at->second.found = ::stat(path.c_str(), &at->second.info) == 0;
    return at->second;
}

double clockAheadOf(const GameFolder& folder) { return folder.kept ? folder.kept->clockAhead : 0; }

void fillListing(const GameFolder& folder, NameListings& kept, NameListings::Listing& listing,
                 const std::string& directory) {
    const NameListings::Look& look = lookAt(kept, directory);
    bool local = false;
    const bool settled =
        look.found && S_ISDIR(look.info.st_mode) && isSettled(look.info, realSeconds() + clockAheadOf(folder));
    listing.firstSpelling.clear();
    listing.open.close();
    listing.listed = listDirectory(
        folder, directory,
        [&](std::string_view candidate) {
            auto [spelling, first] = listing.firstSpelling.try_emplace(foldedCase(candidate), candidate);
            if (!first && candidate < spelling->second) spelling->second = candidate;
        },
        settled ? &local : nullptr, &listing.open);
    listing.trustedIn = kept.holdNumber;
    listing.stamp = stampOf(look.info);
    listing.settled = listing.listed && settled && local;
}

// Whether this hold may answer from the kept listing: it was made in this hold, or it is
// settled and the directory's stamp shows no name added, removed or renamed since.
bool listingHolds(NameListings& kept, NameListings::Listing& listing, const std::string& directory) {
    if (listing.trustedIn == kept.holdNumber) return true;
    if (!listing.settled) return false;
    const NameListings::Look& look = lookAt(kept, directory);
    if (!look.found || !S_ISDIR(look.info.st_mode) || !sameStamp(stampOf(look.info), listing.stamp)) return false;
    listing.trustedIn = kept.holdNumber;
    return true;
}

// The kept spelling of the name in the directory, listing it when it is not kept yet (or
// no longer holds) and again when the name is not in it (a file made since, by this
// program or another); empty when the directory holds no such name or cannot be listed.
std::string keptSpelling(const GameFolder& folder, NameListings& kept, const std::string& directory,
                         const std::string& name) {
    auto [at, added] = kept.folders.try_emplace(directory);
    NameListings::Listing& listing = at->second;
    const std::string folded = foldedCase(name);
    for (bool fresh = added || !listingHolds(kept, listing, directory);; fresh = true) {
        if (fresh) fillListing(folder, kept, listing, directory);
        if (!listing.listed) return {};
        auto found = listing.firstSpelling.find(folded);
        if (found != listing.firstSpelling.end()) return found->second;
        if (fresh) return {};
    }
}

// The listing of the host file's directory when this hold trusts it and keeps the
// directory open (which it does only on a local file system); null otherwise.
const NameListings::Listing* openListingOf(const GameFolder& folder, const std::string& host, size_t* slash) {
    NameListings* kept = keptListings(folder);
    if (!kept) return nullptr;
    *slash = host.rfind('/');
    if (*slash == std::string::npos || *slash == 0) return nullptr;
    auto at = kept->folders.find(host.substr(0, *slash));
    if (at == kept->folders.end() || at->second.trustedIn != kept->holdNumber || at->second.open.fd < 0) return nullptr;
    return &at->second;
}

// Looks at a host file (stat, following links): by its own name in its directory when
// this hold trusts that directory's listing and keeps it open, else by its whole path.
int lookAtFile(const GameFolder& folder, const std::string& host, struct stat* info) {
    size_t slash = 0;
    if (const NameListings::Listing* listing = openListingOf(folder, host, &slash))
        return ::fstatat(listing->open.fd, host.c_str() + slash + 1, info, 0);
    return ::stat(host.c_str(), info);
}

// True when the file lies on the device of its open directory, so on a local file system.
bool inOpenLocalFolder(const GameFolder& folder, const std::string& host, const struct stat& info) {
    size_t slash = 0;
    const NameListings::Listing* listing = openListingOf(folder, host, &slash);
    return listing && listing->stamp.device == info.st_dev;
}

bool isDirectory(const GameFolder& folder, const std::string& path) {
    NameListings* kept = keptListings(folder);
    if (!kept) return hostIsDirectory(path);
    const NameListings::Look& look = lookAt(*kept, path);
    return look.found && S_ISDIR(look.info.st_mode);
}

// The existing entry of the host directory whose name matches case-insensitively. When
// the host holds several that differ only in case, every spelling names the first of
// them in name order, so "Hi.Dat" written and "hi.dat" read are always one file.
// Empty when there is none.
std::string findEntry(const GameFolder& folder, const std::string& directory, const std::string& name) {
    if (NameListings* kept = keptListings(folder)) {
        std::string spelling = keptSpelling(folder, *kept, directory, name);
        if (spelling.empty() && hostExists(joinHost(directory, name))) return name;  // as below
        return spelling;
    }
    // A spelling without small letters sorts before every other spelling of itself, so
    // when it exists it is the answer and the directory need not be read.
    if (!hasLowerCaseLetter(name) && hostExists(joinHost(directory, name))) return name;
    std::string best;
    listDirectory(folder, directory, [&](std::string_view candidate) {
        if (equalsIgnoringCase(candidate, name) && (best.empty() || candidate < best)) best = candidate;
    });
    if (best.empty() && hostExists(joinHost(directory, name))) return name;  // an unlistable directory
    return best;
}

// Where a name leads: the host directory that holds it and its last component, or, for a
// name that ends in a separator, "." or "..", the directory itself (name empty). The
// walk keeps the host path of every folder it has entered, so ".." goes back one of
// them and never hands the host a "..": the result stays inside the game folder.
struct Target {
    std::string directory;
    std::string name;
};

Target resolve(const GameFolder& folder, const DosName& split) {
    std::vector<std::string> entered{folder.host.empty() ? std::string(".") : folder.host};
    const size_t walked = split.endsInSeparator || split.parts.empty() || split.parts.back() == ".."
                              ? split.parts.size()
                              : split.parts.size() - 1;
    for (size_t i = 0; i < walked; ++i) {
        const std::string& part = split.parts[i];
        if (part == "..") {
            if (entered.size() == 1) fail(ERR_PATH_NOT_FOUND);  // above the game folder
            entered.pop_back();
            continue;
        }
        std::string found = findEntry(folder, entered.back(), part);
        if (found.empty()) fail(ERR_PATH_NOT_FOUND);
        std::string host = joinHost(entered.back(), found);
        if (!isDirectory(folder, host)) fail(ERR_PATH_NOT_FOUND);
        entered.push_back(host);
    }
    Target target{entered.back(), {}};
    if (walked < split.parts.size()) target.name = split.parts.back();
    return target;
}

void writeAll(const GameFolder& folder, int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t written = faultInjected(folder, ENOSPC) ? -1 : ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            fail(writeFailure(errno));
        }
        bytes.remove_prefix(static_cast<size_t>(written));
    }
}

// The rename is done by now: a directory that cannot be flushed loses nothing the
// host has not already been told.
void syncDirectory(const GameFolder& folder, const std::string& directory) {
    if (faultInjected(folder, EIO)) return;
    int fd = ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    if (!faultInjected(folder, EIO)) ::fsync(fd);
    ::close(fd);
}

std::string directoryOf(const std::string& hostPath) {
    size_t slash = hostPath.rfind('/');
    if (slash == std::string::npos) return std::string();
    return slash == 0 ? std::string("/") : hostPath.substr(0, slash);
}

std::string fileNameOf(const std::string& hostPath) {
    size_t slash = hostPath.rfind('/');
    return slash == std::string::npos ? hostPath : hostPath.substr(slash + 1);
}

// Where the new contents wait until they are complete. The name is fixed per file, so a
// process killed at the wrong moment leaves at most one such file, replaced next time.
std::string pendingNameFor(const std::string& hostPath) {
    return joinHost(directoryOf(hostPath), "." + fileNameOf(hostPath) + ".part");
}

// Opens a file for the new contents that has no name yet, so a kill before the rename
// leaves nothing behind; falls back to the named pending file where the host's file
// system cannot do that.
struct PendingFile {
    int fd = -1;
    bool anonymous = false;
};

PendingFile openPending(const GameFolder& folder, const std::string& hostPath, bool mayBeAnonymous) {
    std::string directory = directoryOf(hostPath);
#ifdef O_TMPFILE
    if (mayBeAnonymous) {
        int fd = faultInjected(folder, EIO)
                     ? -1
                     : ::open(directory.empty() ? "." : directory.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        if (fd >= 0) return {fd, true};
    }
#endif
    int named = faultInjected(folder, EACCES)
                    ? -1
                    : ::open(pendingNameFor(hostPath).c_str(), O_CREAT | O_TRUNC | O_WRONLY | O_CLOEXEC, 0666);
    if (named < 0) fail(writeFailure(errno));
    return {named, false};
}

// Gives the finished pending file the name it will be renamed from; false when the host
// cannot name an anonymous file (no /proc), so the caller writes a named one instead.
bool namePending(const GameFolder& folder, const PendingFile& pending, const std::string& hostPath) {
    if (!pending.anonymous) return true;
    std::string pendingName = pendingNameFor(hostPath);
    std::string procPath = "/proc/self/fd/" + std::to_string(pending.fd);
    for (int tries = 0; tries < 2; ++tries) {
        if (faultInjected(folder, EIO)) fail(ERR_DEVICE_IO);
        if (::linkat(AT_FDCWD, procPath.c_str(), AT_FDCWD, pendingName.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
        if (errno != EEXIST) break;
        ::unlink(pendingName.c_str());  // left by a process killed before its rename
    }
    if (errno == ENOSPC || errno == EDQUOT) fail(ERR_DISK_FULL);
    return false;
}

// Writes the bytes to the pending file, flushed to the disk and named, ready to rename.
void preparePending(const GameFolder& folder, const std::string& host, std::string_view bytes, const struct stat* old) {
    for (bool mayBeAnonymous : {true, false}) {
        PendingFile pending = openPending(folder, host, mayBeAnonymous);
        bool named = false;
        try {
            if (old) ::fchmod(pending.fd, old->st_mode & 07777);
            writeAll(folder, pending.fd, bytes);
            if (faultInjected(folder, EIO) || ::fsync(pending.fd) != 0) fail(writeFailure(errno));
            named = namePending(folder, pending, host);
        } catch (...) {
            ::close(pending.fd);
            if (!pending.anonymous) ::unlink(pendingNameFor(host).c_str());
            throw;
        }
        ::close(pending.fd);
        if (named) return;
    }
    fail(ERR_ACCESS);
}

// The host path a name is written to: an existing file of any case under its own name,
// a new one as given; and what is there now.
struct WriteTarget {
    std::string host;
    bool replacing = false;
    struct stat old{};
};

WriteTarget writeTargetOf(const GameFolder& folder, std::string_view dosName) {
    Target target = resolve(folder, splitDosName(dosName));
    if (target.name.empty()) fail(ERR_PATH_NOT_FOUND);
    std::string found = findEntry(folder, target.directory, target.name);
    WriteTarget w;
    w.host = joinHost(target.directory, found.empty() ? target.name : found);
    if (found.empty()) return w;
    // Within a hold one look serves the name's every lookup until this program replaces it.
    if (NameListings* kept = keptListings(folder)) {
        const NameListings::Look& look = lookAt(*kept, w.host);
        w.replacing = look.found;
        w.old = look.info;
    } else {
        w.replacing = ::stat(w.host.c_str(), &w.old) == 0;
    }
    if (w.replacing && S_ISDIR(w.old.st_mode)) fail(ERR_ACCESS);
    return w;
}

}  // namespace

bool isNullDevice(std::string_view dosName) {
    size_t separator = dosName.find_last_of("\\/");
    std::string_view last = separator == std::string_view::npos ? dosName : dosName.substr(separator + 1);
    std::string_view stem = last.substr(0, last.find('.'));
    return equalsIgnoringCase(stem, "nul");
}

GameFolder currentGameFolder() {
    std::vector<char> buffer(4096);
    while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE || buffer.size() > (1u << 20)) return GameFolder{"."};
        buffer.resize(buffer.size() * 2);
    }
    return GameFolder{buffer.data()};
}

std::string hostPathForRead(const GameFolder& folder, std::string_view dosName) {
    if (isNullDevice(dosName)) return NULL_DEVICE_HOST;
    return aboutFile(dosName, [&] {
        if (dosName.empty()) fail(ERR_FILE_NOT_FOUND);
        Target target = resolve(folder, splitDosName(dosName));
        if (target.name.empty()) return target.directory;
        std::string found = findEntry(folder, target.directory, target.name);
        if (found.empty()) fail(ERR_FILE_NOT_FOUND);
        return joinHost(target.directory, found);
    });
}

std::string hostPathForWrite(const GameFolder& folder, std::string_view dosName) {
    if (isNullDevice(dosName)) return NULL_DEVICE_HOST;
    return aboutFile(dosName, [&] { return writeTargetOf(folder, dosName).host; });
}

bool dosFileExists(const GameFolder& folder, std::string_view dosName) {
    if (isNullDevice(dosName)) return true;
    try {
        struct stat info{};
        return ::stat(hostPathForRead(folder, dosName).c_str(), &info) == 0 && S_ISREG(info.st_mode);
    } catch (const BasicError&) {
        return false;
    }
}

void makeDosDirectory(const GameFolder& folder, std::string_view dosName) {
    aboutFile(dosName, [&] {
        DosName split = splitDosName(dosName);
        split.endsInSeparator = false;  // "temp\" is the directory "temp"
        Target target = resolve(folder, split);
        if (target.name.empty()) return;  // the game folder or one reached by "..": there already
        std::string found = findEntry(folder, target.directory, target.name);
        if (!found.empty()) {
            if (!hostIsDirectory(joinHost(target.directory, found))) fail(ERR_ACCESS);
            return;
        }
        if (::mkdir(joinHost(target.directory, target.name).c_str(), 0777) != 0 && errno != EEXIST)
            fail(writeFailure(errno));
    });
}

void removeDosFile(const GameFolder& folder, std::string_view dosName) {
    if (isNullDevice(dosName)) return;
    const std::string host = hostPathForRead(folder, dosName);
    struct stat info{};
    if (::stat(host.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) fail(ERR_FILE_NOT_FOUND);
    if (::unlink(host.c_str()) != 0) fail(ERR_ACCESS);
    forgetListings(folder);
    if (folder.kept) forgetBytes(*folder.kept, host);
}

void writeDosFileAtomically(const GameFolder& folder, std::string_view dosName, std::string_view bytes) {
    if (isNullDevice(dosName)) return;
    aboutFile(dosName, [&] {
        const WriteTarget target = writeTargetOf(folder, dosName);
        const std::string& host = target.host;
        if (folder.kept) forgetBytes(*folder.kept, host);
        // A read-only file stays as it is, as DOS would refuse to open it for writing. No
        // write bit at all is the read-only mark even for the superuser, whom access() lets by.
        constexpr mode_t ANY_WRITE = S_IWUSR | S_IWGRP | S_IWOTH;
        if (target.replacing && ((target.old.st_mode & ANY_WRITE) == 0 || ::access(host.c_str(), W_OK) != 0))
            fail(ERR_ACCESS);

        preparePending(folder, host, bytes, target.replacing ? &target.old : nullptr);
        std::string pendingName = pendingNameFor(host);
        if (faultInjected(folder, EIO) || ::rename(pendingName.c_str(), host.c_str()) != 0) {
            const char* failure = errno == EIO ? ERR_DEVICE_IO : ERR_ACCESS;
            ::unlink(pendingName.c_str());
            fail(failure);
        }
        if (NameListings* kept = keptListings(folder)) kept->looks.erase(host);
        syncDirectory(folder, directoryOf(host));
    });
}

std::shared_ptr<const std::string> readDosFileShared(const GameFolder& folder, std::string_view dosName, size_t maxBytes) {
    if (isNullDevice(dosName)) return std::make_shared<const std::string>();
    return aboutFile(dosName, [&] {
        std::string host = hostPathForRead(folder, dosName);
        KeptFiles* kept = folder.kept.get();
        if (kept && hasKeptBytes(*kept, host)) {
            // This look stands for the open: it fails as the open would.
            struct stat now{};
            if (faultInjected(folder, EIO) || lookAtFile(folder, host, &now) != 0)
                fail(errno == EIO ? ERR_DEVICE_IO : ERR_FILE_NOT_FOUND);
            if (std::shared_ptr<const std::string> bytes = keptBytes(*kept, host, now)) {
                if (bytes->size() > maxBytes) fail(ERR_TOO_LARGE);
                return bytes;
            }
        }
        const double readStart = kept ? realSeconds() : 0;
        // Never waiting: a FIFO nobody writes opens at once, and is then refused.
        int fd = faultInjected(folder, EIO) ? -1 : ::open(host.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) fail(errno == EIO ? ERR_DEVICE_IO : ERR_FILE_NOT_FOUND);
        struct stat info{};
        // Only plain files: a directory or a device would never end.
        if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
            ::close(fd);
            fail(ERR_FILE_NOT_FOUND);
        }
        if (static_cast<unsigned long long>(info.st_size) > maxBytes) {
            ::close(fd);
            fail(ERR_TOO_LARGE);
        }
        // Room for one byte more than the file holds, so one read that comes back short
        // has met the end (a plain file gives less than asked only there); a file that
        // has grown since fills it and is read on.
        auto read = std::make_shared<std::string>(std::min(static_cast<size_t>(info.st_size), maxBytes) + 1, '\0');
        std::string& bytes = *read;
        size_t have = 0;
        for (;;) {
            ssize_t got = faultInjected(folder, EIO) ? -1 : ::read(fd, bytes.data() + have, bytes.size() - have);
            if (got < 0 && errno == EINTR) continue;
            // A file that cannot be read to its end is no file: never half of one.
            if (got < 0 || have + static_cast<size_t>(got) > maxBytes) {
                ::close(fd);
                fail(got < 0 ? ERR_DEVICE_IO : ERR_TOO_LARGE);
            }
            have += static_cast<size_t>(got);
            if (got == 0 || have < bytes.size()) break;
            bytes.resize(std::min(bytes.size() * 2, maxBytes + 1), '\0');
        }
        bytes.resize(have);
        std::shared_ptr<const std::string> whole = std::move(read);
        if (kept) offerBytes(*kept, host, fd, info, readStart, whole, inOpenLocalFolder(folder, host, info));
        ::close(fd);
        return whole;
    });
}

std::string readDosFile(const GameFolder& folder, std::string_view dosName, size_t maxBytes) {
    return *readDosFileShared(folder, dosName, maxBytes);
}

std::string hostProgramPath(const GameFolder& folder, std::string_view dosName) {
    auto runnable = [&](std::string_view name) -> std::string {
        try {
            std::string host = hostPathForRead(folder, name);
            struct stat info{};
            if (::stat(host.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(host.c_str(), X_OK) == 0)
                return host;
        } catch (const BasicError&) {
        }
        return {};
    };
    std::string host = runnable(dosName);
    if (!host.empty()) return host;
    // "QVintro.Exe" names the program file "QVintro", as a DOS program's own file would.
    if (dosName.size() > 4) {
        std::string_view extension = dosName.substr(dosName.size() - 4);
        if (equalsIgnoringCase(extension, ".exe") || equalsIgnoringCase(extension, ".com"))
            return runnable(dosName.substr(0, dosName.size() - 4));
    }
    return {};
}

KeptListings::KeptListings(const GameFolder& folder) : listings_(folder.listings) {
    if (listings_ && listings_->holds++ == 0) ++listings_->holdNumber;
}

// The looks are this hold's alone; of the listings only settled ones stay, and not too
// many of them, as each keeps its folder open.
KeptListings::~KeptListings() {
    constexpr size_t MAX_KEPT_FOLDERS = 64;
    if (!listings_ || --listings_->holds > 0) return;
    listings_->looks.clear();
    std::erase_if(listings_->folders, [](const auto& entry) { return !entry.second.settled; });
    if (listings_->folders.size() > MAX_KEPT_FOLDERS) listings_->folders.clear();
}

long long directoriesListed(const GameFolder& folder) {
    return folder.listings ? folder.listings->directoriesListed : 0;
}
