#pragma once
// The folder of a run's stored settings and private storage: the one given on the command line, else a
// default the host names (the window's user data folder), else a fresh temporary folder removed at the
// end of the run (headless).

#include <filesystem>
#include <optional>
#include <string>

namespace app {

class DataDir {
public:
    // Throws std::runtime_error when the folder cannot be created.
    DataDir(const std::string& given, std::optional<std::filesystem::path> fallback);
    ~DataDir();
    DataDir(const DataDir&) = delete;
    DataDir& operator=(const DataDir&) = delete;

    const std::string& path() const { return path_; }
    // Points the private storage and the settings database of the run at this folder.
    void install() const;

    // $XDG_DATA_HOME/qel-game, else ~/.local/share/qel-game, else a folder under the temporary directory.
    static std::filesystem::path userDataFolder();

private:
    std::string path_;
    bool temporary_ = false;
};

}  // namespace app
