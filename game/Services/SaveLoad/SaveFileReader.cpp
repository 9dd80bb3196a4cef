#include "Services/SaveLoad/SaveFileReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace Services::SaveLoad {

namespace {

SaveFileContent Unreadable(std::string why) {
    return {SaveFileContent::State::Unreadable, {}, std::move(why)};
}

std::string KindOf(mode_t mode) {
    if (S_ISDIR(mode)) {
        return "it is a folder, not a file";
    }
    if (S_ISFIFO(mode)) {
        return "it is a pipe, not a file";
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return "it is a device, not a file";
    }
    if (S_ISSOCK(mode)) {
        return "it is a socket, not a file";
    }
    return "it is not a regular file";
}

class Descriptor {
public:
    explicit Descriptor(int fd) : _fd(fd) {}
    ~Descriptor() {
        if (_fd >= 0) {
            ::close(_fd);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return _fd; }

private:
    int _fd;
};

}  // namespace

SaveFileContent SaveFileReader::Read(const std::filesystem::path& path) {
    // Non-blocking, so that a pipe standing at the path cannot hold up the start; whether it is a
    // regular file is asked of the opened descriptor, so nothing can be swapped in between.
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.Get() < 0) {
        if (errno == ENOENT) {
            return {};
        }
        return Unreadable(std::string("it cannot be opened: ") + std::strerror(errno));
    }
    struct stat info {};
    if (::fstat(fd.Get(), &info) != 0) {
        return Unreadable(std::string("it cannot be examined: ") + std::strerror(errno));
    }
    if (!S_ISREG(info.st_mode)) {
        return Unreadable(KindOf(info.st_mode));
    }
    if (static_cast<std::size_t>(info.st_size) > MaxBytes) {
        return Unreadable("it is " + std::to_string(info.st_size) +
                          " bytes long, far more than any save (at most " + std::to_string(MaxBytes) + ")");
    }
    SaveFileContent content{SaveFileContent::State::Read, {}, {}};
    char buffer[8192];
    for (;;) {
        const ssize_t n = ::read(fd.Get(), buffer, sizeof(buffer));
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return Unreadable(std::string("it cannot be read: ") + std::strerror(errno));
        }
        if (n == 0) {
            return content;
        }
        content.Text.append(buffer, static_cast<std::size_t>(n));
        // The file may be growing while it is read; the limit holds all the same.
        if (content.Text.size() > MaxBytes) {
            return Unreadable("it is more than " + std::to_string(MaxBytes) + " bytes long");
        }
    }
}

}  // namespace Services::SaveLoad
