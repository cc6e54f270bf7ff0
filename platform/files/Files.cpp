#include "platform/files/Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <limits>
#include <unordered_map>

#include "platform/engine/Log.h"

namespace qel {

namespace fs = std::filesystem;

namespace {

// A local static is built on first use, so this also works when called from another static
// object's initialiser. The same holds for privateRootRef and memory.
std::string& assetRootRef() {
    static std::string root = "assets";
    return root;
}

std::string& privateRootRef() {
    static std::string root = "private";
    return root;
}

// Atomic, so a thread that is writing can read it while another one changes it.
std::atomic<bool> syncWritesFlag{true};

// The private storage when it is kept in memory: file contents by lexically normal path.
struct MemoryStorage {
    // While this is false, memoryKey returns nothing and each operation goes to disk.
    bool on = false;
    std::unordered_map<std::string, std::vector<std::uint8_t>> files;
};

MemoryStorage& memory() {
    static MemoryStorage m;
    return m;
}

// Takes the error code as an argument because calls such as close or unlink may overwrite errno
// before the message is built. A null error means the caller wants no text. ENOENT on private/a
// gives "cannot open private/a: " and the system's reason.
void setError(std::string* error, const std::string& what, const std::string& path, int err) {
    if (error) *error = what + " " + path + ": " + std::strerror(err);
}

// Lexically absolute and normalised, without touching the disk.
fs::path normalised(const std::string& p) {
    std::error_code ec;
    fs::path abs = fs::absolute(fs::path(p), ec);
    // If the working directory cannot be determined, the path stays relative and is still
    // normalised.
    if (ec) abs = fs::path(p);
    return abs.lexically_normal();
}

// The relative path from root starts with ".." exactly when path lies elsewhere: /a/b under /a
// gives "b", /x under /a gives "../x". Root itself gives "." and counts as inside. An empty result
// means the two cannot be related, for example one absolute and one relative.
bool isInside(const fs::path& path, const fs::path& root) {
    auto rel = path.lexically_relative(root);
    return !rel.empty() && *rel.begin() != "..";
}

// An absolute path that lexical normalisation leaves as it is.
bool isCleanAbsolute(std::string_view p) {
    if (p.empty() || p.front() != '/') return false;
    if (p.size() == 1) return true;
    // The endings need their own test because the searches below look for a slash on both sides. A
    // trailing slash is refused too: lexicallyInside expects the separator right after the root's
    // text.
    if (p.back() == '/' || p.ends_with("/.") || p.ends_with("/..")) return false;
    return p.find("//") == std::string_view::npos && p.find("/./") == std::string_view::npos &&
           p.find("/../") == std::string_view::npos;
}

// isInside(normalised(path), normalised(root)), by comparing the texts when both are clean already:
// every write asks it of the asset folder.
bool lexicallyInside(const std::string& path, const std::string& root) {
    if (isCleanAbsolute(path) && isCleanAbsolute(root)) {
        // The root "/" already ends in the separator, so the test below would look one character
        // too far.
        if (root.size() == 1) return true;
        // The character after the prefix must be a slash: with root /data/app, /data/app/x is
        // inside but /data/apple/x is not.
        return path.starts_with(root) && (path.size() == root.size() || path[root.size()] == '/');
    }
    return isInside(normalised(path), normalised(root));
}

// write may accept fewer bytes than asked, so the loop advances by what was taken until nothing is
// left. A signal that interrupts the call is retried. On false, errno still holds the reason, and
// callers must save it before their next system call.
bool writeAll(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

constexpr std::string_view kTemporaryMark = ".tmp.";

// For private/log in process 4321 the first name is private/log.tmp.4321.0. The process id
// separates processes and the counter separates writes within one, including writes from several
// threads. temporaryWriter parses this format, so the two must change together.
std::string temporaryName(const std::string& path) {
    static std::atomic<unsigned> counter{0};
    return path + std::string(kTemporaryMark) + std::to_string(::getpid()) + "." + std::to_string(counter++);
}

bool allDigits(std::string_view s) {
    return !s.empty() && s.size() <= 19 && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The writer's process id of a name made by temporaryName, or nothing for any other name.
std::optional<long long> temporaryWriter(std::string_view name) {
    // Parsed from the right, since the target's own name may contain dots or even the mark. For
    // "log.txt.tmp.4321.7" the last dot splits off "7", the last mark is at position 7, and "4321"
    // remains as the process id.
    const auto dot = name.rfind('.');
    if (dot == std::string_view::npos || !allDigits(name.substr(dot + 1))) return std::nullopt;
    const std::string_view rest = name.substr(0, dot);
    const auto mark = rest.rfind(kTemporaryMark);
    // A mark at position 0 leaves no target name in front of it, so writeBytes did not make this
    // name.
    if (mark == std::string_view::npos || mark == 0) return std::nullopt;
    const std::string_view pid = rest.substr(mark + kTemporaryMark.size());
    if (!allDigits(pid)) return std::nullopt;
    return std::stoll(std::string(pid));
}

bool processRuns(long long pid) {
    // kill gives zero and negative ids a meaning of their own, as process groups, and a larger
    // number would change in the cast. Signal 0 below delivers nothing and just tests that the
    // process exists.
    if (pid <= 0 || pid > std::numeric_limits<pid_t>::max()) return false;
    // EPERM: it runs, under another user.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

// Makes a rename durable, since the new directory entry belongs to the folder and not to the file.
// This is best effort: the file is already in place, so a failure here is not reported.
void syncFolder(const fs::path& folder) {
    if (!syncWritesFlag) return;
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// The key of path in the in-memory storage, or nothing when that is off or path lies outside the
// private root (lexically, as the callers join their paths).
std::optional<std::string> memoryKey(const std::string& path) {
    if (!memory().on) return std::nullopt;
    // The callers' own joins (root + "/" + a checked name) are normal already: no path parsing for them.
    const std::string& root = privateRootRef();
    // With root "private", "private/a/b.txt" passes and is returned unchanged. A path ending in a
    // dot takes the slower route, because it may end in "/." or "/..".
    if (!root.empty() && root.back() != '/' && path.size() > root.size() + 1 && path.starts_with(root) &&
        path[root.size()] == '/' && path.back() != '/' && path.back() != '.' && path.find("//") == std::string::npos &&
        path.find("/./") == std::string::npos && path.find("/../") == std::string::npos)
        return path;
    // Normalising gives different spellings of one file the same key: private/x/../a becomes
    // private/a.
    fs::path p = fs::path(path).lexically_normal();
    if (!isInside(p, fs::path(privateRootRef()).lexically_normal())) return std::nullopt;
    return p.string();
}

// A link planted in private storage could lead reads and writes out of it: paths there are opened
// without following one, and a link found is said and treated as a missing file.
bool inPrivateStorage(const std::string& path) {
    return !privateRootRef().empty() && lexicallyInside(path, privateRootRef());
}

int noFollowIn(const std::string& path) { return inPrivateStorage(path) ? O_NOFOLLOW : 0; }

void warnLink(const std::string& path) {
    Log::warning("private storage: " + path + " is a symbolic link; not followed");
}

}  // namespace

void Files::setPrivateInMemory(bool on) {
    memory().on = on;
    // Cleared when switching off as well, so contents held in memory are dropped and not written
    // to disk.
    memory().files.clear();
}

void Files::setAssetRoot(std::string root) { assetRootRef() = std::move(root); }
void Files::setPrivateRoot(std::string root) { privateRootRef() = std::move(root); }
// Returns a reference to the stored string, so a caller that holds on to it sees later changes of
// the root.
const std::string& Files::assetRoot() { return assetRootRef(); }
const std::string& Files::privateRoot() { return privateRootRef(); }
void Files::setSyncWrites(bool sync) { syncWritesFlag = sync; }
bool Files::syncWrites() { return syncWritesFlag; }

std::optional<std::string> Files::checkedJoin(std::string_view root, std::string_view name) {
    // A NUL is refused because the system calls take C strings, which would end there and name a
    // different file from the one checked.
    if (name.empty() || name.front() == '/' || name.find('\0') != std::string_view::npos) return std::nullopt;
    std::size_t start = 0;
    // Whole segments are compared, so "a/../b" is refused while "..a" and "a..b" pass. The bound
    // is inclusive so that the segment after a final slash is looked at too, and it ends the loop.
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        if (name.substr(start, end - start) == "..") return std::nullopt;
        start = end + 1;
    }
    std::string out(root);
    if (!out.empty() && out.back() != '/') out += '/';
    out += name;
    return out;
}

std::optional<std::string> Files::assetPath(std::string_view name) { return checkedJoin(assetRoot(), name); }
std::optional<std::string> Files::privatePath(std::string_view name) { return checkedJoin(privateRoot(), name); }

bool Files::exists(const std::string& path) {
    if (const auto key = memoryKey(path)) return memory().files.contains(*key);
    struct stat st{};
    if (inPrivateStorage(path)) {
        if (::lstat(path.c_str(), &st) != 0) return false;
        if (S_ISLNK(st.st_mode)) warnLink(path);
        return S_ISREG(st.st_mode);
    }
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

namespace {

void setTooLarge(std::string* error, const std::string& path, std::size_t maxBytes) {
    if (error) *error = "larger than " + std::to_string(maxBytes) + " bytes: " + path;
}

}  // namespace

namespace {

// The whole file as `Bytes` (a byte vector or a string), read by the rules of Files::readBytes.
template <class Bytes>
std::optional<Bytes> readWhole(const std::string& path, std::string* error, std::size_t maxBytes) {
    if (const auto key = memoryKey(path)) {
        const auto it = memory().files.find(*key);
        if (it != memory().files.end()) {
            if (it->second.size() <= maxBytes) return Bytes(it->second.begin(), it->second.end());
            setTooLarge(error, path, maxBytes);
            return std::nullopt;
        }
        setError(error, "cannot open", path, ENOENT);
        return std::nullopt;
    }
    // O_NONBLOCK so that a FIFO planted in place of a file cannot hang the open.
    const int noFollow = noFollowIn(path);
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | noFollow);
    if (fd < 0) {
        const int err = errno;
        if (err == ELOOP && noFollow) warnLink(path);
        setError(error, "cannot open", path, err);
        return std::nullopt;
    }
    struct stat st{};
    bool statted = ::fstat(fd, &st) == 0;
    if (!statted || !S_ISREG(st.st_mode)) {
        int err = errno;
        ::close(fd);
        if (statted) {
            if (error) *error = "not a regular file: " + path;
        } else {
            setError(error, "cannot read", path, err);
        }
        return std::nullopt;
    }
    const auto measured = static_cast<std::uintmax_t>(st.st_size);
    if (measured > maxBytes) {
        ::close(fd);
        setTooLarge(error, path, maxBytes);
        return std::nullopt;
    }
    // Read straight into the result. A file that filled its measured size is taken as read (a file
    // replaced by rename keeps its size); one that reports no size (a kernel file) is read to its end.
    Bytes out;
    out.resize(static_cast<std::size_t>(measured));
    std::size_t got = 0;
    for (;;) {
        if (got == out.size()) {
            if (measured > 0 && got == measured) break;
            out.resize(got + 65536);
        }
        ssize_t n = ::read(fd, out.data() + got, out.size() - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            int err = errno;
            ::close(fd);
            setError(error, "cannot read", path, err);
            return std::nullopt;
        }
        if (n == 0) break;
        // The file grew after it was measured.
        if (got + static_cast<std::size_t>(n) > maxBytes) {
            ::close(fd);
            setTooLarge(error, path, maxBytes);
            return std::nullopt;
        }
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    out.resize(got);
    return out;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> Files::readBytes(const std::string& path, std::string* error,
                                                          std::size_t maxBytes) {
    return readWhole<std::vector<std::uint8_t>>(path, error, maxBytes);
}

std::optional<std::string> Files::readText(const std::string& path, std::string* error, std::size_t maxBytes) {
    return readWhole<std::string>(path, error, maxBytes);
}

// "a\r\nb\n" gives "a", "b" and "". The loop adds an entry before it tests for the end, so even
// empty text yields one.
std::vector<std::string> Files::splitLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = text.find('\n', start);
        std::string_view line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.emplace_back(line);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return lines;
}

std::optional<std::vector<std::string>> Files::readLines(const std::string& path, std::string* error,
                                                         std::size_t maxBytes) {
    auto text = readText(path, error, maxBytes);
    if (!text) return std::nullopt;
    return splitLines(*text);
}

bool Files::writeBytes(const std::string& path, std::span<const std::uint8_t> bytes, std::string* error) {
    fs::path target(path);
    if (path.empty() || target.filename().empty()) {
        if (error) *error = "not a file name: \"" + path + "\"";
        return false;
    }
    if (!assetRoot().empty() && lexicallyInside(path, assetRoot())) {
        if (error) *error = "the asset folder is read-only: " + path;
        return false;
    }
    if (const auto key = memoryKey(path)) {
        memory().files[*key].assign(bytes.begin(), bytes.end());
        return true;
    }
    fs::path folder = target.parent_path();
    if (!folder.empty()) {
        std::error_code ec;
        fs::create_directories(folder, ec);
        if (ec) {
            setError(error, "cannot create folder", folder.string(), ec.value());
            return false;
        }
    }

    const std::string temp = temporaryName(path);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        setError(error, "cannot write", path, errno);
        return false;
    }
    bool ok = writeAll(fd, bytes.data(), bytes.size()) && (!syncWritesFlag || ::fsync(fd) == 0);
    int err = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        setError(error, "cannot write", path, err);
        return false;
    }
    syncFolder(folder);
    return true;
}

bool Files::writeText(const std::string& path, std::string_view text, std::string* error) {
    return writeBytes(path, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}, error);
}

bool Files::writeLines(const std::string& path, const std::vector<std::string>& lines, std::string* error) {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The separator goes before each line but the first, so {"a", "b"} becomes "a\nb".
        if (i) text += '\n';
        text += lines[i];
    }
    return writeText(path, text, error);
}

bool Files::append(const std::string& path, std::string_view text, std::string* error, std::size_t rotateAt) {
    const auto past = [&](std::size_t size) { return size > 0 && text.size() > rotateAt - std::min(rotateAt, size); };
    if (const auto key = memoryKey(path)) {
        auto& files = memory().files;
        if (const auto it = files.find(*key); it != files.end() && past(it->second.size())) {
            files[*key + ".1"] = std::move(it->second);
            files.erase(*key);
        }
        auto& file = files[*key];
        file.insert(file.end(), text.begin(), text.end());
        return true;
    }
    const int noFollow = noFollowIn(path);
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | noFollow, 0644);
    if (fd < 0 && errno == ENOENT) {
        // The folder is made only when it is missing: an append to a log whose folder is there (every
        // one after the first) costs no look-up of the folder.
        const fs::path folder = fs::path(path).parent_path();
        std::error_code ec;
        if (!folder.empty() && fs::create_directories(folder, ec))
            fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | noFollow, 0644);
        else
            errno = ENOENT;
    }
    if (fd < 0 && errno == ELOOP && noFollow) {
        // Taken for a missing file: the link goes and a file of our own starts in its place.
        warnLink(path);
        ::unlink(path.c_str());
        fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC | noFollow, 0644);
    }
    struct stat st{};
    if (fd >= 0 && rotateAt != kAnySize && ::fstat(fd, &st) == 0 && past(static_cast<std::size_t>(st.st_size))) {
        ::close(fd);
        // Renamed, not copied: a reader of the old name sees the whole file or its successor.
        const std::string older = path + ".1";
        fd = ::rename(path.c_str(), older.c_str()) == 0
                 ? ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | noFollow, 0644)
                 : -1;
    }
    if (fd < 0) {
        setError(error, "cannot append to", path, errno);
        return false;
    }
    const bool ok = writeAll(fd, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    const int err = errno;
    ::close(fd);
    if (!ok) setError(error, "cannot append to", path, err);
    return ok;
}

