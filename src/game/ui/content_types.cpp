// The ui room's types as content sees them: their fields, events and methods by name.
// Kept out of the component sources so that the registry's header compiles only here.
#include "platform/content/registry.hpp"
#include "game/shop/shop_manager.hpp"
#include "game/ui/animation_handler.hpp"
#include "game/ui/countdown.hpp"
#include "game/ui/cut_out_image.hpp"
#include "game/ui/distance_to_finsh_line.hpp"
#include "game/ui/fixed_touch_field.hpp"
#include "game/ui/game_buttons.hpp"
#include "game/ui/index_of_accessories.hpp"
#include "game/ui/key_shortcut.hpp"
#include "game/ui/level_failpanel.hpp"
#include "game/ui/performance.hpp"
#include "game/ui/progression_handler.hpp"
#include "game/ui/race_result.hpp"
#include "game/ui/shield_panel.hpp"
#include "game/ui/shield_timer.hpp"
#include "game/ui/shop_panel_on.hpp"
#include "game/ui/shop_tabs.hpp"
#include "game/ui/show_accessories.hpp"
#include "game/ui/show_fps.hpp"
#include "game/ui/size_hint.hpp"
#include "game/ui/treasure_hunt_panel.hpp"
#include "game/ui/tutorial_hand.hpp"
#include "game/ui/tutorial_point.hpp"
#include "game/ui/ui_manager.hpp"
#include "platform/registration/ui_fields.hpp"

