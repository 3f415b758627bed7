#pragma once
// Reads one JSON text strictly: besides the syntax, an object must not hold a key twice (a reader that
// keeps the last value, as most do, would hide the first). For the trace's lines.
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace jd::test {

// The parsed value, or a discarded one with `problem` saying why.
inline nlohmann::json ParseStrict(const std::string& text, std::string& problem) {
    problem.clear();
    std::vector<std::set<std::string>> keys;
    auto check = [&](int, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
        using E = nlohmann::json::parse_event_t;
        if (event == E::object_start) keys.emplace_back();
        if (event == E::object_end && !keys.empty()) keys.pop_back();
        if (event == E::key && !keys.empty() && !keys.back().insert(parsed.get<std::string>()).second && problem.empty())
            problem = "the key '" + parsed.get<std::string>() + "' appears twice";
        return true;
    };
    nlohmann::json j = nlohmann::json::parse(text, check, false);
    if (j.is_discarded() && problem.empty()) problem = "not valid JSON";
    if (!problem.empty()) return nlohmann::json::value_t::discarded;
    return j;
}

}  // namespace jd::test
