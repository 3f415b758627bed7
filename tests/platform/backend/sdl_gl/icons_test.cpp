// The shipped UI names only sprites the painter draws, each shop item and skin has an icon of its own,
// and every button that plays an ad carries the video mark.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/backend/sdl_gl/ui_list.hpp"

using namespace jd;
using nlohmann::json;
namespace fs = std::filesystem;

namespace {

json Load(const fs::path& p) {
    std::ifstream in(p);
    return json::parse(in, nullptr, false);
}

// Calls `f(object, path)` for every object of a template or scene.
template <class F>
void Walk(const json& o, const std::string& path, const F& f) {
    if (!o.is_object()) return;
    std::string p = path + "/" + o.value("name", std::string("?"));
    f(o, p);
    if (o.contains("children"))
        for (const json& c : o["children"]) Walk(c, p, f);
}
template <class F>
void WalkFile(const json& doc, const F& f) {
    if (doc.contains("objects"))
        for (const json& o : doc["objects"]) Walk(o, "", f);
    else
        Walk(doc, "", f);
}

const json* ComponentOf(const json& o, const char* type) {
    if (!o.contains("components")) return nullptr;
    for (const json& c : o["components"])
        if (c.value("type", "") == type) return &c;
    return nullptr;
}

// Every string value under the keys that name sprites.
void Sprites(const json& v, std::vector<std::string>& out) {
    if (v.is_object()) {
        for (auto& [k, x] : v.items()) {
            if ((k == "sprite" || k == "OnState" || k == "OffState") && x.is_string()) out.push_back(x.get<std::string>());
            Sprites(x, out);
        }
    } else if (v.is_array()) {
        for (const json& x : v) Sprites(x, out);
    }
}

std::vector<fs::path> UiFiles() {
    const fs::path assets = fs::path(JD_SOURCE_DIR) / "assets";
    std::vector<fs::path> files = {assets / "scenes/startup.json", assets / "scenes/game.json",
                                   assets / "templates/game/services.json"};
    for (const auto& e : fs::directory_iterator(assets / "templates/ui")) files.push_back(e.path());
    return files;
}

}  // namespace

TEST(IconsTest, EverySpriteTheUiNamesIsDrawn) {
    int seen = 0;
    for (const fs::path& f : UiFiles()) {
        json doc = Load(f);
        ASSERT_FALSE(doc.is_discarded()) << f;
        std::vector<std::string> names;
        Sprites(doc, names);
        for (const std::string& n : names) {
            ++seen;
            EXPECT_NE(gfx::ShapeFromName(n), gfx::Shape::Rect) << f.filename() << ": sprite '" << n << "'";
        }
    }
    EXPECT_GT(seen, 100);
}

// Each item of the shop (and of the pre-run offer) and each skin shows a picture of its own, in every
// state frame, and not one of the generic shapes the rest of the UI is built from.
TEST(IconsTest, EachShopItemAndSkinHasItsOwnIcon) {
    const std::set<gfx::Shape> generic = {gfx::Shape::Rect,  gfx::Shape::Rounded, gfx::Shape::Circle, gfx::Shape::Ring,
                                          gfx::Shape::Star,  gfx::Shape::Gem,     gfx::Shape::Knob,   gfx::Shape::Shield,
                                          gfx::Shape::Arrow, gfx::Shape::Video};
    const fs::path ui = fs::path(JD_SOURCE_DIR) / "assets/templates/ui";
    struct Case {
        const char* file;
        const char* grid;  // the path part above each entry
        int count;
    } const cases[] = {{"shop_panel.json", "/Items/Grid/Item", 7},
                       {"shop_panel.json", "/Skins/Grid/Skin", 6},
                       {"accessory_offer.json", "/Previews/Item", 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.file << " " << c.grid);
        json doc = Load(ui / c.file);
        std::vector<std::set<gfx::Shape>> perEntry(size_t(c.count));
        WalkFile(doc, [&](const json& o, const std::string& path) {
            const size_t at = path.find(c.grid);
            if (at == std::string::npos || !path.ends_with("/Icon")) return;
            const int i = std::stoi(path.substr(at + std::string(c.grid).size()));
            ASSERT_LT(i, c.count) << path;
            const json* img = ComponentOf(o, "Image");
            ASSERT_NE(img, nullptr) << path;
            gfx::Shape s = gfx::ShapeFromName(img->value("sprite", ""));
            EXPECT_EQ(generic.count(s), 0u) << path << " shows a placeholder";
            perEntry[size_t(i)].insert(s);
        });
        std::set<gfx::Shape> all;
        for (int i = 0; i < c.count; ++i) {
            EXPECT_EQ(perEntry[size_t(i)].size(), 1u) << "entry " << i << ": one picture in every state frame";
            all.insert(perEntry[size_t(i)].begin(), perEntry[size_t(i)].end());
        }
        EXPECT_EQ(all.size(), size_t(c.count)) << "no two entries share a picture";
    }
}

// A button bound to anything that asks for a rewarded ad shows the video mark on its face.
TEST(IconsTest, EveryButtonThatPlaysAnAdCarriesTheVideoMark) {
    const std::set<std::string> adMethods = {"BuyWithAd", "BuyBtn", "Revive", "ShieldBtn", "Claim", "GiveShield"};
    int buttons = 0;
    for (const fs::path& f : UiFiles()) {
        json doc = Load(f);
        WalkFile(doc, [&](const json& o, const std::string& path) {
            const json* b = ComponentOf(o, "Button");
            if (!b || !b->contains("onClick")) return;
            bool plays = false;
            for (const json& call : (*b)["onClick"]) plays |= adMethods.count(call.value("method", "")) > 0;
            if (!plays) return;
            ++buttons;
            bool marked = false;
            Walk(o, "", [&](const json& child, const std::string&) {
                if (const json* img = ComponentOf(child, "Image")) marked |= img->value("sprite", "") == "video";
            });
            EXPECT_TRUE(marked) << f.filename() << path;
        });
    }
    EXPECT_GE(buttons, 18);  // seven item ads, six skin ads, revive, start with shield and three offers
}
