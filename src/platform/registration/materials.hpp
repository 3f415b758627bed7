#pragma once
// The shared materials content names, read from assets/materials.json.
#include <string>

namespace jd {

// Reads shared materials from a JSON file into Materials; errors name the file and pointer. Returns how
// many were read.
int LoadMaterials(const std::string& path);

}  // namespace jd
