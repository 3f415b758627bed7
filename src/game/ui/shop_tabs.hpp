#pragma once
// The shop panel's tabs (character items, skins): one page shown at a time, its tab button lit; and the
// panel's own close, which the leave animation calls when it ends.
#include <vector>

#include "platform/content/component_decl.hpp"
#include "platform/core/component.hpp"
#include "platform/math/math.hpp"

namespace jd {

class Image;

class ShopTabs : public Component {
public:
    JD_COMPONENT(ShopTabs)

    std::vector<Ref<GameObject>> Pages;
    std::vector<Ref<Image>> TabButtons;  // same order as Pages
    Color OnColor{1.f, 1.f, 1.f, 1.f};
    Color OffColor{0.7f, 0.7f, 0.8f, 1.f};

    void OnEnable() override;
    // Shows page `index` and hides the others; an index outside the pages is logged and ignored.
    void Open(int index);
    void Close();
    int current() const { return current_; }

private:
    int current_ = 0;
};

}  // namespace jd
