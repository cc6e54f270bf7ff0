#pragma once
// The folder of a run's stored settings and private storage: the one given on the command line, else a
// default the host names (the window's user data folder), else a fresh temporary folder removed at the
// end of the run (headless). A kept folder belongs to one process at a time: it is locked (a record lock
// on kLockFile in it, which the system lets go when the process ends, however it ends) for as long as
// this object lives.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace app {

class DataDir {
public:
    static constexpr const char* kLockFile = "qel-game.lock";

    // Throws std::runtime_error when the folder cannot be created, or when another process holds it
    // ("data folder DIR is in use by process N"). A folder in which no lock file can be made (read-only:
    // nothing can be written there anyway) or whose file system keeps no locks is used unlocked.
    DataDir(const std::string& given, std::optional<std::filesystem::path> fallback);
    // A fresh temporary folder under `parent`, removed at the end.
    static std::unique_ptr<DataDir> temporaryIn(const std::filesystem::path& parent);
    ~DataDir();
    DataDir(const DataDir&) = delete;
    DataDir& operator=(const DataDir&) = delete;

    const std::string& path() const { return path_; }
    // Keep the stored settings in memory instead of a database in the folder: for many short runs in
    // one process (the ad-operations simulator), where nothing outlives the run anyway.
    void keepSettingsInMemory() { memorySettings_ = true; }
    // The same for the files of the private storage (caches, analytics log): the folder stays empty.
    void keepFilesInMemory() { memoryFiles_ = true; }
    // Points the private storage and the settings database of the run at this folder.
    void install() const;

    // $XDG_DATA_HOME/<program>, else ~/.local/share/<program>, else a folder under the temporary directory
    // (<program>: the hosted game's, qel-game for the target shooter).
    static std::filesystem::path userDataFolder();

private:
    DataDir() = default;

    void lock();

    std::string path_;
    int lock_ = -1;
    bool temporary_ = false;
    bool memorySettings_ = false;
    bool memoryFiles_ = false;
};

}  // namespace app
