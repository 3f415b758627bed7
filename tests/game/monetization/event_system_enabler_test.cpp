/*
 * Checks which EventSystem is current when a popup brings its own: EventSystemEnabler decides on
 * activation, so the test toggles the popup with and without a current system.
 */
#include <gtest/gtest.h>

#include "game/monetization/startup/event_system_enabler.hpp"
#include "fixtures/game_world.hpp"
#include "platform/ui/event_system.hpp"

using namespace jd;

TEST(EventSystemEnablerTest, APopupsOwnInputSystemStaysOffWhileTheScenesIsCurrent) {
    test::GameWorld w;
    auto* sceneSystem = w.Make("EventSystem")->AddComponent<EventSystem>();
    ASSERT_EQ(EventSystem::current, sceneSystem);

    GameObject* popup = w.Make("Popup");
    // Inactive while it is assembled, so the enabler has its m_EventSystem before activation makes
    // it choose.
    popup->SetActive(false);
    auto* own = popup->AddComponent<EventSystem>();
    auto* enabler = popup->AddComponent<EventSystemEnabler>();
    enabler->m_EventSystem = own;
    popup->SetActive(true);
    EXPECT_FALSE(own->enabled());
    EXPECT_EQ(EventSystem::current, sceneSystem);

    // Without a current one the popup's system takes over.
    popup->SetActive(false);
    sceneSystem->SetEnabled(false);
    // Switching it on and off again leaves no system current, which the next assertion confirms.
    own->SetEnabled(true);
    own->SetEnabled(false);
    ASSERT_EQ(EventSystem::current, nullptr);
    popup->SetActive(true);
    EXPECT_TRUE(own->enabled());
    EXPECT_EQ(EventSystem::current, own);
}
