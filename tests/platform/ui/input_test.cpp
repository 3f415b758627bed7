/*
 * Drives the static Input class with posted pointer and key events and checks what a frame of game
 * code would read back. Posting only queues: the events turn into touches, mouse state and key
 * edges when the input phase runs Update, so a test posts, runs w.Frames(1), then asserts. Input
 * is shared by the whole process, so an InputWorld has to exist before the first post, as its
 * constructor clears what came before.
 */
#include "fixtures/ui_fixture.hpp"

using namespace jd;

namespace {
// The backend's part: sample input at the input phase.
struct InputWorld : test::TestWorld {
    InputWorld() {
        // Without the reset, a finger or key still held at the end of one test would show up in
        // the next.
        Input::Reset();
        engine.AddSystem(Phase::Input, [] { Input::Update(); });
    }
};
}  // namespace

TEST(InputTest, TouchPhasesAndMouseEdgesAdvanceOncePerFrame) {
    InputWorld w;
    Input::PostPointerDown(0, {100, 200});
    EXPECT_EQ(Input::touchCount(), 0);  // queued until the input phase
    w.Frames(1);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), Vector2(100, 200));

    // A second Update in the same frame (the event system calls it too) must not eat the edge.
    Input::Update();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));

    w.Frames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));

    Input::PostPointerMove(0, {110, 190});
    Input::PostPointerMove(0, {130, 180});
    w.Frames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // The delta covers the whole frame, from (100, 200) to (130, 180). The last move alone would
    // give (20, -10).
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(30, -20));
    // The touch merges the two moves, but the event list keeps them apart.
    EXPECT_EQ(Input::pointerEvents().size(), 2u);

    Input::PostPointerUp(0, {130, 180});
    w.Frames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    w.Frames(1);
    // An ended touch stays readable for one frame and is then dropped.
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
}

TEST(InputTest, ATapWithinOneFrameShowsBothEdgesAndEveryEventInOrder) {
    InputWorld w;
    // Finger 3 is the only one down, and it drives mouse button 0 even though its id is not 0.
    Input::PostPointerDown(3, {10, 10});
    Input::PostPointerMove(3, {20, 10});
    Input::PostPointerUp(3, {30, 10});
    w.Frames(1);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    ASSERT_EQ(Input::touchCount(), 1);
    // A touch holds a single phase, so the release hides Began here; the full sequence can be read
    // from pointerEvents.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    const auto& ev = Input::pointerEvents();
    ASSERT_EQ(ev.size(), 3u);
    EXPECT_EQ(ev[0].kind, PointerEvent::Down);
    EXPECT_EQ(ev[1].kind, PointerEvent::Move);
    EXPECT_EQ(ev[2].kind, PointerEvent::Up);
    EXPECT_EQ(ev[2].position, Vector2(30, 10));
}

TEST(InputTest, WithMultiTouchOffASecondFingerIsIgnoredUntilItLifts) {
    InputWorld w;
    Input::multiTouchEnabled = false;
    Input::PostPointerDown(0, {100, 100});
    w.Frames(1);
    Input::PostPointerDown(1, {500, 500});
    w.Frames(1);
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_TRUE(Input::pointerEvents().empty());
    // Its moves and its release mean nothing either; the first finger goes on.
    Input::PostPointerMove(1, {510, 500});
    Input::PostPointerUp(0, {100, 100});
    w.Frames(1);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // Still held, the ignored finger does not become the tracked one.
    w.Frames(1);
    EXPECT_EQ(Input::touchCount(), 0);
    // Queue order matters: the release ends the ignoring, so the press after it in the same frame
    // counts as a new touch.
    Input::PostPointerUp(1, {510, 500});
    Input::PostPointerDown(1, {600, 600});
    w.Frames(1);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);

    // With multi-touch on, both fingers count.
    Input::multiTouchEnabled = true;
    // Finger 1 is still down from above, which makes finger 2 the second touch.
    Input::PostPointerDown(2, {50, 50});
    w.Frames(1);
    EXPECT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(5).fingerId, 0);  // out of range: a default touch
    EXPECT_TRUE(w.Logged("touch index 5 is out of range"));
}

TEST(InputTest, KeysByCodeAndByName) {
    InputWorld w;
    Input::PostKey(KeyCode::Space, true);
    w.Frames(1);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::GetKeyDown("Space"));
    EXPECT_TRUE(Input::anyKeyDown());
    w.Frames(1);
    // The edge lasts one frame while the key stays held. Names match without regard to case.
    EXPECT_FALSE(Input::GetKeyDown("space"));
    EXPECT_TRUE(Input::GetKey("space"));
    Input::PostKey(KeyCode::Space, false);
    w.Frames(1);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));

    EXPECT_EQ(KeyFromName("enter"), KeyCode::Return);
    EXPECT_EQ(KeyFromName("LeftArrow"), KeyCode::LeftArrow);
    EXPECT_EQ(KeyFromName("alpha3"), KeyCode::Alpha3);
    EXPECT_EQ(KeyFromName("F2"), KeyCode::F2);
    EXPECT_EQ(KeyFromName("no such key"), KeyCode::None);
    EXPECT_FALSE(Input::GetKeyDown("no such key"));
    // Round trip over the codes from 1 up: two codes sharing a name would fail for one of them.
    for (int k = 1; k < int(KeyCode::Count); ++k) EXPECT_EQ(KeyFromName(KeyName(KeyCode(k))), KeyCode(k));
}
