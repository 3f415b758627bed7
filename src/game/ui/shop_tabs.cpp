/*
 * Switches the shop's pages: Open activates one, deactivates the others and tints the tab buttons
 * to match.
 */
#include "game/ui/shop_tabs.hpp"

#include "game/ui/settings_panel.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/trace.hpp"
#include "platform/ui/graphic.hpp"

namespace jd {

// Every opening starts on the first page, as the shop button promises the character items.
void ShopTabs::OnEnable() { Open(0); }

void ShopTabs::Open(int index) {
    // Tested before current_ changes, so a refused index leaves the page, the tint and current()
    // in agreement.
    if (index < 0 || size_t(index) >= Pages.size()) {
        Log::Error(Str("ShopTabs: ", gameObject()->path(), " has no page ", index, "; the page stays as it is"));
        return;
    }
    current_ = index;
    for (size_t i = 0; i < Pages.size(); ++i) {
        if (GameObject* p = Pages[i].get()) p->SetActive(int(i) == index);
        // TabButtons may be shorter than Pages; the extra pages still switch.
        if (i < TabButtons.size())
            if (Image* b = TabButtons[i].get()) b->color = int(i) == index ? OnColor : OffColor;
    }
}

void ShopTabs::Close() {
    gameObject()->SetActive(false);
    SettingsPanel::Click();
}

}  // namespace jd
