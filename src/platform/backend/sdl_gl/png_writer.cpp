/*
 * Writes RGB images as PNG and reads that same narrow form back, treating deflate as a plain
 * container. EncodeRgb puts a filter byte before each row, cuts the result into stored blocks,
 * wraps them in a zlib stream and frames that as chunks. DecodeStoredRgb undoes these steps in
 * reverse and refuses input that has another block or filter type. WriteRgb encodes the whole file
 * in memory before it opens the path, so an empty image leaves an existing file alone.
 */
#include "platform/backend/sdl_gl/png_writer.hpp"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <algorithm>

namespace jd::png {

namespace {

const std::array<uint32_t, 256>& CrcTable() {
    // Built on the first call and then shared; the language makes this initialisation happen once
    // even with several threads.
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            // One step per bit of the index, lowest bit first, with the CRC-32 polynomial in its
            // bit-reversed form.
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    return table;
}

// PNG integers are big-endian: 258 becomes 0, 0, 1, 2.
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v >> 24));
    out.push_back(uint8_t(v >> 16));
    out.push_back(uint8_t(v >> 8));
    out.push_back(uint8_t(v));
}

// The length counts the data alone, while the checksum covers type and data but not the length.
// That is why the start is noted after the length has gone in.
void Chunk(std::vector<uint8_t>& out, const char type[4], const std::vector<uint8_t>& data) {
    Put32(out, uint32_t(data.size()));
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    Put32(out, Crc32(out.data() + start, out.size() - start));
}

}  // namespace

// The inversion on entry undoes the one on exit, so passing an earlier result as `crc` continues
// it over the next piece of data.
uint32_t Crc32(const uint8_t* data, size_t n, uint32_t crc) {
    const auto& t = CrcTable();
    crc = ~crc;
    for (size_t i = 0; i < n; ++i) crc = t[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

uint32_t Adler32(const uint8_t* data, size_t n) {
    uint32_t a = 1, b = 0;
    while (n > 0) {
        size_t chunk = n < 5552 ? n : 5552;  // largest run before the sums can overflow
        n -= chunk;
        while (chunk--) {
            a += *data++;
            b += a;
        }
        a %= 65521;
        b %= 65521;
    }
    return (b << 16) | a;
}

std::vector<uint8_t> EncodeRgb(const uint8_t* rgb, int width, int height) {
    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> ihdr;
    Put32(ihdr, uint32_t(width));
    Put32(ihdr, uint32_t(height));
    ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});  // 8-bit RGB, deflate, no filter choice, no interlace
    Chunk(out, "IHDR", ihdr);

    // Raw scanlines, each led by filter type 0.
    const size_t row = size_t(width) * 3;
    std::vector<uint8_t> raw;
    raw.reserve((row + 1) * size_t(height));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        raw.insert(raw.end(), rgb + size_t(y) * row, rgb + size_t(y + 1) * row);
    }
    // The zlib header: deflate with a 32 KB window. The two bytes read as one big-endian number
    // must divide by 31, and 0x7801 is 31 * 991.
    std::vector<uint8_t> z = {0x78, 0x01};
    z.reserve(raw.size() + raw.size() / 65535 * 5 + 16);
    size_t pos = 0;
    // A stored block's length has 16 bits, so 70000 raw bytes become a block of 65535 and a last
    // one of 4465. The loop body runs before the test, so even empty data gets its final block.
    do {
        size_t len = std::min<size_t>(raw.size() - pos, 65535);
        bool last = pos + len == raw.size();
        z.push_back(last ? 1 : 0);
        // Unlike PNG's own numbers, the block length is little-endian. Its bitwise complement
        // follows as a check.
        z.push_back(uint8_t(len));
        z.push_back(uint8_t(len >> 8));
        z.push_back(uint8_t(~len));
        z.push_back(uint8_t(~len >> 8));
        z.insert(z.end(), raw.begin() + long(pos), raw.begin() + long(pos + len));
        pos += len;
    } while (pos < raw.size());
    // The zlib checksum is taken over the raw bytes, without the block headers, and is big-endian
    // again.
    Put32(z, Adler32(raw.data(), raw.size()));
    Chunk(out, "IDAT", z);
    Chunk(out, "IEND", {});
    return out;
}

// On false the outputs may already have been changed: the size is set before it is checked, and
// rows are appended until one fails.
bool DecodeStoredRgb(const std::vector<uint8_t>& f, int& width, int& height, std::vector<uint8_t>& rgb) {
    static constexpr uint8_t kSig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // 33 bytes are the signature (8) plus a whole IHDR chunk (4 length, 4 type, 13 data, 4
    // checksum), so the fixed offsets up to 25 can be read.
    if (f.size() < 33 || !std::equal(kSig, kSig + 8, f.begin())) return false;
    auto be32 = [&](size_t i) {
        return uint32_t(f[i]) << 24 | uint32_t(f[i + 1]) << 16 | uint32_t(f[i + 2]) << 8 | uint32_t(f[i + 3]);
    };
    width = int(be32(16));
    height = int(be32(20));
    if (width <= 0 || height <= 0 || f[24] != 8 || f[25] != 2) return false;
    std::vector<uint8_t> z;
    // The 12 bytes around a chunk's data are its length, type and checksum. IDAT pieces are joined
    // first because the zlib stream may be split anywhere between them.
    for (size_t p = 8; p + 12 <= f.size();) {
        size_t len = be32(p);
        if (p + 12 + len > f.size()) return false;
        if (std::memcmp(&f[p + 4], "IDAT", 4) == 0) z.insert(z.end(), f.begin() + long(p + 8), f.begin() + long(p + 8 + len));
        p += 12 + len;
    }
    std::vector<uint8_t> raw;
    // Skips the two-byte zlib header.
    size_t p = 2;
    for (;;) {
        if (p + 5 > z.size() || (z[p] & 6) != 0) return false;  // stored blocks only
        bool last = z[p] & 1;
        size_t len = size_t(z[p + 1]) | size_t(z[p + 2]) << 8;
        if (p + 5 + len > z.size()) return false;
        raw.insert(raw.end(), z.begin() + long(p + 5), z.begin() + long(p + 5 + len));
        p += 5 + len;
        if (last) break;
    }
    const size_t row = size_t(width) * 3;
    if (raw.size() != (row + 1) * size_t(height)) return false;
    rgb.clear();
    rgb.reserve(row * size_t(height));
    for (size_t y = 0; y < size_t(height); ++y) {
        if (raw[y * (row + 1)] != 0) return false;
        rgb.insert(rgb.end(), raw.begin() + long(y * (row + 1) + 1), raw.begin() + long((y + 1) * (row + 1)));
    }
    return true;
}

bool WriteRgb(const std::string& path, const uint8_t* rgb, int width, int height, std::string& error) {
    if (width <= 0 || height <= 0) {
        error = "empty image";
        return false;
    }
    auto bytes = EncodeRgb(rgb, width, height);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        error = std::strerror(errno);
        return false;
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // The close comes first in the expression, so the file is closed even after a short write.
    // Buffered bytes may fail only here, so its result counts too.
    ok = std::fclose(f) == 0 && ok;
    if (!ok) error = "write failed";
    return ok;
}

}  // namespace jd::png
