/*
 * Plays the part of an ad network inside the game, with ad screens and banners drawn as overlay
 * objects. Calls record an event and post a job to the client's thread; after the set delay the
 * job updates the state under the mutex, then runs the caller's callbacks with the mutex released.
 * Scene objects are touched on the main thread, where a tick per frame counts down the full-screen
 * ad and makes views follow their state. A full-screen ad needs Initialize to finish, then Load,
 * then Show, which uses the loaded ad up. Both clients share one full-screen slot.
 */
#include "platform/services/ad_network_client.hpp"

#include <cmath>
#include <set>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/core/random.hpp"
#include "platform/core/time.hpp"
#include "platform/core/trace.hpp"
#include "platform/services/client_thread.hpp"
#include "platform/services/metrics.hpp"
#include "platform/services/overlay_ui.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/selectable.hpp"

namespace jd {

// These names go into the event and trace lines. A value outside the enum gives "unknown".
const char* AdKindName(AdKind k) {
    switch (k) {
        case AdKind::Banner: return "banner";
        case AdKind::Mrec: return "mrec";
        case AdKind::Interstitial: return "interstitial";
        case AdKind::Rewarded: return "rewarded";
        case AdKind::AppOpen: return "appopen";
    }
    return "unknown";
}

namespace {
using namespace overlay;

constexpr float kDpToCanvas = 3.f;  // a 1080-unit-wide canvas is a 360 dp wide phone screen
constexpr float kBannerDp = 50.f;
// Higher than the views' order, so a full-screen ad lies over the banners.
constexpr int kOverlayOrder = 1000;
constexpr int kViewOrder = 900;

// The one full-screen ad on screen, whichever client it belongs to. The scene references can turn
// null when something else destroys the objects, so they are tested before use. `remaining` counts
// real seconds down and decides whether a rewarded ad has been earned.
struct Showing {
    AdNetworkClient* client = nullptr;
    AdKind kind = AdKind::Interstitial;
    AdNetworkClient::ShowCallbacks callbacks;
    Ref<GameObject> overlay;
    Ref<Text> countdown;
    Ref<Text> hint;
    double remaining = 0;
};
std::unique_ptr<Showing> g_showing;  // main thread only
// InstallTick compares it with the current serial, so an engine gets the tick and the focus
// listener once, and a new engine gets its own.
uint64_t g_tickEngine = 0;  // serial of the engine that ticks the screens

// One trace line and one events.jsonl line per call and answer. Answers come on the client's thread;
// their trace line is written by the main thread right after, in the same frame.
void Record(const std::string& client, std::string_view kind, std::string_view format, std::string_view unit,
            std::string_view detail = {}, ClientThread* from = nullptr) {
    // The events line is written at once, on whichever thread calls.
    AppendEventsLine(client, kind, {{"format", format}, {"unit", unit}, {"detail", detail}});
    // Copies every text, because the string views may point to data that is gone by the time the
    // main thread runs this.
    auto trace = [client, kind = std::string(kind), format = std::string(format), unit = std::string(unit),
                  detail = std::string(detail)] {
        TraceEvent e("ad");
        e.Field("client", client).Field("kind", kind).Field("format", format).Field("unit", unit);
        if (!detail.empty()) e.Field("detail", detail);
    };
    if (from)
        from->AfterJobsOnMain(std::move(trace));
    else
        trace();
}

// Anchors are fractions of the parent's width and height. A number outside 0 to 6 gets the same
// anchor as 1.
Vector2 AnchorOf(int position) {
    switch (position) {
        case 0: return {0.5f, 1.f};
        case 1: return {0.5f, 0.f};
        case 2: return {0.f, 1.f};
        case 3: return {1.f, 1.f};
        case 4: return {0.f, 0.f};
        case 5: return {1.f, 0.f};
        case 6: return {0.5f, 0.5f};
    }
    return {0.5f, 0.f};
}

Color NetworkColour(bool primary) { return primary ? Color(0.93f, 0.45f, 0.18f, 1.f) : Color(0.2f, 0.45f, 0.9f, 1.f); }

// A full-screen ad pauses the game under it, as another app's screen does on a phone.
void CoverGame(bool covered) {
    if (Engine* e = Engine::Current()) e->SetGamePaused(covered);
}

std::string CountdownText(AdKind kind, double remaining) {
    // Rounded up, so 4.2 shows as 5 and the last part of a second still reads 1. The finished text
    // appears at exactly 0 or less, the same limit at which CloseFullScreen grants the reward.
    int s = int(std::ceil(std::max(0.0, remaining)));
    if (kind == AdKind::Rewarded) return s > 0 ? Str("Reward in ", s, " s") : std::string("Reward earned");
    return s > 0 ? Str(s, " s") : std::string("Ad finished");
}

}  // namespace

// `m` guards the fields from `started` down to `appState`, which the main thread and the client's
// thread both use. It isn't recursive, so it must be released before a callback or another method
// that locks it is called.
struct AdNetworkClient::Impl {
    ClientThread thread;
    mutable std::mutex m;
    bool started = false;
    bool starting = false;
    // Holds one entry per kind and unit: two loads of the same unit before a Show still make one
    // ad.
    std::set<std::pair<AdKind, std::string>> ready;
    std::map<std::string, std::string> options;
    struct View {
        AdKind kind;
        std::string unit;
        int position;
        float widthDp;
        bool showOnLoad;
        // A view is on screen only when it is both `loaded` and `wanted`; ApplyViews puts the two
        // together.
        bool loaded = false;
        bool wanted = false;  // shown once loaded
        ViewCallbacks callbacks;
        Ref<GameObject> object;  // main thread
        bool autoRefresh = false;
        double refreshIn = -1;  // real seconds until the next load; -1 while one is on its way
    };
    std::map<int, View> views;
    int nextView = 1;
    std::function<void(bool)> appState;
    explicit Impl(std::string name) : thread(std::move(name)) {}
};

AdNetworkClient::AdNetworkClient(std::string id, bool primary)
    : id_(std::move(id)), primary_(primary), impl_(std::make_unique<Impl>(id_)) {}
// Defined here because destroying the unique_ptr needs the complete Impl.
AdNetworkClient::~AdNetworkClient() = default;

// Both clients are function statics, made on first use and kept until the program ends. The posted
// jobs hold a bare client pointer and rely on that.
AdNetworkClient& AdNetworkClient::Primary() {
    static AdNetworkClient c("primary_ads", true);
    return c;
}
AdNetworkClient& AdNetworkClient::Secondary() {
    static AdNetworkClient c("secondary_ads", false);
    return c;
}

ClientThread& AdNetworkClient::thread() { return impl_->thread; }

// Read from the configuration at each use, so a changed setting counts from the next call on.
const AdNetworkSettings& AdNetworkClient::settings() const {
    return primary_ ? ServicesConfig::Get().primary : ServicesConfig::Get().secondary;
}

namespace {
// Ticks the full-screen countdown and shows or hides views on the main thread, once per frame, paused
// game or not: the ad runs on the frames' own clock.
void TickScreens();
// The tick and the focus subscription are added to one engine, so the entry points that depend on
// them call this each time; it returns early when this engine has them already. An ad left over
// from an earlier engine is dropped without its callbacks.
void InstallTick() {
    Engine* e = Engine::Current();
    if (!e || e->serial() == g_tickEngine) return;
    g_tickEngine = e->serial();
    g_showing.reset();
    e->AddSystem(Phase::Overlay, [] { TickScreens(); });
    // The secondary client tells its listener when the app leaves or returns to the foreground.
    e->applicationFocus.Subscribe([](bool focused) { AdNetworkClient::Secondary().RaiseAppState(focused); });
}
}  // namespace

void AdNetworkClient::Initialize(std::function<void()> onStarted) {
    InstallTick();
    {
        std::lock_guard lk(impl_->m);
        // `starting` covers the time until the job has run, so a second call in between doesn't
        // start the network again.
        if (impl_->started || impl_->starting) return;
        impl_->starting = true;
    }
    Record(id_, "initialize", "", "");
    impl_->thread.Post(settings().initSeconds, [this, cb = std::move(onStarted)] {
        {
            std::lock_guard lk(impl_->m);
            // Set before onStarted runs, so a Load made from inside that callback is already
            // accepted. The lock ends first, since Load takes it too.
            impl_->started = true;
            impl_->starting = false;
        }
        Record(id_, "initialized", "", "", {}, &impl_->thread);
        if (cb) cb();
    });
}

bool AdNetworkClient::initialized() const {
    std::lock_guard lk(impl_->m);
    return impl_->started;
}

// The value is stored as given, but for a secret one the record says just whether there was a
// value.
void AdNetworkClient::SetOption(const std::string& key, const std::string& value, bool secret) {
    {
        std::lock_guard lk(impl_->m);
        impl_->options[key] = value;
    }
    Record(id_, "option", key, "", secret ? (value.empty() ? "none" : "redacted") : value);
}

// An option that was never set reads the same as one set to empty.
std::string AdNetworkClient::Option(const std::string& key) const {
    std::lock_guard lk(impl_->m);
    auto it = impl_->options.find(key);
    return it == impl_->options.end() ? std::string() : it->second;
}

// Asks for one ad and answers through `done`. The extras serve the record alone, joined in key
// order: a = 1 and b = 2 become "a=1,b=2".
void AdNetworkClient::Load(AdKind kind, const std::string& unit, LoadDone done, std::map<std::string, std::string> extras) {
    std::string detail;
    for (auto& [k, v] : extras) detail += (detail.empty() ? "" : ",") + k + "=" + v;
    if (!initialized() || unit.empty()) {
        std::string why = unit.empty() ? "empty unit id" : "network not started";
        Record(id_, "load_refused", AdKindName(kind), unit, why);
        // A refusal is answered through the client's thread as well, so callers handle it like any
        // other answer.
        impl_->thread.Post(0, [done = std::move(done), why] {
            if (done) done(false, why);
        });
        return;
    }
    // The fill is decided now, on the main thread, so the seeded generator is drawn in a fixed order.
    const bool filled = settings().fill >= 1.0 || (settings().fill > 0.0 && Random::value() < float(settings().fill));
    Record(id_, "load", AdKindName(kind), unit, detail);
    impl_->thread.Post(settings().latency, [this, kind, unit, filled, done = std::move(done)] {
        if (filled) {
            // The ad is marked ready before `done` runs, so IsReady is already true inside the
            // callback. A failed load adds nothing and leaves an ad loaded earlier in place.
            std::lock_guard lk(impl_->m);
            impl_->ready.insert({kind, unit});
        }
        Record(id_, filled ? "loaded" : "load_failed", AdKindName(kind), unit, filled ? "" : "No Fill", &impl_->thread);
        if (done) done(filled, filled ? "" : "No Fill");
    });
}

bool AdNetworkClient::IsReady(AdKind kind, const std::string& unit) const {
    std::lock_guard lk(impl_->m);
    return impl_->ready.count({kind, unit}) > 0;
}

// Runs on the main thread, as it builds objects and uses g_showing. A refusal returns false and
// runs none of the callbacks.
bool AdNetworkClient::Show(AdKind kind, const std::string& unit, ShowCallbacks callbacks) {
    InstallTick();
    if (g_showing || !IsReady(kind, unit)) {
        Record(id_, "show_refused", AdKindName(kind), unit, g_showing ? "another ad is on screen" : "no ad ready");
        return false;
    }
    {
        std::lock_guard lk(impl_->m);
        // One load pays for one showing: the next Show of this unit needs a new Load.
        impl_->ready.erase({kind, unit});
    }
    Record(id_, "show", AdKindName(kind), unit);
    auto s = std::make_unique<Showing>();
    s->client = this;
    s->kind = kind;
    // TickScreens counts this down in real time, as game time stands still under the ad.
    s->remaining = settings().adSeconds;
    s->callbacks = std::move(callbacks);

    // The ad covers the app and takes its touches, and the game stands still under it until it closes
    // (a script's clock goes on, so "ad close" / "ad watch" come due while it is up).
    GameObject* root = ScreenRoot("AdOverlay", kOverlayOrder);
    GameObject* back = Child(root, "Backdrop");
    RectTransform::Of(back)->Stretch();
    AddImage(back, Color(0.06f, 0.06f, 0.1f, 0.97f), "", true);
    GameObject* card = Child(root, "Card");
    RectTransform::Of(card)->SetPoint({0.5f, 0.5f}, {900.f, 1200.f});
    AddImage(card, NetworkColour(primary_), "rounded", false);
    const char* label = kind == AdKind::Rewarded ? "Rewarded video" : kind == AdKind::AppOpen ? "App-open ad" : "Interstitial ad";
    AddText(card, "Network", {0.5f, 0.86f}, {860.f, 120.f}, settings().name, 64, true);
    AddText(card, "Format", {0.5f, 0.74f}, {860.f, 90.f}, label, 52);
    Text* count = AddText(card, "Countdown", {0.5f, 0.48f}, {860.f, 220.f}, CountdownText(kind, s->remaining), 110, true);
    Text* hint = AddText(card, "Hint", {0.5f, 0.24f}, {860.f, 120.f},
                         kind == AdKind::Rewarded ? "Watch to the end to get the reward" : "Thanks for playing Jelly Dash", 40);
    GameObject* close = Child(root, "Close");
    RectTransform::Of(close)->SetPoint({0.9f, 0.93f}, {150.f, 150.f});
    AddImage(close, Color(1.f, 1.f, 1.f, 0.9f), "circle", true);
    auto* button = close->AddComponent<Button>();
    // The X never claims the ad was watched, yet a rewarded ad still pays if its countdown has run
    // out, because CloseFullScreen looks at the time left.
    button->onClick.Subscribe([] { CloseFullScreen(false); });
    Text* x = AddText(close, "Label", {0.5f, 0.5f}, {150.f, 150.f}, "X", 70, true);
    x->color = Color(0.1f, 0.1f, 0.15f, 1.f);
    s->overlay = root;
    s->countdown = count;
    s->hint = hint;
    // From here on Show is refused for both clients, until the slot is emptied again.
    g_showing = std::move(s);
    CoverGame(true);

    const AdNetworkSettings& cfg = settings();
    double usd = kind == AdKind::Rewarded ? cfg.rewardedUsd : kind == AdKind::AppOpen ? cfg.appOpenUsd : cfg.interstitialUsd;
    // Micros are millionths of the currency: 0.02 becomes 20000. Rounding keeps a product that
    // falls a hair below the whole number from losing a micro, as a plain cast would.
    AdRevenue paid{usd, int64_t(std::llround(usd * 1e6)), cfg.currency, cfg.name};
    // The callbacks are copied into the job, since g_showing belongs to the main thread and may be
    // empty when the job runs. They aren't moved out, because the reward and hidden callbacks stay
    // behind for CloseFullScreen.
    impl_->thread.Post(0, [this, kind, unit, displayed = g_showing->callbacks.displayed, onPaid = g_showing->callbacks.paid, paid] {
        Record(id_, "displayed", AdKindName(kind), unit, {}, &impl_->thread);
        if (displayed) displayed();
        Record(id_, "paid", AdKindName(kind), unit, Str(paid.micros, " micros ", paid.currency), &impl_->thread);
        if (onPaid) onPaid(paid);
    });
    return true;
}

// The view's canvas is an overlay ScreenRoot: reference 1080 x 1920, matching width and height alike.
float AdNetworkClient::BannerStripPixels(Vector2 screen) {
    // 50 dp times 3 makes 150 canvas units, so a canvas scale of 2 gives a strip of 300 pixels.
    return kBannerDp * kDpToCanvas * Canvas::ScaleFor(screen, overlay::kReference, overlay::kMatch);
}

bool AdNetworkClient::FullScreenShowing() { return g_showing != nullptr; }
GameObject* AdNetworkClient::FullScreenObject() { return g_showing ? g_showing->overlay.get() : nullptr; }

// Ends the full-screen ad of either client; false when there is none. A rewarded ad closed with 3
// seconds left sends only `hidden`, while one at 0, or closed with `watchedToEnd`, sends
// `rewarded` and then `hidden`.
bool AdNetworkClient::CloseFullScreen(bool watchedToEnd) {
    if (!g_showing) return false;
    // Taking the ad out of the slot first means it already counts as closed while the rest is
    // cleaned up.
    std::unique_ptr<Showing> s = std::move(g_showing);
    CoverGame(false);
    if (watchedToEnd) s->remaining = 0;
    const bool earned = s->kind == AdKind::Rewarded && s->remaining <= 0;
    if (GameObject* o = s->overlay.get()) Destroy(o);
    AdNetworkClient* client = s->client;
    Record(client->id_, "close", AdKindName(s->kind), "", earned ? "reward earned" : s->kind == AdKind::Rewarded ? "closed early" : "");
    // `s` ends with this function, so the job takes the callbacks over.
    client->impl_->thread.Post(0, [client, kind = s->kind, earned, cb = std::move(s->callbacks)] {
        if (earned) {
            Record(client->id_, "reward", AdKindName(kind), "", {}, &client->impl_->thread);
            // Comes before `hidden`, so a listener that acts on closing already knows whether the
            // reward was earned.
            if (cb.rewarded) cb.rewarded();
        }
        Record(client->id_, "hidden", AdKindName(kind), "", {}, &client->impl_->thread);
        if (cb.hidden) cb.hidden();
    });
    return true;
}

// Makes the view's hidden object and starts its first load. The returned id stays the only handle
// to the view; ids count up from 1 per client, and Reset doesn't restart them, so an old id can't
// come to mean a newer view.
int AdNetworkClient::CreateView(AdKind kind, const std::string& unit, int position, float widthDp, bool showOnLoad,
                                ViewCallbacks callbacks, std::map<std::string, std::string> extras) {
    InstallTick();
    int id = 0;
    {
        std::lock_guard lk(impl_->m);
        id = impl_->nextView++;
        // Filled by position, so a field added to View or moved there must be matched here.
        Impl::View v{kind, unit, position, widthDp, showOnLoad, false, false, std::move(callbacks), {}, false, -1};
        auto refresh = extras.find("auto_refresh");
        v.autoRefresh = refresh != extras.end() && refresh->second == "true";
        impl_->views[id] = std::move(v);
    }
    std::string detail = Str("position ", position, " width ", widthDp);
    for (auto& [k, v] : extras) detail += "," + k + "=" + v;
    Record(id_, "view_create", AdKindName(kind), unit, detail);

    // The view's object exists from the start and stays hidden until it has an ad and is wanted.
    GameObject* root = ScreenRoot(kind == AdKind::Mrec ? "MrecAd" : "BannerAd", kViewOrder);
    GameObject* frame = Child(root, "Frame");
    Vector2 anchor = AnchorOf(position);
    // An MREC ignores `widthDp` and is 900 x 750 canvas units; a banner of 320 dp becomes 960 x
    // 150.
    Vector2 size = kind == AdKind::Mrec ? Vector2(300.f, 250.f) * kDpToCanvas : Vector2(widthDp * kDpToCanvas, kBannerDp * kDpToCanvas);
    auto* rt = RectTransform::Of(frame);
    rt->SetPoint(anchor, size);
    if (kind == AdKind::Banner && widthDp >= kFullWidthDp) {
        // The full adaptive banner is as wide as the screen, whatever its shape.
        rt->anchorMin.x = 0.f;
        rt->anchorMax.x = 1.f;
        rt->sizeDelta.x = 0.f;
    }
    AddImage(frame, primary_ ? Color(0.98f, 0.93f, 0.85f, 1.f) : Color(0.88f, 0.93f, 1.f, 1.f), "", true);
    Text* t = AddText(frame, "Label", {0.5f, 0.5f}, size, Str(settings().name, kind == AdKind::Mrec ? " MREC 300x250" : " banner"),
                      kind == AdKind::Mrec ? 56 : 44, true);
    t->color = NetworkColour(primary_);
    root->SetActive(false);
    {
        std::lock_guard lk(impl_->m);
        impl_->views[id].object = root;
    }
    // Comes last, when the object is stored and ready for ApplyViews to switch on.
    LoadView(id);
    return id;
}

// Used for the first load and for each refresh. An unknown id does nothing.
void AdNetworkClient::LoadView(int id) {
    std::string unit;
    {
        std::lock_guard lk(impl_->m);
        auto it = impl_->views.find(id);
        if (it == impl_->views.end()) return;
        unit = it->second.unit;
    }
    // An empty unit fails without drawing a random number, and so does a fill of 0; a fill of 1 or
    // more succeeds without one. In between, 0.7 succeeds when the drawn value is below 0.7.
    const bool filled = !unit.empty() && (settings().fill >= 1.0 || (settings().fill > 0.0 && Random::value() < float(settings().fill)));
    const AdNetworkSettings& cfg = settings();
    AdRevenue paid{cfg.bannerUsd, int64_t(std::llround(cfg.bannerUsd * 1e6)), cfg.currency, cfg.name};
    // The job carries the id, not a pointer to the view, because the view can be destroyed before
    // the answer comes.
    impl_->thread.Post(cfg.latency, [this, id, filled, paid] {
        ViewCallbacks cb;
        std::string unitId;
        AdKind kind = AdKind::Banner;
        {
            std::lock_guard lk(impl_->m);
            auto it = impl_->views.find(id);
            if (it == impl_->views.end()) return;  // destroyed while loading
            // A failed refresh also clears `loaded`, so the view disappears until a later load
            // succeeds.
            it->second.loaded = filled;
            if (filled && it->second.showOnLoad) it->second.wanted = true;
            // Restarted after a failure too, which makes the refresh double as the retry.
            if (it->second.autoRefresh) it->second.refreshIn = settings().bannerRefreshSeconds;
            // Copied so that the callbacks run after the lock is released and may call ShowView or
            // HideView themselves.
            cb = it->second.callbacks;
            unitId = it->second.unit;
            kind = it->second.kind;
        }
        Record(id_, filled ? "view_loaded" : "view_failed", AdKindName(kind), unitId, filled ? "" : "No Fill", &impl_->thread);
        if (!filled) {
            if (cb.failed) cb.failed("No Fill");
            return;
        }
        if (cb.loaded) cb.loaded();
        if (cb.paid) cb.paid(paid);
    });
}

// Records the wish and touches no scene object, so callbacks on the client's thread can use it. A
// view that has no ad yet appears once one loads.
void AdNetworkClient::ShowView(int view) {
    std::lock_guard lk(impl_->m);
    if (auto it = impl_->views.find(view); it != impl_->views.end()) it->second.wanted = true;
}

void AdNetworkClient::HideView(int view) {
    std::lock_guard lk(impl_->m);
    if (auto it = impl_->views.find(view); it != impl_->views.end()) it->second.wanted = false;
}

// The entry goes first, so a load still on its way finds no view and ends quietly. The object is
// destroyed after the lock is released.
void AdNetworkClient::DestroyView(int view) {
    Ref<GameObject> object;
    {
        std::lock_guard lk(impl_->m);
        auto it = impl_->views.find(view);
        if (it == impl_->views.end()) return;
        object = it->second.object;
        impl_->views.erase(it);
    }
    Record(id_, "view_destroy", "", "", Str("view ", view));
    if (GameObject* o = object.get()) Destroy(o);
}

// Tells the state that ApplyViews works from, so it can be true shortly before the object is
// switched on.
bool AdNetworkClient::ViewShown(int view) const {
    std::lock_guard lk(impl_->m);
    auto it = impl_->views.find(view);
    return it != impl_->views.end() && it->second.loaded && it->second.wanted;
}

bool AdNetworkClient::ViewLoaded(int view) const {
    std::lock_guard lk(impl_->m);
    auto it = impl_->views.find(view);
    return it != impl_->views.end() && it->second.loaded;
}

// Null for an unknown id and for a view whose object is gone.
GameObject* AdNetworkClient::ViewObject(int view) const {
    std::lock_guard lk(impl_->m);
    auto it = impl_->views.find(view);
    return it == impl_->views.end() ? nullptr : it->second.object.get();
}

// A view's object follows its state here, on the main thread, in the frame the state changed.
// A refreshing view counts down while it is shown or has no ad (a hidden ad is not seen, so it waits).
void AdNetworkClient::ApplyViews() {
    struct Due {
        int id;
        AdKind kind;
        std::string unit;
    };
    // Collected under the lock and loaded after it, because LoadView locks the same mutex and
    // would otherwise deadlock.
    std::vector<Due> due;
    {
        std::lock_guard lk(impl_->m);
        for (auto& [id, v] : impl_->views) {
            if (GameObject* o = v.object.get()) {
                bool on = v.loaded && v.wanted;
                // Switched only on a change, not every frame.
                if (o->activeSelf() != on) o->SetActive(on);
            }
            // Skips views that don't refresh or wait for an answer, and those hidden with an ad
            // loaded. The count is kept meanwhile: with an interval of 30, a view shown for 10
            // seconds and then hidden reloads 20 seconds after it is shown again.
            if (v.refreshIn < 0 || (v.loaded && !v.wanted)) continue;
            v.refreshIn -= Time::unscaledDeltaTime;
            if (v.refreshIn <= 0) {
                // Stops the count until the load's answer sets it anew, so one refresh starts one
                // load.
                v.refreshIn = -1;
                due.push_back({id, v.kind, v.unit});
            }
        }
    }
    for (const Due& d : due) {
        Record(id_, "view_refresh", AdKindName(d.kind), d.unit, Str("view ", d.id));
        LoadView(d.id);
    }
}

// Replaces the earlier listener; an empty function turns the messages off.
void AdNetworkClient::SetAppStateListener(std::function<void(bool)> listener) {
    InstallTick();
    std::lock_guard lk(impl_->m);
    impl_->appState = std::move(listener);
}

void AdNetworkClient::RaiseAppState(bool foreground) {
    Record(id_, "app_state", foreground ? "foreground" : "background", "");
    impl_->thread.Post(0, [this, foreground] {
        std::function<void(bool)> cb;
        {
            std::lock_guard lk(impl_->m);
            // Read when the job runs, so a listener replaced after the event was raised still gets
            // it.
            cb = impl_->appState;
        }
        if (cb) cb(foreground);
    });
}

// Returns the client to its state before Initialize, options included, so both must be done again.
// The thread is cleared first, since a job left there would write into the state being emptied.
void AdNetworkClient::Reset() {
    impl_->thread.Clear();
    std::vector<Ref<GameObject>> objects;
    {
        std::lock_guard lk(impl_->m);
        impl_->started = impl_->starting = false;
        impl_->ready.clear();
        impl_->options.clear();
        // The references are gathered under the lock and the objects destroyed outside it.
        for (auto& [id, v] : impl_->views) objects.push_back(v.object);
        impl_->views.clear();
        impl_->appState = nullptr;
    }
    if (Engine::Current())
        for (auto& o : objects)
            if (GameObject* go = o.get()) Destroy(go);
    // The slot is shared, so an ad of the other client stays up.
    if (g_showing && g_showing->client == this) {
        g_showing.reset();
        CoverGame(false);
    }
}

namespace {
// Runs the countdown before the views. Views are updated under a full-screen ad as well, so their
// refresh times go on running.
void TickScreens() {
    if (g_showing) {
        Showing& s = *g_showing;
        if (!s.overlay) {  // torn down from outside (a test's engine): nothing left to close
            g_showing.reset();
            // The pause has to be lifted here, because CloseFullScreen won't run for this ad.
            CoverGame(false);
        } else {
            s.remaining -= Time::unscaledDeltaTime;
            if (Text* t = s.countdown.get()) t->text = CountdownText(s.kind, s.remaining);
            if (s.kind == AdKind::Rewarded && s.remaining <= 0)
                if (Text* h = s.hint.get()) h->text = "Close the ad to collect it";
            // Must stay the last use of `s`: closing frees the ad it refers to.
            if (s.remaining <= 0 && ServicesConfig::Get().closeAdsByThemselves) AdNetworkClient::CloseFullScreen(true);
        }
    }
    AdNetworkClient::Primary().ApplyViews();
    AdNetworkClient::Secondary().ApplyViews();
}
}  // namespace

}  // namespace jd
