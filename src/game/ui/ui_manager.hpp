#pragma once
// The one UI controller of a level scene: which buttons, panels and offers show in each phase of a run.
#include <functional>
#include <string>
#include <vector>

#include "game/game/game_data.hpp"
#include "platform/content/component_decl.hpp"
#include "platform/core/component.hpp"
#include "platform/core/game_object.hpp"

namespace jd {

class SettingsPanel;
class LevelFailpanel;
class ShieldTimer;
class ShieldPanel;
class TreasureHuntPanel;
struct WearableItems;

class UIManager : public Component {
public:
    JD_COMPONENT(UIManager)

    // Scene wiring. Entry 0 is the accessory offer, entry 1 the shield offer.
    std::vector<Ref<GameObject>> sheildOrAccessories;
    Ref<GameObject> SettingsBtn;
    Ref<GameObject> ShopBtn;
    Ref<GameObject> RestartBtn;  // shown only while running
    Ref<GameObject> StartWithShieldBtn;
    Ref<GameObject> HandTutorial;  // the prompt while waiting for the first touch
    Ref<GameObject> ScalePanel;    // the in-run HUD; hidden while a full panel is up
    Ref<GameObject> Tutorialpanel;
    Ref<GameObject> ShopPanel;
    Ref<SettingsPanel> settingsPanel;
    Ref<LevelFailpanel> levelFailpanel;
    Ref<ShieldTimer> shieldTimer;  // the HUD countdown of an active shield
    Ref<ShieldPanel> _shieldPanel;
    Ref<TreasureHuntPanel> treasureHuntPanel;
    std::function<void()> OnAttachmentsRecieved;
    std::function<void()> OnAttachmentsFailed;
    static inline Ref<UIManager> insance;
    // Shown and hidden by the race cut-scene.
    Ref<GameObject> beatopponentText;

    // -1 until the first-launch tutorial panel has been shown once.
    static constexpr IntPref IsFirstTimeTutorial{GameData::TutorialFirstKey, -1};

    void Awake() override;
    // Escape opens the settings panel from the waiting screen (or closes the rating popup); the rating
    // popup comes up once the waiting screen is free of every other panel and popup.
    void Update() override;

    // Waiting-to-start screen; the game manager's reset calls it once the level row is chosen.
    void _Reset();
    // Running screen.
    void OnGameStart();
    void OnlevelFail(std::string Reason);
    void OnRevive();
    void HandleSettingsPanel(bool b);
    void HandleShieldBtn(bool b);
    // The start-with-shield button: a 5-second shield for a rewarded ad; the button goes with the reward.
    void ShieldBtn();
    void StartShiledTimer(std::function<void()> action, float time);
    // The treasure chest's offer: the loot panel over the in-run HUD until the reward or the decline.
    void EnableTreasurePanelOperation(std::vector<WearableItems> attachments, std::function<void()> onTreasureReceived,
                                      std::function<void()> OnTreasureFailed);
    void OnTreasureRecieved();
    void OnTreasureFailed();
    void EnableShop();
    // The first-launch tutorial panel's "tap to start": it closes the panel, and the same tap goes to
    // the start input's binding, so it starts the run as a tap on the waiting screen does.
    void CloseTutorial();

    // Nothing but the waiting screen itself: no panel, offer or popup of the HUD or of the ad layer is
    // up and the run has not started. One popup at a time waits for this.
    bool ScreenFree() const;

    static constexpr float kShieldBtnSeconds = 5.f;

private:
    bool ratingWaits_ = false;  // level 2's rating popup waits for a free screen
};

}  // namespace jd