namespace jd {

// The numbers must equal the enumerators in animation_handler.hpp. If Patrol moved away from 4
// there and not here, content asking for "Patrol" would start another preset in OnEnable. The
// spelling "fadenOut", with its small f, follows the enumerator.
JD_REGISTER_ENUM(AnimationHandler::AnimationType, {{"Enter", 0},
                                                   {"Fade", 1},
                                                   {"Close", 2},
                                                   {"UpgradingArrow", 3},
                                                   {"Patrol", 4},
                                                   {"Fill", 5},
                                                   {"fadenOut", 6}});
// The element type of AnimationHandler's curve list, registered so that content can write the
// keys. Shaped copies these four values one to one into the tween's keyframes.
JD_REGISTER_STRUCT(CurveKey) {
    t.Field("time", &CurveKey::time);
    t.Field("value", &CurveKey::value);
    t.Field("inTangent", &CurveKey::inTangent);
    t.Field("outTangent", &CurveKey::outTangent);
}
// The compiler checks the member pointers but not the strings. Renaming a member stops the build
// here, while changing a string still builds and leaves existing content with a name that no
// longer matches.
JD_REGISTER_COMPONENT(AnimationHandler) {
    t.Field("animationType", &AnimationHandler::type);  // "type" names the component in content
    // Read by every preset except Fill, which has its own fixed duration.
    t.Field("time", &AnimationHandler::time);
    t.Field("Loop", &AnimationHandler::Loop);
    t.Field("PlayOnAwake", &AnimationHandler::PlayOnAwake);
    // May be left out: an empty list eases linearly. Fill ignores it.
    t.Field("curve", &AnimationHandler::curve);
    // Needed by the Fade preset. Without it the start pose skips the alpha silently, and FadeOnly
    // logs an error and plays nothing.
    t.Field("canvasGroup", &AnimationHandler::canvasGroup);
    // The alpha that Fade ends on; the other presets do not read it.
    t.Field("val", &AnimationHandler::val);
    // Not interchangeable with "image" below: the fadenOut preset reads _img and Fill reads image.
    // Setting the wrong one logs an error and nothing plays.
    t.Field("_img", &AnimationHandler::_img);
    // Read by the UpgradingArrow preset alone.
    t.Field("rect", &AnimationHandler::rect);
    t.Field("image", &AnimationHandler::image);
    // Fires at the end of Enter, Close, Fade and UpgradingArrow when Loop is off, and at the end
    // of Fill. Patrol and fadenOut never raise it, so content must not wait for it there.
    t.Event("callBack", &AnimationHandler::callBack);
    // The preset methods play whatever the type is, but the start pose still follows the type.
    t.Method("EnterOnly", &AnimationHandler::EnterOnly);
    t.Method("FadeOnly", &AnimationHandler::FadeOnly);
    // The one way to play the closing motion, since a handler of type Close starts nothing when
    // enabled.
    t.Method("CloseOnly", &AnimationHandler::CloseOnly);
    t.Method("Arrow", &AnimationHandler::Arrow);
    t.Method("Patrol", &AnimationHandler::Patrol);
    t.Method("Fill", &AnimationHandler::Fill);
    t.Method("FadenOut", &AnimationHandler::FadenOut);
}

JD_REGISTER_COMPONENT(Countdown) {
    t.Field("CharacterImage", &Countdown::CharacterImage);
    t.Field("countdownFill", &Countdown::countdownFill);
    t.Field("countdownText", &Countdown::countdownText);
    t.Field("items", &Countdown::items);
    t.Field("StopWatch", &Countdown::StopWatch);
    t.Field("SkipButton", &Countdown::SkipButton);
    t.Field("ReviveBtn", &Countdown::ReviveBtn);
    t.Method("Init", &Countdown::Init);
}

// The field list comes from the shared ImageFields helper, so a change there also changes what
// content can set on this type.
JD_REGISTER_COMPONENT(CutOutImage) { ImageFields(t); }

// The spelling "Finsh" is the class's own, and the macro is given the class name, so correcting it
// means changing the class and whatever refers to it together.
JD_REGISTER_COMPONENT(DistanceToFinshLine) {
    t.Field("progressBar", &DistanceToFinshLine::progressBar);
    t.Method("Dist", &DistanceToFinshLine::Dist);
}

JD_REGISTER_COMPONENT(FixedTouchField) { t.Field("Help", &FixedTouchField::Help); }

// Methods only: content can call these two but has no fields to set.
JD_REGISTER_COMPONENT(GameButtons) {
    t.Method("StartGame", &GameButtons::StartGame);
    t.Method("RestartLevel", &GameButtons::RestartLevel);
}

JD_REGISTER_COMPONENT(IndexOfAccessories) { t.Field("id", &IndexOfAccessories::id); }

JD_REGISTER_COMPONENT(KeyShortcut) {
    t.Field("key", &KeyShortcut::key);
    // Registered with Event rather than Field, like callBack on AnimationHandler.
    t.Event("onKey", &KeyShortcut::onKey);
}

JD_REGISTER_COMPONENT(LevelFailpanel) {
    t.Field("ReasonText", &LevelFailpanel::ReasonText);
    t.Method("Revive", &LevelFailpanel::Revive);
    t.Method("NoThanks", &LevelFailpanel::NoThanks);
}

// An empty body still registers the type; it just offers content no fields, events or methods.
JD_REGISTER_COMPONENT(performance) {}

JD_REGISTER_COMPONENT(ProgressionHandler) {
    t.Field("progressionBarImages", &ProgressionHandler::progressionBarImages);
    t.Field("tick", &ProgressionHandler::tick);
}
JD_REGISTER_COMPONENT(LevelId_Text) { t.Field("offset", &LevelId_Text::offset); }

JD_REGISTER_COMPONENT(RaceResult) {
    t.Field("Won", &RaceResult::Won);
    t.Field("Lost", &RaceResult::Lost);
}

// A struct rather than a component: it groups a button with its two state entries as one value.
JD_REGISTER_STRUCT(BttonsOnOff) {
    t.Field("btn", &BttonsOnOff::btn);
    t.Field("OnState", &BttonsOnOff::OnState);
    t.Field("OffState", &BttonsOnOff::OffState);
}
// Names keep the case of the members, so "close" and "showSettings" start small while "Enable"
// starts with a capital.
JD_REGISTER_COMPONENT(SettingsPanel) {
    t.Field("_Vibration", &SettingsPanel::_Vibration);
    t.Field("Music", &SettingsPanel::Music);
    t.Method("Enable", &SettingsPanel::Enable);
    t.Method("close", &SettingsPanel::close);
    t.Method("showSettings", &SettingsPanel::showSettings);
    t.Method("VibBtn", &SettingsPanel::VibBtn);
    t.Method("SoundBtn", &SettingsPanel::SoundBtn);
    t.Method("PrivacyPolicyLink", &SettingsPanel::PrivacyPolicyLink);
    t.Method("UpdateBtns", &SettingsPanel::UpdateBtns);
}

// Claim, NoThanks and Hide are also registered for ShowAccessories and TreasureHuntPanel. Each
// entry binds its own class's method, so a name has to be unique within one component, not across
// them.
JD_REGISTER_COMPONENT(ShieldPanel) {
    t.Method("Claim", &ShieldPanel::Claim);
    t.Method("NoThanks", &ShieldPanel::NoThanks);
    t.Method("Init", &ShieldPanel::Init);
    t.Method("Hide", &ShieldPanel::Hide);
}

JD_REGISTER_COMPONENT(ShieldTimer) {
    t.Field("Bar", &ShieldTimer::Bar);
    t.Field("fillImg", &ShieldTimer::fillImg);
    t.Field("shieldTime", &ShieldTimer::shieldTime);
    t.Field("TimerText", &ShieldTimer::TimerText);
}

// Shares the names _Vibration, Music, VibBtn and SoundBtn with SettingsPanel, but the entries are
// separate: a rename in one does not carry over to the other.
JD_REGISTER_COMPONENT(ShopPanelOn) {
    t.Field("_Vibration", &ShopPanelOn::_Vibration);
    t.Field("Music", &ShopPanelOn::Music);
    t.Method("VibBtn", &ShopPanelOn::VibBtn);
    t.Method("SoundBtn", &ShopPanelOn::SoundBtn);
}

JD_REGISTER_COMPONENT(ShopTabs) {
    t.Field("Pages", &ShopTabs::Pages);
    t.Field("TabButtons", &ShopTabs::TabButtons);
    t.Field("OnColor", &ShopTabs::OnColor);
    t.Field("OffColor", &ShopTabs::OffColor);
    t.Method("Open", &ShopTabs::Open);
    t.Method("Close", &ShopTabs::Close);
}

JD_REGISTER_COMPONENT(ShowAccessories) {
    t.Field("allAccessories", &ShowAccessories::allAccessories);
    t.Field("shopManager", &ShowAccessories::shopManager);
    t.Method("Claim", &ShowAccessories::Claim);
    t.Method("NoThanks", &ShowAccessories::NoThanks);
    t.Method("Hide", &ShowAccessories::Hide);
}

JD_REGISTER_COMPONENT(showFPS) {}

JD_REGISTER_COMPONENT(SizeHint) {
    t.Field("Grow", &SizeHint::Grow);
    t.Field("Shrink", &SizeHint::Shrink);
    t.Field("bobHeight", &SizeHint::bobHeight);
    t.Field("bobsPerSecond", &SizeHint::bobsPerSecond);
}

// Nested inside TreasureItemDetail and registered under its qualified name. Its Name is a
// different member from the Name registered for the outer struct below.
JD_REGISTER_STRUCT(TreasureItemDetail::Entry) {
    t.Field("sprite", &TreasureItemDetail::Entry::sprite);
    t.Field("Name", &TreasureItemDetail::Entry::Name);
}
JD_REGISTER_STRUCT(TreasureItemDetail) {
    t.Field("Parent", &TreasureItemDetail::Parent);
    t.Field("image", &TreasureItemDetail::image);
    t.Field("Name", &TreasureItemDetail::Name);
    t.Field("wearableType", &TreasureItemDetail::wearableType);
    t.Field("SpriteData", &TreasureItemDetail::SpriteData);
}
JD_REGISTER_COMPONENT(TreasureHuntPanel) {
    t.Field("Details", &TreasureHuntPanel::Details);
    t.Method("Claim", &TreasureHuntPanel::Claim);
    t.Method("NoThanks", &TreasureHuntPanel::NoThanks);
    t.Method("Hide", &TreasureHuntPanel::Hide);
}

JD_REGISTER_COMPONENT(TutorialHand) {
    t.Field("Hand", &TutorialHand::Hand);
    t.Field("MaxPos", &TutorialHand::MaxPos);
    t.Field("MinPos", &TutorialHand::MinPos);
    t.Field("SliderBtn", &TutorialHand::SliderBtn);
    t.Field("Focus", &TutorialHand::Focus);
    t.Method("MoveToFull", &TutorialHand::MoveToFull);
    t.Method("MoveToMin", &TutorialHand::MoveToMin);
    t.Method("Stop", &TutorialHand::Stop);
}

// Max is 0 and Min is 1, the reverse of the order one might expect; the numbers must stay equal to
// the enumerators.
JD_REGISTER_ENUM(TutorialPoint::TutorialTargetPos, {{"Max", 0}, {"Min", 1}});
JD_REGISTER_COMPONENT(TutorialPoint) {
    t.Field("tutorialTargetPos", &TutorialPoint::tutorialTargetPos);
    t.Field("DesiredValue", &TutorialPoint::DesiredValue);
    t.Method("InitTutorial", &TutorialPoint::InitTutorial);
    t.Method("StopAndResume", &TutorialPoint::StopAndResume);
}

JD_REGISTER_COMPONENT(UIManager) {
    // The string repeats the member's spelling, as does "OnTreasureRecieved" below. Correcting
    // either string here alone would cut off content that uses the present name.
    t.Field("sheildOrAccessories", &UIManager::sheildOrAccessories);
    t.Field("SettingsBtn", &UIManager::SettingsBtn);
    // A member of UIManager, unrelated by this entry to the ShopBtn class whose objects ShopSystem
    // keeps in Data.
    t.Field("ShopBtn", &UIManager::ShopBtn);
    t.Field("RestartBtn", &UIManager::RestartBtn);
    t.Field("StartWithShieldBtn", &UIManager::StartWithShieldBtn);
    t.Field("HandTutorial", &UIManager::HandTutorial);
    t.Field("ScalePanel", &UIManager::ScalePanel);
    t.Field("Tutorialpanel", &UIManager::Tutorialpanel);
    t.Field("ShopPanel", &UIManager::ShopPanel);
    t.Field("levelFailpanel", &UIManager::levelFailpanel);
    t.Field("beatopponentText", &UIManager::beatopponentText);
    t.Field("settingsPanel", &UIManager::settingsPanel);
    t.Field("shieldTimer", &UIManager::shieldTimer);
    t.Field("_shieldPanel", &UIManager::_shieldPanel);
    t.Field("treasureHuntPanel", &UIManager::treasureHuntPanel);
    // ShieldBtn and HandleShieldBtn are two separate methods, so content has to name the one it
    // means.
    t.Method("ShieldBtn", &UIManager::ShieldBtn);
    t.Method("OnTreasureRecieved", &UIManager::OnTreasureRecieved);
    t.Method("OnTreasureFailed", &UIManager::OnTreasureFailed);
    t.Method("HandleSettingsPanel", &UIManager::HandleSettingsPanel);
    t.Method("OnGameStart", &UIManager::OnGameStart);
    t.Method("OnRevive", &UIManager::OnRevive);
    t.Method("HandleShieldBtn", &UIManager::HandleShieldBtn);
    t.Method("EnableShop", &UIManager::EnableShop);
    t.Method("CloseTutorial", &UIManager::CloseTutorial);
}

}  // namespace jd
