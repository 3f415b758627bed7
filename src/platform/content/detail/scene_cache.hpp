#pragma once
// Private to content: the parsed scene files, read once and kept.
#include <memory>
#include <string>

#include "platform/content/template.hpp"

namespace jd::content::detail {
// The parsed scene in <root>/scenes/<name>.json (cached); null when there is no such file.
std::shared_ptr<const Template> ParsedScene(const std::string& name, std::string& fileOut);
}  // namespace jd::content::detail
