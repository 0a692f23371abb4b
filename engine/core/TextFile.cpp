#include "engine/core/TextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <fmt/format.h>

namespace engine {

std::optional<std::string> ReadFileText(const std::filesystem::path& file, size_t maxBytes, std::string& problem) {
    // Without O_NONBLOCK, opening a FIFO waits for a writer. The type is checked on the open descriptor, so
    // the file cannot be swapped between the check and the read.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        problem = errno == ENOENT || errno == ENOTDIR ? "no such file"
                                                      : fmt::format("cannot read the file: {}", std::strerror(errno));
        return std::nullopt;
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        problem = fmt::format("cannot read the file: {}", std::strerror(errno));
        return std::nullopt;
    }
    if (!S_ISREG(st.st_mode)) {
        problem = S_ISDIR(st.st_mode) ? "not a regular file (a folder)" : "not a regular file";
        return std::nullopt;
    }
    auto tooLarge = [&](uint64_t size) {
        problem = fmt::format("{} bytes, over the limit of {} bytes for this kind of file", size, maxBytes);
        return std::nullopt;
    };
    if (static_cast<uint64_t>(st.st_size) > maxBytes) return tooLarge(static_cast<uint64_t>(st.st_size));
    std::string text;
    text.reserve(static_cast<size_t>(st.st_size));
    // The size is only a hint: a file may grow while it is read, and some report none at all.
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            problem = fmt::format("cannot read the file: {}", std::strerror(errno));
            return std::nullopt;
        }
        if (n == 0) break;
        text.append(buffer, static_cast<size_t>(n));
        if (text.size() > maxBytes) return tooLarge(text.size());
    }
    return text;
}

}  // namespace engine
