/*
 * Assembles the clients' screens from game objects: ScreenRoot makes the canvas, Child hangs a
 * rect below a parent, and the Add functions put components on them. Nothing is remembered here,
 * so a caller that wants to change or remove a piece keeps the returned pointer.
 */
#include "platform/services/overlay_ui.hpp"

#include "platform/core/engine.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/selectable.hpp"

namespace jd::overlay {

GameObject* Child(GameObject* parent, const char* name) {
    GameObject* go = GameObject::Create(name, parent->transform());
    RectTransform::Of(go);
    return go;
}

// The network draws over the app, whatever scene is loaded.
GameObject* ScreenRoot(const char* name, int order) {
    GameObject* root = GameObject::Create(name);
    DontDestroyOnLoad(root);
    RectTransform::Of(root);
    auto* canvas = root->AddComponent<Canvas>();
    canvas->sortingOrder = order;
    canvas->referenceResolution = kReference;
    canvas->matchWidthOrHeight = kMatch;
    return root;
}

// Puts the image on the given object itself, whereas AddText and AddButton create a child for
// theirs.
Image* AddImage(GameObject* go, Color c, const char* sprite, bool raycast) {
    auto* img = go->AddComponent<Image>();
    img->color = c;
    img->sprite = sprite;
    img->raycastTarget = raycast;
    return img;
}

Text* AddText(GameObject* parent, const char* name, Vector2 anchor, Vector2 size, std::string text, int fontSize,
              bool bold) {
    GameObject* go = Child(parent, name);
    RectTransform::Of(go)->SetPoint(anchor, size);
    auto* t = go->AddComponent<Text>();
    t->text = std::move(text);
    t->fontSize = fontSize;
    t->bold = bold;
    t->color = Color::White();
    // In a button the label covers the whole image; as a raycast target it could take the press
    // meant for the button.
    t->raycastTarget = false;
    return t;
}

GameObject* AddButton(GameObject* parent, const char* name, Vector2 anchor, Vector2 size, Color c, std::string label,
                      std::function<void()> onClick) {
    GameObject* go = Child(parent, name);
    RectTransform::Of(go)->SetPoint(anchor, size);
    AddImage(go, c, "rounded", true);
    go->AddComponent<Button>()->onClick.Subscribe(std::move(onClick));
    // The anchor is relative to the button, so the label is centred in it at the button's full
    // size.
    AddText(go, "Label", {0.5f, 0.5f}, size, std::move(label), 48, true);
    return go;
}

}  // namespace jd::overlay
