/*
 * Shows one character's saved state as one of three frames and passes clicks to the shop. Start
 * grants the free character before GetState reads the saved number, so item 0 can come up unlocked
 * on a first run. SetState changes the frame, the saved number and the button together, which
 * keeps the three in step.
 */
#include "game/shop/shop_item.hpp"

#include "game/game/game_data.hpp"
#include "game/shop/shop_manager.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/transform.hpp"
#include "platform/prefs/player_prefs.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/selectable.hpp"

namespace jd {

const char* ShopItem::StateName(State s) {
    switch (s) {
        case State::Locked: return "Locked";
        case State::Unlocked: return "Unlocked";
        case State::Selected: return "Selected";
    }
    return "?";
}

void ShopItem::GrantFreeFirstItem() {
    // Applies only until a current character has been saved; after that, character 0 keeps
    // whatever its key holds.
    if (!PlayerPrefs::HasKey(GameData::CurrentCharacter.key())) PlayerPrefs::SetInt(GameData::CharacterKey(0), 1);
}

void ShopItem::Start() {
    GrantFreeFirstItem();
    GetState();
    if (Button* b = btn.get())
        b->onClick += [self = Ref<ShopItem>(this)] {
            if (self) self->SelectItem();
        };
    else
        Log::Error(Str("ShopItem: ", gameObject()->path(), " has no button; it cannot be clicked"));
}

void ShopItem::GetState() {
    // A character never saved reads as 0, so it is shown as Locked and that 0 is then written to
    // its key.
    switch (PlayerPrefs::GetInt(GameData::CharacterKey(ID), 0)) {
        case 0: SetState(State::Locked); break;
        case 1: SetState(State::Unlocked); break;
        case 2: SetState(State::Selected); break;
        default: break;  // unknown value: the button stays as the scene has it
    }
}

void ShopItem::SetState(State state) {
    // All frames go off first, so the previous state's frame cannot stay visible beside the new
    // one.
    for (auto* f : {&Selected, &Unlocked, &Locked})
        if (GameObject* g = f->get()) g->SetActive(false);
    ItemState = state;
    Ref<GameObject>* frame = nullptr;
    bool clickable = false;
    switch (state) {
        case State::Selected: frame = &Selected; break;
        // The only clickable state: a locked character cannot be chosen, and a selected one needs
        // no second click.
        case State::Unlocked: frame = &Unlocked; clickable = true; break;
        case State::Locked: frame = &Locked; break;
        default: return;
    }
    PlayerPrefs::SetInt(GameData::CharacterKey(ID), int(state));
    if (GameObject* g = frame->get()) g->SetActive(true);
    if (Button* b = btn.get()) b->interactable = clickable;
}

void ShopItem::SelectItem() {
    if (ShopManager* s = Shop.get())
        s->SelectCharacter(ID);
    else
        Log::Error(Str("ShopItem: ", gameObject()->path(), " has no shop; the click does nothing"));
}

void ShopItem::Setup() {
    btn = gameObject()->GetComponent<Button>();
    Transform* t = transform();
    // Must match the child order: child 0 is Selected, 1 Unlocked, 2 Locked. With only two
    // children, Locked keeps its earlier reference.
    Ref<GameObject>* frames[] = {&Selected, &Unlocked, &Locked};
    for (size_t i = 0; i < 3; ++i) {
        if (i >= t->childCount()) break;
        GameObject* f = t->GetChild(i)->gameObject();
        *frames[i] = f;
        // The icon is expected as the frame's first child; a frame without one is left alone.
        if (f->transform()->childCount() > 0)
            if (Image* img = f->transform()->GetChild(0)->gameObject()->GetComponent<Image>()) img->sprite = Icon;
    }
}

}  // namespace jd
