#pragma once
// The app's two folders and the file operations the system uses on them: the read-only asset folder
// (the game variant's streaming assets) and the private storage folder (caches, analytics log,
// settings database).
//
// Roots are set by the host; until then they are "assets" and "private" relative to the working
// directory. Operations take full paths, as the callers build them from a root.
//
// Names that come from outside input (package names taken from configuration URLs, names read back
// from cache files, scenario fields) must be joined with checkedJoin / assetPath / privatePath, which
// refuse an empty name, an absolute name, a ".." segment and a NUL byte, so they cannot leave their root.
//
// Private storage follows no symbolic link in a file's place (a planted one could lead reads and writes
// out of the folder): exists and the reads take a link for a missing file, an append replaces it with a
// file of its own, and a write replaces it by its rename; each link found is said with a warning.
//
// Writes are atomic: the bytes go to a temporary file in the target's folder, which is fsync'ed and
// renamed over the target, then the folder is fsync'ed. A reader sees the old file or the new one,
// never half of one, and a failed write leaves the old file as it was. The temporary file is named
// target + ".tmp." + the writer's process id + "." + a counter; a kill mid-write leaves it behind, and
// sweepTemporaries removes such leftovers at start-up. A host whose private folder is thrown away at
// the end of the run turns the syncs off (setSyncWrites): still atomic, not durable, which no one could
// observe anyway. A process that runs many such short runs (the ad-operations simulator) may keep the
// private storage in memory instead (setPrivateInMemory): the same operations, answers and error texts
// for every path inside the private root, and no system call. Writes into the asset folder
// are refused. Lines: split on "\n" with one trailing "\r" dropped per line, so a final line break
// yields an empty last entry and an empty file yields one empty entry; writeLines joins with "\n" and
// adds no final line break, so readLines gives back the non-empty list writeLines wrote.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qel {

class Files {
public:
    static void setAssetRoot(std::string root);
    static void setPrivateRoot(std::string root);
    static const std::string& assetRoot();
    static const std::string& privateRoot();
    // Whether writes (and the settings database) wait for the disk; on by default.
    static void setSyncWrites(bool sync);
    static bool syncWrites();
    // Whether the files inside the private root live in this process's memory instead of on disk; each
    // call starts from an empty storage. Off by default. Main thread only.
    static void setPrivateInMemory(bool on);

    // root + "/" + name, or nothing when name could escape root.
    static std::optional<std::string> checkedJoin(std::string_view root, std::string_view name);
    static std::optional<std::string> assetPath(std::string_view name);
    static std::optional<std::string> privatePath(std::string_view name);

    // True for an existing regular file (a folder is not a file).
    static bool exists(const std::string& path);

    // Nothing when the file cannot be read, or holds more than maxBytes (refused before anything is
    // read: a cache file is read whole); *error then says why. A file is read up to the size it had when
    // it was opened (one that reports no size, as the kernel's own files do, to its end).
    static constexpr std::size_t kAnySize = static_cast<std::size_t>(-1);
    static std::optional<std::vector<std::uint8_t>> readBytes(const std::string& path, std::string* error = nullptr,
                                                              std::size_t maxBytes = kAnySize);
    static std::optional<std::string> readText(const std::string& path, std::string* error = nullptr,
                                               std::size_t maxBytes = kAnySize);
    static std::optional<std::vector<std::string>> readLines(const std::string& path, std::string* error = nullptr,
                                                             std::size_t maxBytes = kAnySize);
    static std::vector<std::string> splitLines(std::string_view text);

    // False when the file was not replaced; *error then says why. Missing folders are created.
    static bool writeBytes(const std::string& path, std::span<const std::uint8_t> bytes, std::string* error = nullptr);
    static bool writeText(const std::string& path, std::string_view text, std::string* error = nullptr);
    static bool writeLines(const std::string& path, const std::vector<std::string>& lines, std::string* error = nullptr);
    // Appends text to the end of the file (created when missing, its folder too), not atomically: for a
    // log whose lines are only ever added. False when it could not be written in full; *error then says
    // "cannot append to PATH: reason". A file that text would take past rotateAt bytes is first renamed
    // to PATH.1 (replacing the one there) and a new one started: the log keeps at most rotateAt bytes
    // (or one text, when that alone is larger) and one older file.
    static bool append(const std::string& path, std::string_view text, std::string* error = nullptr,
                       std::size_t rotateAt = kAnySize);
    // Removes the file; true when it is gone afterwards (also when it was not there).
    static bool remove(const std::string& path);

    // Removes the temporary files of interrupted writes from folder (not from its subfolders): regular
    // files of the naming above whose writer is this process or no longer runs. Meant for start-up,
    // before this process writes anything. Returns how many were removed.
    static std::size_t sweepTemporaries(const std::string& folder);
};

}  // namespace qel
