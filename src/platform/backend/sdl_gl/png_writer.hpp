#pragma once
// A small PNG encoder (RGB, 8 bits, stored deflate blocks: no compression library needed).
#include <cstdint>
#include <string>
#include <vector>

namespace jd::png {

// `rgb` holds width*height*3 bytes, top row first. Returns the file bytes.
std::vector<uint8_t> EncodeRgb(const uint8_t* rgb, int width, int height);
// Writes the file; false (with `error`) when it cannot.
bool WriteRgb(const std::string& path, const uint8_t* rgb, int width, int height, std::string& error);

// Reads back what EncodeRgb writes (stored blocks only); false for anything else.
bool DecodeStoredRgb(const std::vector<uint8_t>& file, int& width, int& height, std::vector<uint8_t>& rgb);

uint32_t Crc32(const uint8_t* data, size_t n, uint32_t crc = 0);
uint32_t Adler32(const uint8_t* data, size_t n);

}  // namespace jd::png
