#pragma once
// Reads a whole text file that the user or content names, safely: only regular files (a FIFO or a device
// such as /dev/zero would block or never end), and only up to a size. Used by the content reader, the
// headless script, recordings and remote settings read from a file. Also: any text as one word of a
// line-based file, and the fingerprints of a folder's files (what a recording ran on).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace jd {

enum class FileRead { Ok, Missing, NotRegular, TooLarge, Failed };

// `error` says what went wrong in words ("" on Ok), without the path.
FileRead ReadFileText(const std::string& path, size_t maxBytes, std::string& text, std::string& error);

// Any bytes as one word without spaces or line ends: bytes up to ' ', from 0x7f and '%' as %HH; the empty
// text as "-". ReadWord gives it back; false for anything WriteWord does not write.
std::string WriteWord(std::string_view text);
bool ReadWord(std::string_view word, std::string& text);

// Every regular file under `root`, by path relative to it ('/'-separated, in name order), with a 64-bit
// FNV-1a hash of its bytes. An unreadable file gets the hash 0.
struct FileHash {
    std::string path;
    uint64_t hash = 0;
    bool operator==(const FileHash&) const = default;
};
std::vector<FileHash> HashFiles(const std::string& root);

}  // namespace jd
