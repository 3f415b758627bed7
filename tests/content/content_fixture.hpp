#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/content/content.hpp"
#include "platform/content/resources.hpp"
#include "platform/content/template.hpp"
#include "test_types.hpp"
#include "test_world.hpp"

namespace jd::test {

inline const std::string kAssets = JD_SOURCE_DIR "/tests/content/assets";

// A headless world whose content root is the test assets.
struct ContentWorld : ::testing::Test {
    ContentWorld() { Content::SetRoot(kAssets); }
    TestWorld w;

    // Content held in memory, named `path` (file `path`.json); includes come from the test assets.
    static std::shared_ptr<const Template> Parse(const std::string& text, const std::string& path = "bad") {
        std::vector<std::string> stack;
        return content::ParseTemplateText(text, path + ".json", path, false, Resources::Source(), stack);
    }
    static Probe* ProbeOn(GameObject* g) { return g ? g->GetComponent<Probe>() : nullptr; }
    static Probe* ProbeAt(GameObject* root, std::string_view path) {
        Transform* t = root->transform()->Find(path);
        return t ? t->gameObject()->GetComponent<Probe>() : nullptr;
    }
    int Count(std::string_view needle) const {
        int n = 0;
        for (auto& l : w.logs) n += l.find(needle) != std::string::npos;
        return n;
    }
};

}  // namespace jd::test
