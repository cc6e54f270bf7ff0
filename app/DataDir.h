#pragma once
// The folder of a run's stored settings and private storage: the one given on the command line, else a
// default the host names (the window's user data folder), else a fresh temporary folder removed at the
// end of the run (headless).

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace app {

class DataDir {
public:
    // Throws std::runtime_error when the folder cannot be created.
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

    std::string path_;
    bool temporary_ = false;
    bool memorySettings_ = false;
    bool memoryFiles_ = false;
};

}  // namespace app
