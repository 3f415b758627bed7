#pragma once
// The game's own five-star popup, offered at level 2 until the player rates; four or five stars go on
// to the store's in-app review (AppRating), with the store page as its fallback. It can be closed
// without rating ("Not now"): it comes back the next time level 2 offers it.
#include <optional>
#include <string>
#include <vector>

#include "platform/content/component_decl.hpp"
#include "platform/core/component.hpp"
#include "platform/ui/selectable.hpp"

namespace jd {

class FakeRating : public Component {
public:
    JD_COMPONENT(FakeRating)

    static inline Ref<FakeRating> instance;
    Ref<GameObject> Popup;
    std::vector<Ref<GameObject>> stars;  // the filled stars, in order
    Ref<Button> Submit;
    int StarsCount = 0;

    static int onetime();  // "IsRated": 1 once submitted

    void Awake() override;
    void Start() override;
    void ShowFakeRatingPanel();
    void Rate(int count);
    void OnSubmitFakeRating();
    // "Not now": hides the popup unrated.
    void Close();
    bool Shown() const;

private:
    EventToken submitToken_ = 0;
};

// Prepares the in-app review at start and launches it when asked; a failed launch opens the store page.
class AppRating : public Component {
public:
    JD_COMPONENT(AppRating)

    static inline Ref<AppRating> instance;
    // The store's page for this game: a build setting (services.json "storePage").
    static inline std::string StorePage;
    std::optional<int> playReviewInfo;
    RoutineId reviewRoutine = 0;

    void Start() override;
    Routine InitReview(bool force);
    Routine LaunchReview();
    void RateAndReview();
    void DirectlyOpen();
};

}  // namespace jd