bool Files::remove(const std::string& path) {
    if (const auto key = memoryKey(path)) {
        memory().files.erase(*key);
        return true;
    }
    return ::unlink(path.c_str()) == 0 || errno == ENOENT;
}

std::size_t Files::sweepTemporaries(const std::string& folder) {
    // A folder of the in-memory storage holds no half-written files.
    if (memory().on && memoryKey((fs::path(folder) / "any").string())) return 0;
    // The kernel's listing read straight into a buffer on the stack: every start-up sweeps, and a
    // folder without leftovers then costs an open, the listing and a close, nothing allocated.
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return 0;
    std::size_t removed = 0;
    alignas(dirent64) char listing[8192];
    for (ssize_t n; (n = ::getdents64(fd, reinterpret_cast<dirent64*>(listing), sizeof listing)) > 0;) {
        for (ssize_t at = 0; at < n;) {
            const auto* entry = reinterpret_cast<const dirent64*>(listing + at);
            at += entry->d_reclen;
            const auto writer = temporaryWriter(entry->d_name);
            if (!writer || (*writer != ::getpid() && processRuns(*writer))) continue;
            bool regular = entry->d_type == DT_REG;
            if (entry->d_type == DT_UNKNOWN) {
                struct stat st{};
                regular = ::fstatat(fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode);
            }
            if (!regular) continue;  // never one of ours
            if (::unlinkat(fd, entry->d_name, 0) == 0) ++removed;
        }
    }
    ::close(fd);
    return removed;
}

}  // namespace qel
