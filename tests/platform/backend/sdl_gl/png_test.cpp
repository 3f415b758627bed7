/*
 * Takes encoded PNG files apart byte by byte and also sends pixels through the encoder and back
 * through the decoder. A small chunk walker here, separate from the decoder under test, finds the
 * chunks and checks their CRCs, so a mistake shared by encoder and decoder still shows. The pixel
 * data sits in stored, uncompressed blocks, which lets the tests compare rows directly. Only the
 * last test touches the disk.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/backend/sdl_gl/png_writer.hpp"

namespace jd {
namespace {

// PNG stores its integers with the high byte first. The caller must make sure that four bytes are
// there from i on. Each byte is widened before the shift, since 0x80 or more shifted by 24 does
// not fit a signed int.
uint32_t Be32(const std::vector<uint8_t>& f, size_t i) {
    return uint32_t(f[i]) << 24 | uint32_t(f[i + 1]) << 16 | uint32_t(f[i + 2]) << 8 | uint32_t(f[i + 3]);
}

struct Chunk {
    std::string type;
    std::vector<uint8_t> data;
    bool crcOk;
};

std::vector<Chunk> Chunks(const std::vector<uint8_t>& f) {
    std::vector<Chunk> out;
    // Starts behind the 8-byte signature. Besides its data a chunk takes 12 bytes: length, type
    // and CRC, four each.
    for (size_t p = 8; p + 12 <= f.size();) {
        uint32_t len = Be32(f, p);
        Chunk c{std::string(f.begin() + long(p + 4), f.begin() + long(p + 8)),
                std::vector<uint8_t>(f.begin() + long(p + 8), f.begin() + long(p + 8 + len)), false};
        // The CRC covers the type and the data but not the length field, hence len + 4 bytes from
        // p + 4.
        c.crcOk = Be32(f, p + 8 + len) == png::Crc32(&f[p + 4], len + 4);
        out.push_back(std::move(c));
        p += 12 + len;
    }
    return out;
}

TEST(Png, ChecksumsMatchTheirStandardCheckValues) {
    const char* digits = "123456789";
    EXPECT_EQ(png::Crc32(reinterpret_cast<const uint8_t*>(digits), 9), 0xCBF43926u);
    const char* word = "Wikipedia";
    EXPECT_EQ(png::Adler32(reinterpret_cast<const uint8_t*>(word), 9), 0x11E60398u);
    std::vector<uint8_t> ones(100000, 0xFF);  // long enough for the sums' periodic reduction to matter
    // A plain reference that reduces both sums after every byte, to compare with the writer's
    // result.
    uint32_t a = 1, b = 0;
    for (uint8_t v : ones) {
        a = (a + v) % 65521;
        b = (b + a) % 65521;
    }
    EXPECT_EQ(png::Adler32(ones.data(), ones.size()), (b << 16) | a);
}

TEST(Png, AFileHasTheSignatureHeaderAndValidChunks) {
    const uint8_t rgb[] = {255, 0, 0, 0, 255, 0, 0, 0, 255,  // top row: red green blue
                           10, 20, 30, 40, 50, 60, 70, 80, 90};
    auto f = png::EncodeRgb(rgb, 3, 2);
    const uint8_t sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    ASSERT_GE(f.size(), 8u);
    EXPECT_EQ(std::memcmp(f.data(), sig, 8), 0);
    auto chunks = Chunks(f);
    ASSERT_EQ(chunks.size(), 3u);
    EXPECT_EQ(chunks[0].type, "IHDR");
    EXPECT_EQ(chunks[1].type, "IDAT");
    EXPECT_EQ(chunks[2].type, "IEND");
    for (auto& c : chunks) EXPECT_TRUE(c.crcOk) << c.type;
    const auto& h = chunks[0].data;
    ASSERT_EQ(h.size(), 13u);
    EXPECT_EQ(Be32(h, 0), 3u);
    EXPECT_EQ(Be32(h, 4), 2u);
    EXPECT_EQ(h[8], 8);  // bit depth
    EXPECT_EQ(h[9], 2);  // RGB
    // zlib stream: header, one final stored block with filter-0 rows, Adler-32 of those rows.
    const auto& z = chunks[1].data;
    // The zlib header, read as one 16-bit number, must be a multiple of 31.
    EXPECT_EQ((z[0] * 256 + z[1]) % 31, 0);
    // Bit 0 marks the final block, and the type bits above it are 0 for stored.
    EXPECT_EQ(z[2], 1);
    std::vector<uint8_t> raw = {0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 10, 20, 30, 40, 50, 60, 70, 80, 90};
    ASSERT_EQ(z.size(), 2 + 5 + raw.size() + 4);
    // A stored block gives its length low byte first, then the same length with all bits flipped.
    // Here it is 2 rows * (1 filter byte + 9) = 20.
    EXPECT_EQ(z[3] | z[4] << 8, int(raw.size()));
    EXPECT_EQ((z[5] | z[6] << 8) ^ 0xFFFF, int(raw.size()));
    EXPECT_TRUE(std::equal(raw.begin(), raw.end(), z.begin() + 7));
    EXPECT_EQ(Be32(z, z.size() - 4), png::Adler32(raw.data(), raw.size()));
}

TEST(Png, LargeImagesSplitIntoStoredBlocksAndReadBack) {
    const int w = 300, h = 200;  // 180 KB of rows: three blocks
    std::vector<uint8_t> rgb(size_t(w) * h * 3);
    // i * 7 alone repeats every 256 bytes; the second term breaks that, so shifted data does not
    // compare equal by chance.
    for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = uint8_t(i * 7 + i / 991);
    auto f = png::EncodeRgb(rgb.data(), w, h);
    auto chunks = Chunks(f);
    ASSERT_EQ(chunks.size(), 3u);
    const auto& z = chunks[1].data;
    int blocks = 0;
    size_t p = 2, total = 0;
    // Walks the blocks from behind the 2-byte zlib header, each being 5 header bytes and its data.
    // The rows take 901 * 200 = 180200 bytes, which at 65535 a block needs three. After the final
    // block only the 4-byte Adler-32 may be left.
    for (;;) {
        ASSERT_LE(p + 5, z.size());
        size_t len = size_t(z[p + 1] | z[p + 2] << 8);
        EXPECT_LE(len, 65535u);
        total += len;
        ++blocks;
        bool last = z[p] & 1;
        p += 5 + len;
        if (last) break;
    }
    EXPECT_EQ(blocks, 3);
    EXPECT_EQ(total, size_t(w * 3 + 1) * h);
    EXPECT_EQ(p + 4, z.size());

    int rw = 0, rh = 0;
    std::vector<uint8_t> back;
    ASSERT_TRUE(png::DecodeStoredRgb(f, rw, rh, back));
    EXPECT_EQ(rw, w);
    EXPECT_EQ(rh, h);
    EXPECT_EQ(back, rgb);
}

TEST(Png, DecodingRefusesWhatItDidNotWrite) {
    const uint8_t rgb[12] = {};
    auto f = png::EncodeRgb(rgb, 2, 2);
    int w, h;
    std::vector<uint8_t> out;
    // The 20 bytes are the whole 12-byte IEND chunk, the CRC of IDAT and the Adler-32 at the end
    // of its data.
    auto truncated = std::vector<uint8_t>(f.begin(), f.end() - 20);
    EXPECT_FALSE(png::DecodeStoredRgb(truncated, w, h, out));
    auto notPng = f;
    notPng[1] = 'X';
    EXPECT_FALSE(png::DecodeStoredRgb(notPng, w, h, out));
}

TEST(Png, WritingToAMissingFolderFailsWithAReason) {
    const uint8_t rgb[3] = {1, 2, 3};
    std::string err;
    EXPECT_FALSE(png::WriteRgb("/nonexistent-folder/x.png", rgb, 1, 1, err));
    EXPECT_FALSE(err.empty());
    auto path = std::filesystem::temp_directory_path() / "jd_png_test.png";
    ASSERT_TRUE(png::WriteRgb(path.string(), rgb, 1, 1, err)) << err;
    EXPECT_GT(std::filesystem::file_size(path), 40u);
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace jd
