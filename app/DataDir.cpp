/*
 * Chooses and creates the run's folder, locks it if it is to be kept, and points file storage and
 * settings at it on request. A temporary folder takes no lock, since its name is new and unique,
 * and is deleted with the object. The memory switches are read only in install, so they must be
 * set before it.
 */
#include "app/DataDir.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <stdexcept>
#include <system_error>

#include "app/HostedGame.h"
#include "platform/files/Files.h"
#include "platform/settings/Settings.h"

namespace app {

DataDir::DataDir(const std::string& given, std::optional<std::filesystem::path> fallback) {
    if (given.empty() && !fallback) {
        std::string pattern = (std::filesystem::temp_directory_path() / "qel-run-XXXXXX").string();
        // mkdtemp replaces the X's in place, so pattern holds the real name afterwards.
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary data folder");
        path_ = pattern;
        temporary_ = true;
        return;
    }
    path_ = given.empty() ? fallback->string() : given;
    std::error_code ec;
    std::filesystem::create_directories(path_, ec);
    if (ec) throw std::runtime_error("cannot create the data folder " + path_ + ": " + ec.message());
    lock();
}

void DataDir::lock() {
    const std::string file = (std::filesystem::path(path_) / kLockFile).string();
    lock_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (lock_ < 0) return;
    // Zeroed start and length cover the whole file however long it grows, so even an empty file
    // can be locked.
    struct flock whole{};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    // F_SETLK fails at once instead of waiting. The lock belongs to the process, and closing any
    // descriptor of this file in the process drops it.
    if (::fcntl(lock_, F_SETLK, &whole) == 0) {
        // For a person looking; the lock itself is what counts, so a failed write changes nothing.
        const std::string pid = std::to_string(::getpid()) + "\n";
        // Truncated first, or "99" written over "12345" would leave old digits behind it.
        [[maybe_unused]] const bool told =
            ::ftruncate(lock_, 0) == 0 && ::pwrite(lock_, pid.data(), pid.size(), 0) == static_cast<ssize_t>(pid.size());
        return;
    }
    if (errno != EACCES && errno != EAGAIN) {
        // The file system keeps no locks (ENOLCK and the like): the folder is used as it is.
        ::close(lock_);
        lock_ = -1;
        return;
    }
    struct flock holder{};
    holder.l_type = F_WRLCK;
    holder.l_whence = SEEK_SET;
    // F_GETLK overwrites holder with the blocking lock, or with F_UNLCK if that was released
    // meanwhile; then no process can be named.
    const bool known = ::fcntl(lock_, F_GETLK, &holder) == 0 && holder.l_type != F_UNLCK;
    ::close(lock_);
    lock_ = -1;
    // Thrown out of the constructor, so the destructor will not run; the descriptor had to be
    // closed above.
    throw std::runtime_error("data folder " + path_ + " is in use by " +
                             (known ? "process " + std::to_string(holder.l_pid) : std::string("another process")));
}

std::unique_ptr<DataDir> DataDir::temporaryIn(const std::filesystem::path& parent) {
    std::unique_ptr<DataDir> d(new DataDir());
    std::string pattern = (parent / "qel-run-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary data folder in " + parent.string());
    d->path_ = pattern;
    d->temporary_ = true;
    return d;
}

DataDir::~DataDir() {
    if (lock_ >= 0) ::close(lock_);
    if (!temporary_) return;
    // The error code keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

void DataDir::install() const {
    qel::Files::setPrivateRoot(path_);
    qel::Files::setPrivateInMemory(memoryFiles_);
    // What is removed at the end of the run need not survive a crash: no waiting for the disk.
    qel::Files::setSyncWrites(!temporary_);
    if (memorySettings_)
        qel::Settings::setStore(nullptr);
    else
        qel::Settings::openDatabase((std::filesystem::path(path_) / "settings.db").string());
}

std::filesystem::path DataDir::userDataFolder() {
    const std::string& name = HostedGame::get().program;
    // A variable set but empty counts as unset.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / name;
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / name;
    return std::filesystem::temp_directory_path() / name;
}

}  // namespace app
