#pragma once
// Reads a whole text file that the user or content names, safely: only regular files (a FIFO or a device
// such as /dev/zero would block or never end), and only up to a size. Used by the content reader and the
// headless script.
#include <cstddef>
#include <string>

namespace jd {

enum class FileRead { Ok, Missing, NotRegular, TooLarge, Failed };

// `error` says what went wrong in words ("" on Ok), without the path.
FileRead ReadFileText(const std::string& path, size_t maxBytes, std::string& text, std::string& error);

}  // namespace jd
