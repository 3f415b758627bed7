#pragma once
// The one UI controller of a level scene: which buttons, panels and offers show in each phase of a run.
#include <functional>
#include <string>
#include <vector>

#include "game/game/game_data.hpp"
#include "platform/content/registry.hpp"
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
    // Escape opens the settings panel from the waiting screen.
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

    static constexpr float kShieldBtnSeconds = 5.f;
};

}  // namespace jd
