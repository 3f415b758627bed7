/*
 * Loads a file through one descriptor: open it, check its type and size, then read to the end. The
 * checks use the open descriptor rather than the path, so they concern the same file that is read.
 * Each failure return leaves text empty and puts the reason in error.
 */
#include "platform/core/file_text.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/core/log.hpp"

namespace jd {

FileRead ReadFileText(const std::string& path, size_t maxBytes, std::string& text, std::string& error) {
    text.clear();
    error.clear();
    // Non-blocking, so opening a FIFO without a writer returns at once; it is refused below.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        int e = errno;
        error = std::strerror(e);
        // A path that runs through something other than a directory counts as Missing too.
        return e == ENOENT || e == ENOTDIR ? FileRead::Missing : FileRead::Failed;
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st{};
    if (::fstat(fd, &st) != 0) {
        error = std::strerror(errno);
        return FileRead::Failed;
    }
    if (!S_ISREG(st.st_mode)) {
        error = "not a regular file";
        return FileRead::NotRegular;
    }
    if (size_t(st.st_size) > maxBytes) {
        error = Str("larger than ", maxBytes, " bytes");
        return FileRead::TooLarge;
    }
    text.resize(size_t(st.st_size));
    size_t got = 0;
    // The file may grow while it is read: stop at the limit all the same.
    while (true) {
        if (got == text.size()) {
            if (text.size() > maxBytes) break;
            // One byte past the limit is enough to tell a full file from one that is too long.
            // With maxBytes 10 and a 10-byte file the buffer grows to min(11, 4116) = 11; a read
            // of 0 then means Ok, a further byte means TooLarge.
            text.resize(std::min(maxBytes + 1, text.size() * 2 + 4096));
        }
        ssize_t n = ::read(fd, text.data() + got, text.size() - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = std::strerror(errno);
            text.clear();
            return FileRead::Failed;
        }
        if (n == 0) break;
        got += size_t(n);
    }
    text.resize(got);
    if (got > maxBytes) {
        text.clear();
        error = Str("larger than ", maxBytes, " bytes");
        return FileRead::TooLarge;
    }
    return FileRead::Ok;
}

}  // namespace jd
