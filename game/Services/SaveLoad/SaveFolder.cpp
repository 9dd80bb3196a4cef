#include "Services/SaveLoad/SaveFolder.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace Services::SaveLoad {

namespace {

// The most kept copies of one file; past that the folder is full of broken saves and one more is
// not worth keeping the game from saving.
constexpr int MaxKeptCopies = 1000;

std::filesystem::path KeptName(const std::filesystem::path& file, int n) {
    std::filesystem::path kept = file;
    kept += n == 1 ? ".corrupt" : ".corrupt." + std::to_string(n);
    return kept;
}

// Renames without replacing what is at the target. RENAME_NOREPLACE is refused by a few file
// systems; there a look first is as good, since this run is the folder's only writer.
bool RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to, int& error) {
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return true;
    }
    error = errno;
#else
    error = ENOSYS;  // the browser's file system has no renameat2
#endif
    if (error != EINVAL && error != ENOSYS) {
        return false;
    }
    struct stat existing {};
    if (::lstat(to.c_str(), &existing) == 0) {
        error = EEXIST;
        return false;
    }
    if (::rename(from.c_str(), to.c_str()) == 0) {
        return true;
    }
    error = errno;
    return false;
}

}  // namespace

SaveFolder::SaveFolder(std::filesystem::path path) : _path(std::move(path)) {
    Open();
}

SaveFolder::~SaveFolder() {
    if (_fd >= 0) {
        ::close(_fd);  // also lets go of the lock
    }
}

void SaveFolder::Open() {
    std::error_code ec;
    if (!std::filesystem::is_directory(_path, ec)) {
        std::filesystem::create_directories(_path, ec);
        if (ec) {
            _whyNot = "it cannot be created (" + ec.message() + ")";
            return;
        }
        if (!std::filesystem::is_directory(_path, ec)) {
            _whyNot = "it is not a folder";
            return;
        }
    }
    _fd = ::open(_path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (_fd < 0) {
        _whyNot = std::string("it cannot be opened (") + std::strerror(errno) + ")";
        return;
    }
    if (::flock(_fd, LOCK_EX | LOCK_NB) != 0) {
        _whyNot = errno == EWOULDBLOCK ? "another copy of the game is using it"
                                       : std::string("it cannot be locked (") + std::strerror(errno) + ")";
        return;
    }
    if (::access(_path.c_str(), W_OK | X_OK) != 0) {
        _whyNot = std::string("it cannot be written (") + std::strerror(errno) + ")";
    }
}

std::optional<std::filesystem::path> SaveFolder::KeepAside(const std::filesystem::path& file,
                                                           std::string& whyNot) const {
    if (!IsWritable()) {
        whyNot = _whyNot;
        return std::nullopt;
    }
    return MoveAside(file, whyNot);
}

std::optional<std::filesystem::path> SaveFolder::MoveAside(const std::filesystem::path& file,
                                                           std::string& whyNot) {
    for (int n = 1; n <= MaxKeptCopies; ++n) {
        const std::filesystem::path kept = KeptName(file, n);
        int error = 0;
        if (RenameNoReplace(file, kept, error)) {
            return kept;
        }
        if (error != EEXIST && error != ENOTEMPTY) {
            whyNot = std::strerror(error);
            return std::nullopt;
        }
    }
    whyNot = "there are " + std::to_string(MaxKeptCopies) + " kept copies already";
    return std::nullopt;
}

}  // namespace Services::SaveLoad
