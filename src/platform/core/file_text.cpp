/*
 * Reads a size-limited regular file into a string, turns arbitrary bytes into one printable word
 * and back, and hashes the regular files below a folder. Reading opens the path once, then checks
 * and reads through that same descriptor, so a path replaced in between cannot slip past the
 * checks. WriteWord and ReadWord are a pair: a change to the escaping in one needs the matching
 * change in the other. The functions share no state.
 */
#include "platform/core/file_text.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/core/log.hpp"

namespace jd {

FileRead ReadFileText(const std::string& path, size_t maxBytes, std::string& text, std::string& error) {
    text.clear();
    error.clear();
    // Non-blocking, so opening a FIFO without a writer returns at once; it is refused below.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // Saved first, because building the error string may change errno.
        int e = errno;
        error = std::strerror(e);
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
        // This also runs before the first read of an empty file, where a read into zero bytes
        // would return 0 and pass for the end. The buffer may reach maxBytes + 1, and filling that
        // extra byte proves the file too large. With a limit of 100, a 10-byte file grows its
        // buffer from 10 to min(101, 4116) = 101.
        if (got == text.size()) {
            if (text.size() > maxBytes) break;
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

std::string WriteWord(std::string_view text) {
    if (text.empty()) return "-";
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        // The unsigned value keeps bytes from 0x80 up positive, so that c >> 4 is a valid index. A
        // space is 0x20, giving digits 2 and 0: "a b" becomes "a%20b".
        if (c <= ' ' || c >= 0x7f || c == '%') {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += ch;
        }
    }
    // A bare "-" already means the empty text, so the text "-" itself has to be escaped.
    return out == "-" ? "%2D" : out;
}

bool ReadWord(std::string_view word, std::string& text) {
    text.clear();
    if (word == "-") return true;
    if (word.empty()) return false;
    auto hex = [](char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    for (size_t i = 0; i < word.size(); ++i) {
        const auto c = static_cast<unsigned char>(word[i]);
        if (c <= ' ' || c >= 0x7f) return false;
        if (c != '%') {
            text += char(c);
            continue;
        }
        // Both digits must be there: in "%2" i + 2 equals the size 2, so the word is refused.
        if (i + 2 >= word.size()) return false;
        const int hi = hex(word[i + 1]), lo = hex(word[i + 2]);
        if (hi < 0 || lo < 0) return false;
        text += char(hi * 16 + lo);
        i += 2;
    }
    return true;
}

std::vector<FileHash> HashFiles(const std::string& root) {
    namespace fs = std::filesystem;
    std::vector<FileHash> out;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        FileHash f{it->path().lexically_relative(root).generic_string(), 0};
        std::ifstream in(it->path(), std::ios::binary);
        if (in) {
            // An empty file keeps this starting value, which sets it apart from the 0 of an
            // unreadable one.
            uint64_t h = 14695981039346656037ull;
            char buf[1 << 16];
            // The last block is usually short: read() then fails, yet gcount() still holds its
            // bytes. A file of 70000 bytes comes as 65536 and 4464.
            while (in.read(buf, sizeof buf) || in.gcount() > 0) {
                for (std::streamsize i = 0; i < in.gcount(); ++i) {
                    h ^= static_cast<unsigned char>(buf[i]);
                    h *= 1099511628211ull;
                }
            }
            f.hash = h;
        }
        out.push_back(std::move(f));
    }
    // Directory order is unspecified; sorting makes two lists of the same files comparable.
    std::sort(out.begin(), out.end(), [](const FileHash& a, const FileHash& b) { return a.path < b.path; });
    return out;
}

}  // namespace jd
