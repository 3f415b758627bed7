#pragma once
// Stand-in for an ad network's client (the primary mediation network and the secondary one are two
// instances). As the real clients do, it starts, loads and answers on its own thread after a delay
// (ClientThread): loads fill or not by the configured fill rate (drawn from the one seeded generator
// when the load is asked), full-screen ads show as an overlay with the network's name, a countdown and
// a close button that pauses the game under it (Engine::SetGamePaused) until it closes, banners and the
// MREC as views at their anchors. Callbacks run on the client's
// thread; callers post them to the main thread. Every call and answer goes to the trace ("ad" with
// "client") and events.jsonl. Calls are main-thread only unless they say otherwise.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "platform/math/math.hpp"
#include "platform/services/services_config.hpp"

namespace jd {

class ClientThread;
class GameObject;

enum class AdKind { Banner, Mrec, Interstitial, Rewarded, AppOpen };
const char* AdKindName(AdKind k);

// What a paid event carries: the revenue in currency units and in millionths, and its currency.
struct AdRevenue {
    double value = 0;
    int64_t micros = 0;
    std::string currency = "USD";
    std::string network;
};

class AdNetworkClient {
public:
    struct ShowCallbacks {
        std::function<void()> displayed;
        std::function<void()> hidden;  // the player closed it
        std::function<void()> rewarded;  // a rewarded ad watched to the end, before hidden
        std::function<void(const AdRevenue&)> paid;
    };
    struct ViewCallbacks {
        std::function<void()> loaded;
        std::function<void(const std::string& error)> failed;
        std::function<void(const AdRevenue&)> paid;
    };
    using LoadDone = std::function<void(bool filled, const std::string& error)>;

    static AdNetworkClient& Primary();
    static AdNetworkClient& Secondary();

    const AdNetworkSettings& settings() const;
    const std::string& name() const { return id_; }

    // onStarted runs on the client's thread once the network has started.
    void Initialize(std::function<void()> onStarted);
    bool initialized() const;
    // Options the network is told at start (age-restricted user, SDK key, consent, ...): traced, a
    // secret one (the SDK key) only as "redacted", never its value.
    void SetOption(const std::string& key, const std::string& value, bool secret = false);
    std::string Option(const std::string& key) const;

    // Loads a full-screen ad for the unit. Nothing before the start or for an empty unit (done gets an
    // error). extras ride with the request (the consent extra "npa").
    void Load(AdKind kind, const std::string& unit, LoadDone done, std::map<std::string, std::string> extras = {});
    bool IsReady(AdKind kind, const std::string& unit) const;
    // Shows the ready ad: false (and nothing happens) when there is none or another ad is on screen.
    bool Show(AdKind kind, const std::string& unit, ShowCallbacks callbacks);

    // Banner and MREC views: created, loaded at once, shown and hidden. A view shows itself when its ad
    // has loaded if showOnLoad is set (the secondary network's views do). With the extra
    // "auto_refresh" = "true" it loads a new ad every bannerRefreshSeconds of real time while it is shown
    // or has no ad, each answer running loaded or failed (and paid) again. position: 0 Top, 1 Bottom,
    // 2 TopLeft, 3 TopRight, 4 BottomLeft, 5 BottomRight, 6 Center. width in dp (the MREC is 300x250).
    int CreateView(AdKind kind, const std::string& unit, int position, float widthDp, bool showOnLoad,
                   ViewCallbacks callbacks, std::map<std::string, std::string> extras = {});
    void ShowView(int view);
    void HideView(int view);
    void DestroyView(int view);
    bool ViewShown(int view) const;
    bool ViewLoaded(int view) const;
    GameObject* ViewObject(int view) const;

    // The app-state notification (foreground/background) that the secondary client raises.
    void SetAppStateListener(std::function<void(bool foreground)> listener);
    void RaiseAppState(bool foreground);

    // Height in pixels of a banner view on a screen of this size (50 dp): the strip a banner keeps at
    // its edge, whether or not one is loaded (SafeArea).
    static float BannerStripPixels(Vector2 screenSize);
    // Banner views this wide or wider take the screen's whole width (the full adaptive banner).
    static constexpr float kFullWidthDp = 360.f;

    // The full-screen ad on screen, whichever network shows it.
    static bool FullScreenShowing();
    static GameObject* FullScreenObject();
    // Closes it: watchedToEnd first plays it to its end (a rewarded ad then earns its reward).
    // False when no ad is on screen.
    static bool CloseFullScreen(bool watchedToEnd);

    // Shows and hides the view objects as their state says (main thread, once a frame).
    void ApplyViews();

    // Back to not started, no ads, no views (tests; the end of a run).
    void Reset();
    ClientThread& thread();

    struct Impl;

private:
    explicit AdNetworkClient(std::string id, bool primary);
    ~AdNetworkClient();
    void LoadView(int view);  // main thread: fill is drawn here
    std::string id_;
    bool primary_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace jd
