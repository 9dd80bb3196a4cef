#include "Services/SaveLoad/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>

namespace Services::SaveLoad {

std::filesystem::path AtomicFile::TemporaryPathFor(const std::filesystem::path& path) {
    std::filesystem::path tmp = path;
    tmp += ".tmp";
    return tmp;
}

void AtomicFile::WriteTemporary(const std::filesystem::path& path, std::string_view text) {
    const std::filesystem::path tmp = TemporaryPathFor(path);
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        throw std::runtime_error("cannot write " + tmp.string() + ": " + std::strerror(errno));
    }
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            const std::string why = std::strerror(errno);
            ::close(fd);
            throw std::runtime_error("cannot write " + tmp.string() + ": " + why);
        }
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0) {
        const std::string why = std::strerror(errno);
        ::close(fd);
        throw std::runtime_error("cannot flush " + tmp.string() + ": " + why);
    }
    ::close(fd);
}

void AtomicFile::Write(const std::filesystem::path& path, std::string_view text) {
    WriteTemporary(path, text);
    std::filesystem::rename(TemporaryPathFor(path), path);
    // Flush the directory too, so the rename itself survives a power cut.
    const int dir =
        ::open(path.parent_path().empty() ? "." : path.parent_path().c_str(), O_RDONLY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

}  // namespace Services::SaveLoad
