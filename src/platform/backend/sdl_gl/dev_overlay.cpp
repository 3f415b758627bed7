#include "platform/backend/sdl_gl/dev_overlay.hpp"

#include <algorithm>

namespace jd {

namespace {
std::vector<std::pair<std::string, std::string>>& Store() {
    static std::vector<std::pair<std::string, std::string>> lines;
    return lines;
}
}  // namespace

void DevOverlay::SetLine(std::string_view key, std::string_view text) {
    auto& s = Store();
    auto it = std::find_if(s.begin(), s.end(), [&](const auto& p) { return p.first == key; });
    if (text.empty()) {
        if (it != s.end()) s.erase(it);
        return;
    }
    if (it != s.end())
        it->second = std::string(text);
    else
        s.emplace_back(std::string(key), std::string(text));
}

void DevOverlay::Clear() { Store().clear(); }

const std::vector<std::pair<std::string, std::string>>& DevOverlay::lines() { return Store(); }

}  // namespace jd
