#pragma once
// When a --screenshot-at shot is due: "SECONDS" on the game clock, or "EVENT+SECONDS" (or "EVENT") after
// the first trace event of that type, so a shot of the treasure offer or the finish does not depend on
// when a level's layout brings it. Shared by the game's command line and the window's own options.
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>

namespace jd {

// False when `spec` is neither form or the seconds are negative or not a number.
inline bool ParseShotTime(std::string_view spec, double& seconds, std::string& after) {
    after.clear();
    std::string number(spec);
    char* end = nullptr;
    std::strtod(number.c_str(), &end);
    const bool numeric = !number.empty() && end && *end == '\0';  // "nan" and "inf" are numbers, not events
    if (!numeric && !spec.empty() && (std::isalpha(static_cast<unsigned char>(spec[0])) || spec[0] == '_')) {
        const size_t plus = spec.find('+');
        after = std::string(spec.substr(0, plus));
        for (char c : after)
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
        number = plus == std::string_view::npos ? "0" : std::string(spec.substr(plus + 1));
    }
    seconds = std::strtod(number.c_str(), &end);
    return !number.empty() && end && *end == '\0' && std::isfinite(seconds) && seconds >= 0;
}

}  // namespace jd
