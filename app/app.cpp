/*
 * Turns parsed command-line options into one run of the game, or into a check of content files.
 * RunGame first settles everything that can make the command line unusable, then sets process-wide
 * state (log, trace, random generator, preferences, service settings), and only then builds the
 * engine, loads the content and drives frames from a recording, a fixed time step or the window.
 * That state is static and read by the engine's systems, so it has to be in place before the
 * engine block and is closed after it. Script verbs act on the running engine through the same
 * statics. RunValidate shares just the content lookup and the limits.
 */
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <thread>

#include "game/game/level_manager.hpp"
#include "game/bot/size_bot.hpp"
#include "game/monetization/services/ad_blocker_detector.hpp"
#include "game/monetization/ads/ads_manager.hpp"
#include "game/monetization/services/fake_rating.hpp"
#include "game/monetization/services/metrics_activator.hpp"
#include "game/ui/progression_handler.hpp"
#include "options.hpp"
#include "platform/backend/headless/script.hpp"
#include "platform/content/registry.hpp"
#include "platform/content/resources.hpp"
#include "platform/content/scene_loader.hpp"
#include "platform/content/validate.hpp"
#include "platform/audio/sound_synth.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/file_text.hpp"
#include "platform/core/log.hpp"
#include "platform/core/outside_answers.hpp"
#include "platform/core/random.hpp"
#include "platform/core/trace.hpp"
#include "platform/device/reachability.hpp"
#include "platform/device/system_info.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/prefs/player_prefs.hpp"
#include "platform/registration/start_up.hpp"
#include "platform/services/ad_network_client.hpp"
#include "platform/services/consent_client.hpp"
#include "platform/services/remote_config_client.hpp"
#include "platform/services/metrics.hpp"
#include "platform/services/services_config.hpp"
#include "platform/tween/tween.hpp"
#include "platform/ui/event_system.hpp"
#include "platform/ui/input.hpp"
#include "platform/ui/input_log.hpp"
#include "platform/ui/ui_actions.hpp"
#include "window_backend.hpp"

namespace fs = std::filesystem;

namespace jd::app {

// An explicit folder wins, then the XDG data folder, then the home folder, then the current one. A
// variable that is set but empty counts as unset, hence the test of its first character. With
// HOME=/home/u and no XDG_DATA_HOME the result is /home/u/.local/share/jellydash. Nothing is
// created here; RunGame does that.
std::string ResolveDataDir(const std::string& cli) {
    if (!cli.empty()) return cli;
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return (fs::path(x) / "jellydash").string();
    if (const char* h = std::getenv("HOME"); h && *h) return (fs::path(h) / ".local/share/jellydash").string();
    return (fs::current_path() / "jellydash-data").string();
}

// An empty result means that the folder named with --assets holds no start-up scene, and both
// callers turn it into exit code 2. A named folder is not replaced by a search, so a mistyped path
// cannot quietly run other content. Without --assets the result is never empty: the fallback is
// returned without the scene test.
std::string FindAssetsDir(const std::string& cli, const char* argv0) {
    std::error_code ec;
    if (!cli.empty()) {
        if (fs::is_regular_file(fs::path(cli) / "scenes/startup.json", ec)) return cli;
        std::cerr << "--assets '" << cli << "': no scenes/startup.json there; it is not a content folder\n";
        return {};
    }
    // The link names the running binary itself, whatever argv0 says when the program was started
    // through PATH or a symbolic link. Where the link cannot be read, argv0 made absolute stands
    // in.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) exe = fs::absolute(argv0, ec);
    // The nearest match going upwards wins. For /opt/jd/build/jellydash the candidates are
    // /opt/jd/build/assets, /opt/jd/assets, /opt/assets and /assets, in that order.
    for (fs::path p = exe.parent_path(); !p.empty(); p = p.parent_path()) {
        if (fs::is_regular_file(p / "assets/scenes/startup.json", ec)) return (p / "assets").string();
        if (fs::is_directory(p / "assets", ec))
            std::cerr << "assets: '" << (p / "assets").string() << "' has no scenes/startup.json; looking further\n";
        // The parent of the root is the root again, so the path would not become empty and the
        // loop would not end without this test.
        if (p == p.root_path()) break;
    }
#ifdef JD_SOURCE_DIR
    std::string fallback = std::string(JD_SOURCE_DIR) + "/assets";
#else
    std::string fallback = "assets";
#endif
    std::cerr << "assets: none beside the executable; using '" << fallback << "' (choose one with --assets)\n";
    return fallback;
}

namespace {

// What a headless demo tells the person who started it, read back from the trace it kept.
struct RunSummary {
    // Filled by the scene handler in RunGame, one ready-made text per scene change, in the order
    // of the changes.
    std::vector<std::string> scenes;
    int errors = 0;
    int warnings = 0;
    // Relies on Trace::Capture having been switched on before the run, since the counts come from
    // the captured lines rather than from counters kept during play. RunGame calls it for a demo.
    void Print(double seconds, long frames) const {
        // Counts lines that hold the text, not occurrences: a line holding it twice adds one.
        auto count = [](std::string_view needle) {
            int n = 0;
            for (auto& l : Trace::Captured()) n += l.find(needle) != std::string::npos;
            return n;
        };
        std::cout << "Jelly Dash headless run: " << seconds << " s of game time in " << frames << " frames.\n";
        std::cout << "  scenes loaded:";
        for (size_t i = 0; i < scenes.size(); ++i) std::cout << (i ? ", " : " ") << scenes[i];
        // Two kinds of needle are used. The first, as characters, is _Start\" with a backslash
        // before the quote, so it matches a name inside JSON text that was itself quoted into a
        // trace line. The form "type":"finish" has plain quotes and matches a field of the trace
        // line itself. A change in how either is written to the trace turns these counts to zero
        // without an error.
        std::cout << "\n  runs started: " << count("_Start\\\"") << ", finish chest reached: " << count("\"type\":\"finish\"")
                  << ", levels completed: " << count("_Complet\\\"") << ", levels failed: " << count("_Fail\\\"")
                  << ", sounds played: " << count("\"type\":\"sound\"")
                  << "\n  log: " << errors << " error-level lines (the game writes some diagnostics at that level), "
                  << warnings << " warnings\n";
    }
};

// Registers one handler per verb. A handler returns true when the command was carried out; on
// wrong arguments it returns false with the expected form in err. Handlers run later, while frames
// are played, so they look up objects, the screen size and the ad layer at that moment and keep no
// pointers to them.
void InstallScriptVerbs(Script& script) {
    auto parseFloat = [](const std::string& s, float& out) {
        char* end = nullptr;
        out = std::strtof(s.c_str(), &end);
        // The whole text has to be consumed: "1.5x" stops at the x and is refused. An empty text
        // also leaves end on the terminator, so it needs its own test.
        return end && *end == '\0' && !s.empty();
    };
    // "VERB X Y" in screen pixels; tap may also go without a point (the screen centre).
    auto pointVerb = [parseFloat](const char* verb, bool centreByDefault, void (*act)(Vector2)) {
        // Captures by value, because the handler outlives this call. The verb is kept as a bare
        // pointer, so it has to be a string literal or something else that lasts as long as the
        // script.
        return [=](const ScriptCommand& c, std::string& err) {
            // The centre is worked out when the command runs, so it follows the current screen
            // size: 270, 480 on a 540x960 screen.
            Vector2 p(Screen::width * 0.5f, Screen::height * 0.5f);
            // When only the first number parses, p is half overwritten, but ok is false then and p
            // is not used.
            bool ok = (c.args.empty() && centreByDefault) ||
                      (c.args.size() == 2 && parseFloat(c.args[0], p.x) && parseFloat(c.args[1], p.y));
            if (!ok) {
                err = std::string(verb) + (centreByDefault ? " takes no arguments or X Y" : " takes X Y") +
                      " in screen pixels";
                return false;
            }
            act(p);
            return true;
        };
    };
    script.On("tap", pointVerb("tap", true, [](Vector2 p) { ui::TapAt(p); }));
    script.On("press", pointVerb("press", false, [](Vector2 p) { ui::PressAt(p); }));
    script.On("drag", pointVerb("drag", false, [](Vector2 p) { ui::DragTo(p); }));
    script.On("release", [](const ScriptCommand&, std::string&) {
        // The verb takes no point of its own; the release happens at the position Input holds now.
        ui::ReleaseAt(Input::mousePosition());
        return true;
    });
    script.On("click", [](const ScriptCommand& c, std::string& err) {
        if (c.args.size() != 1) {
            err = "click takes one object path";
            return false;
        }
        return ui::ClickByPath(c.args[0]);
    });
    // Runs a method that content may bind, as a bound event would: "call Player/Blob/Body/LeftUpperLeg
    // BodyHitDetection.SlicePart". Reproduces what level content does without building the content.
    script.On("call", [](const ScriptCommand& c, std::string& err) {
        // A wrong number of arguments is folded into "no dot found", so one test covers both
        // mistakes. The split is at the first dot: "BodyHitDetection.SlicePart" gives the type
        // BodyHitDetection and the method SlicePart.
        size_t dot = c.args.size() == 2 ? c.args[1].find('.') : std::string::npos;
        if (dot == std::string::npos) {
            err = "call takes PATH Type.Method";
            return false;
        }
        GameObject* go = GameObject::Find(c.args[0]);
        const content::ComponentType* type = content::Registry::Find(c.args[1].substr(0, dot));
        // Each lookup may come back null (no such object, no such type, a type without findOn, no
        // such component), and the chain stops at the first null. All of these end in the one
        // message below.
        Component* comp = go && type && type->findOn ? type->findOn(go) : nullptr;
        const content::MethodInfo* m = type ? type->FindMethod(c.args[1].substr(dot + 1)) : nullptr;
        // The call below passes an empty argument, so methods that expect a value are refused
        // here.
        if (!comp || !m || m->arg != content::ArgKind::None) {
            err = "no no-argument method " + c.args[1] + " on '" + c.args[0] + "'";
            return false;
        }
        m->call(comp, {});
        return true;
    });
    script.On("slider", [parseFloat](const ScriptCommand& c, std::string& err) {
        float v = 0;
        if (c.args.empty() || c.args.size() > 2 || !parseFloat(c.args[0], v)) {
            err = "slider takes VALUE [PATH]";
            return false;
        }
        std::string path = c.args.size() == 2 ? c.args[1] : "Canvas/ScalePanel/SliderPanel/SizeSlider";
        return ui::SetSliderByPath(path, v);
    });
    script.On("timescale", [parseFloat](const ScriptCommand& c, std::string& err) {
        float v = 0;
        // Zero is accepted and negative values are refused; the value stays in force until
        // something sets the scale again.
        if (c.args.size() != 1 || !parseFloat(c.args[0], v) || v < 0) {
            err = "timescale takes one value >= 0";
            return false;
        }
        Time::timeScale = v;
        return true;
    });
    // "ad close" ends the full-screen ad on screen now (a rewarded one then gives nothing); "ad watch"
    // plays it to its end first. "ad rewarded PLACEMENT" and "ad interstitial PLACEMENT" ask for one
    // as a game button would.
    script.On("ad", [](const ScriptCommand& c, std::string& err) {
        // The verb has two shapes: a request with a placement (two words) and an order to the ad
        // on screen (one word). Anything that fits neither is refused before the ad layer is
        // touched.
        const bool ask = c.args.size() == 2 && (c.args[0] == "rewarded" || c.args[0] == "interstitial");
        if (!ask && (c.args.size() != 1 || (c.args[0] != "close" && c.args[0] != "watch"))) {
            err = "ad takes close, watch, rewarded PLACEMENT or interstitial PLACEMENT";
            return false;
        }
        if (ask) {
            AdsManager* ads = AdsManager::Instance.get();
            if (!ads) {
                err = "no ad layer in this run";
                return false;
            }
            // The rewarded callback writes a "reward" event, so the trace shows whether the reward
            // was given. Without that event the ad gave nothing.
            if (c.args[0] == "rewarded")
                ads->ShowRewarded([] { TraceEvent("reward").Field("granted", true); }, c.args[1]);
            else
                ads->ShowInterstitial(c.args[1]);  // paced, as every interstitial is
            return true;
        }
        // The argument tells the two words apart: true for "watch", false for "close". A false
        // result means there was no ad to act on, and it becomes a script error.
        if (!AdNetworkClient::CloseFullScreen(c.args[0] == "watch")) {
            err = "no full-screen ad on screen";
            return false;
        }
        return true;
    });
    // "app background" / "app foreground": the app leaves and returns, as a window losing and regaining
    // focus does.
    script.On("app", [](const ScriptCommand& c, std::string& err) {
        if (c.args.size() != 1 || (c.args[0] != "background" && c.args[0] != "foreground")) {
            err = "app takes background or foreground";
            return false;
        }
        Engine::Get().SetApplicationFocus(c.args[0] == "foreground");
        return true;
    });
    script.On("quit", [](const ScriptCommand&, std::string&) {
        Application::Quit();
        return true;
    });
}

// What a replay takes from its recording: the run as it was recorded, whatever this command line says.
void TakeStart(Options& o, const RecordingHeader& h) {
    // Overwrites the options in place, so the rest of RunGame can treat a replay like any other
    // run. It has to run before the limits are applied and the seed is chosen, as both are read
    // from these options.
    o.seed = h.seed;
    o.scene = h.scene;
    o.level = h.level;
    o.race = h.race;
    // Both flags are set as opposites, so exactly one of the two reachability branches in RunGame
    // applies and the machine's own network is not consulted.
    o.offline = !h.reachable;
    o.online = h.reachable;
    // A value of zero or less in the header leaves the option as it was; the three limits below
    // follow the same rule.
    if (h.memoryMb > 0) o.deviceMemoryMb = h.memoryMb;
    o.autoplay = h.autoplay;
    o.policy = h.policy;
    o.adsFill = h.adsFill;
    o.adsLatency = h.adsLatency;
    o.consent = h.consent;
    if (h.maxJsonDepth > 0) o.limits.maxJsonDepth = h.maxJsonDepth;
    if (h.maxTemplateDepth > 0) o.limits.maxTemplateDepth = h.maxTemplateDepth;
    // The cast comes after the test for a positive value, so a negative number cannot turn into a
    // huge unsigned limit.
    if (h.maxObjects > 0) o.limits.maxObjects = size_t(h.maxObjects);
}

bool IsAddress(const std::string& s) { return s.rfind("http://", 0) == 0 || s.rfind("https://", 0) == 0; }

}  // namespace

// Returns the process exit code: 0 for a run that went as asked, 1 for a failure, 2 for unusable
// input. The options are copied because a replay and a recording both fill in values. Checks that
// return 2 come before the log, trace and preferences are opened, so a usage error leaves those
// alone.
int RunGame(const Options& given, const char* argv0) {
    Options o = given;
    if (!o.replay.empty() && !o.headless) {
        std::cerr << "--replay plays a recording back headless: add --headless\n";
        return 2;
    }
    const bool replaying = !o.replay.empty();
    SizePolicy policy;
    if (!o.policy.empty()) {
        std::string why;
        if (!SizePolicy::Parse(o.policy, policy, why)) {
            std::cerr << "--policy " << why << "\n";
            return 2;
        }
        if (!o.autoplay) {
            std::cerr << "--policy says who plays for --autoplay: add --autoplay\n";
            return 2;
        }
    }
    Recording recording;
    if (replaying) {
        std::string why;
        if (!recording.Load(o.replay, why)) {
            std::cerr << "--replay: " << why << "\n";
            return 2;
        }
        // A recording that was cut short is still played, with the frames that could be read; the
        // reason is just reported.
        if (!recording.cut.empty()) std::cerr << "--replay: " << o.replay << ": " << recording.cut << "\n";
        TakeStart(o, recording.header);
    }
    std::string assets = FindAssetsDir(o.assets, argv0);
    if (assets.empty()) return 2;
    if (replaying) {
        // Other content plays other frames: say which files differ rather than replay something else.
        std::string differs = recording.ContentDiffers(HashFiles(assets));
        if (!differs.empty()) {
            std::cerr << "--replay: '" << o.replay << "' was recorded with other content than '" << assets << "' ("
                      << differs << "); replay it over the content it was recorded with (--assets DIR)\n";
            return 2;
        }
    }
    // Placed after TakeStart so that a replay builds its content under the recorded limits, and
    // before any content is loaded.
    Content::SetLimits(o.limits);
    // Read before anything starts: an unusable script is a usage error, not a run without input.
    Script script;
    // A replay takes the script's text from the recording, so the original file need not exist any
    // more. For a file, only an unreadable one ends the run here. Other script errors stay in
    // script.errors() and are logged once the engine exists.
    if (replaying && !recording.header.scriptName.empty()) {
        script.LoadText(recording.header.script, recording.header.scriptName);
    } else if (!o.script.empty() && !script.LoadFile(o.script) && script.unreadable()) {
        for (auto& e : script.errors()) std::cerr << e << "\n";
        return 2;
    }
    // Remote settings from a file are read as a script is: a FIFO or a device is refused, and so is a
    // file beyond the answer's size limit.
    if (!o.remote.empty() && !IsAddress(o.remote)) {
        // The text is read and dropped: this is a test that the file can be used. The client gets
        // the path itself as its source further down.
        std::string text, why;
        if (ReadFileText(o.remote, RemoteConfigClient::settings().maxBytes, text, why) != FileRead::Ok) {
            std::cerr << "--remote '" << o.remote << "': cannot read the remote settings: " << why << "\n";
            return 2;
        }
    }
    // Three ways lead to a headless run: the flag, the demo, and a machine or build without a
    // window.
    const bool headless = o.headless || o.demo || !WindowBackend::Available();
    if (!o.record.empty() && headless) {
        std::cerr << "--record records a window run (a headless run is its script and seed already)\n";
        return 2;
    }
    if (!o.headless && !o.demo && !WindowBackend::Available())
        std::cout << "No display (or no window backend in this build): running the headless demo instead.\n";
    // An explicit --headless outranks the demo: with both flags the run is a plain headless one,
    // with its shorter default length and no closing summary.
    const bool demo = headless && !o.headless;

    // The demo plays by itself: it must not advance the player's own progress.
    std::string demoDir;
    if (demo && o.data.empty()) {
        char tmpl[] = "/tmp/jellydash-demo-XXXXXX";
        // mkdtemp writes the chosen name over the X characters, so the template has to be a
        // writable array and not a pointer to a literal.
        if (char* d = mkdtemp(tmpl)) demoDir = d;
    }
    // A replay runs on the preferences its recording started from and never writes the player's folder:
    // only a --data named for it gets its log and events.jsonl.
    std::string dataDir = replaying ? o.data : demoDir.empty() ? ResolveDataDir(o.data) : demoDir;
    std::error_code ec;
    if (!dataDir.empty()) {
        fs::create_directories(dataDir, ec);
        if (ec) std::cerr << "data folder '" << dataDir << "': " << ec.message() << "\n";
        Log::SetFile((fs::path(dataDir) / "jellydash.log").string());
    }
    // The console is silenced so that the summary stands out, and the trace is kept in memory
    // because RunSummary::Print counts from it. Capturing has to start before the first event to
    // be counted.
    if (demo) {
        Log::SetConsole(false);
        Trace::Capture(true);
    }

    if (!o.trace.empty() && !Trace::Open(o.trace)) return 1;
    RunSummary summary;
    // Feeds two readers: the counters for the demo's summary and the trace, which gets every line
    // except debug ones. It holds a reference to summary and writes trace events, so it is removed
    // below before the trace closes.
    int traceSink = Log::AddSink([&summary](LogLevel l, std::string_view m) {
        if (l == LogLevel::Error) ++summary.errors;
        if (l == LogLevel::Warning) ++summary.warnings;
        if (l == LogLevel::Debug) return;
        TraceEvent("log").Field("level", Log::LevelName(l)).Field("message", m);
    });

    // A headless run without --seed uses 1 and so repeats itself; a window run draws a new seed
    // from the clock each time.
    uint64_t seed = o.seed ? *o.seed
                           : (headless ? 1 : uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()));
    Random::InitState(seed);
    if (!o.record.empty()) {
        // What the recorded run depends on and a replay must see the same way.
        if (!o.deviceMemoryMb) o.deviceMemoryMb = SystemInfo::systemMemorySize();
        // The conditional picks which of the two flags to set, and the assignment sets the picked
        // one to true. With --online or --offline given, neither is touched. After this line
        // exactly one of them holds for a recorded run.
        if (!o.offline && !o.online) (Reachability::internetReachability() != NetworkReachability::NotReachable ? o.online : o.offline) = true;
    }
    if (o.deviceMemoryMb) SystemInfo::OverrideMemoryMB(*o.deviceMemoryMb);
    // A window run with neither flag skips both calls and keeps the machine's real answer.
    if (o.offline) Reachability::Force(false);
    // Headless runs do not ask the machine: its network must not change a trace.
    if (o.online || (headless && !o.offline)) Reachability::Force(true);
    if (replaying)
        PlayerPrefs::OpenInMemory(recording.header.prefs);
    else
        PlayerPrefs::Open(dataDir);
    // Copied now, before the engine starts and play can change the preferences, because the header
    // is written later and has to show the state the run began from.
    const std::vector<PlayerPrefs::Entry> startPrefs = o.record.empty() ? std::vector<PlayerPrefs::Entry>() : PlayerPrefs::Entries();
    MetricsClient::SetEventsFile(dataDir.empty() ? std::string() : (fs::path(dataDir) / "events.jsonl").string());
    // Loaded before the lines below, which lay command-line values over the shipped ones; the
    // other order would lose them.
    ServicesConfig::Load(assets + "/services.json");
    // In a window the player closes ads (and so in the replay of one); headless, only a script's "ad"
    // verb or the ad's own end does.
    if (!headless || replaying) ServicesConfig::Get().closeAdsByThemselves = false;
    if (o.adsFill) ServicesConfig::SetFill(*o.adsFill);
    if (o.adsLatency) ServicesConfig::SetLatency(*o.adsLatency);
    if (!o.consent.empty()) ConsentClient::SetRegion(o.consent);
    if (!o.remote.empty()) RemoteConfigClient::settings().source = o.remote;
    // The recorded source is put back as it was, an empty one included, so the replay asks for
    // settings where the recorded run did.
    if (replaying) RemoteConfigClient::settings().source = recording.header.remote;
    // Headless answers come at fixed clock times; a window takes them as they come and never waits.
    RemoteConfigClient::settings().deterministic = headless;
    // The shipped settings name no probe address, so no run reaches outside the machine unless told to.
    AdBlockerDetector::ProbeAddress = replaying ? recording.header.probe
                                    : !o.adblockProbe.empty() ? o.adblockProbe
                                                              : ServicesConfig::Get().probeUrl;
    AdBlockerDetector::AnswerSeconds = ServicesConfig::Get().probeAnswerSeconds;
    AdBlockerDetector::Deterministic = headless;

    int exitCode = 0;
    // Declared outside the engine block, since the answer callback below holds a reference to it
    // and must not outlive it. OutsideAnswers::Live ends that use before the recorder is closed.
    InputRecorder recorder;
    if (!o.record.empty()) {
        RecordingHeader h;
        // The seed in use, not the option: a window run without --seed drew it from the clock, and
        // the replay needs that number.
        h.seed = seed;
        h.scene = o.scene;
        h.level = o.level;
        h.race = o.race;
        // This works because the step above set one of the two flags; "not offline" therefore
        // means reachable.
        h.reachable = !o.offline;
        // Holds a value here even without --device-memory-mb, because recording filled it in from
        // the machine above.
        h.memoryMb = *o.deviceMemoryMb;
        h.autoplay = o.autoplay;
        h.policy = o.policy;
        // Read back from Content rather than from the options, so the header holds the limits in
        // force.
        const content::Limits limits = Content::GetLimits();
        h.maxJsonDepth = limits.maxJsonDepth;
        h.maxTemplateDepth = limits.maxTemplateDepth;
        h.maxObjects = limits.maxObjects;
        h.adsFill = o.adsFill;
        h.adsLatency = o.adsLatency;
        h.consent = o.consent;
        h.remote = RemoteConfigClient::settings().source;
        h.probe = AdBlockerDetector::ProbeAddress;
        if (!o.script.empty()) {
            h.scriptName = o.script;
            h.script = script.text();
        }
        // The counterpart of the ContentDiffers check at the start of a replay: both sides hash
        // the same folder with HashFiles.
        h.content = HashFiles(assets);
        h.prefs = startPrefs;
        std::string why;
        // When the file cannot be opened, exit code 1 makes the steps below skip the engine, but
        // control still runs on to the closing calls at the end.
        if (recorder.Open(o.record, h, why)) {
            OutsideAnswers::Record([&recorder](const OutsideAnswer& a) { recorder.Answer(a); });
        } else {
            std::cerr << "--record: " << why << "\n";
            exitCode = 1;
        }
    }
    // Installed before metrics and the engine start, so that their first questions already get
    // recorded answers.
    if (replaying) OutsideAnswers::Replay(recording.answers);
    AppRating::StorePage = ServicesConfig::Get().storePage;
    MetricsActivator::APIKEY = ServicesConfig::Get().metricsApiKey;
    if (exitCode == 0) MetricsActivator::Activate();

    if (exitCode == 0) {
        // The block ends the engine's life before the trace, the log sink and the preferences are
        // closed, so anything its destruction logs or stores still has somewhere to go.
        Engine engine;
        InstallServices(engine);
        // The forced level and the finish counter are statics set before the content loads, so the
        // first scene already starts with them.
        if (o.level) LevelManager::ForcedLevelID = *o.level;
        if (o.race) ProgressionHandler::count = 4;

        InstallScriptVerbs(script);
        // Logged after the sink is in place, so script errors reach the trace and the summary's
        // error count.
        for (auto& e : script.errors()) Log::Error(e);
        script.Install(engine);

        // Subscribed before the first scene is loaded so that this scene is listed too. An entry
        // reads like "NAME (1) at 3.2 s", with the build index in brackets and the game time
        // behind it.
        engine.activeSceneChanged.Subscribe([&summary](Scene*, Scene* next) {
            TraceEvent("scene_loaded").Field("index", next->buildIndex).Field("name", next->name);
            char at[32];
            std::snprintf(at, sizeof at, " at %.1f s", Time::time);
            summary.scenes.push_back(next->name + " (" + std::to_string(next->buildIndex) + ")" + at);
        });
        LoadContent(engine, assets);
        // The demo plays on its own: the bot starts each run and sizes the blob for the hazards ahead.
        if (o.autoplay || (demo && o.script.empty())) {
            SizeBot* bot = AddAutoplay(engine);
            if (!o.policy.empty()) bot->SetPolicy(policy, uint32_t(o.seed.value_or(1)));
        }
        if (!engine.LoadSceneNow(o.scene)) exitCode = 1;
        // A run straight into the game scene that asks for ads (a QA run) starts the ad layer as the
        // start-up scene's splash would; without --ads-fill such a run stays free of ads.
        if (o.scene != 0 && o.adsFill)
            if (AdsManager* ads = AdsManager::Instance.get()) ads->Initialize_AdNetworks();

        if (replaying) {
            KeyActions actions;
            // The system refers to the local actions by reference, so it is removed after the
            // loop, before actions goes out of scope.
            EventToken inputToken = engine.AddSystem(Phase::Input, [&] { actions.Apply(); });
            // The order within a step matters: first the recorded screen size, then the inputs
            // into actions, then the frame, whose input phase applies them. The time step is the
            // recorded one, so the speed of this machine has no influence.
            for (const RecordedFrame& f : recording.frames) {
                Screen::width = f.width;
                Screen::height = f.height;
                for (const InputEvent& e : f.inputs) e.Apply(actions);
                engine.Frame(f.dt);
                if (Application::quitRequested) break;
            }
            engine.RemoveSystem(Phase::Input, inputToken);
        } else if (headless) {
            const double dt = 1.0 / o.fps;
            // --frames wins over --seconds, and without either a demo lasts 45 s and other
            // headless runs 10 s. Adding 0.5 rounds to the nearest frame: 10 s at 50 fps gives
            // 500, and 0.05 s at 50 fps is 2.5 and gives 3. A very short time can round to no
            // frame at all.
            long frames = o.frames ? *o.frames : long((o.seconds ? *o.seconds : (demo ? 45.0 : 10.0)) * o.fps + 0.5);
            long f = 0;
            // The counter lives outside the loop because a quit may end it early and the summary
            // reports the frames that were played.
            for (; f < frames && !Application::quitRequested; ++f) engine.Frame(dt);
            if (demo) summary.Print(Time::time, f);
        } else {
            // A copy carries the recorder to the window loop; the pointer is null when nothing is
            // recorded, and the recorder still belongs to this function.
            Options w = o;
            w.recorder = recorder.isOpen() ? &recorder : nullptr;
            exitCode = WindowBackend::Run(engine, w);
        }
    }
    OutsideAnswers::Live();
    // A write that failed along the way shows up here, and it turns a run that otherwise went well
    // into exit code 1.
    if (!o.record.empty() && !recorder.Close()) {
        std::cerr << "--record: could not write " << recorder.failure() << "; the recording stops before frame "
                  << recorder.frames() << "\n";
        exitCode = 1;
    }
    // Removed before the trace closes, because the sink writes a trace event for log lines.
    Log::RemoveSink(traceSink);
    if (!Trace::Close()) {
        std::cerr << "trace: could not write " << Trace::Failure() << "; the trace is incomplete\n";
        exitCode = 1;
    }
    PlayerPrefs::Close();
    // The demo's preferences live in this folder, so they are closed before it is deleted.
    if (!demoDir.empty()) fs::remove_all(demoDir, ec);
    return exitCode;
}

// Checks in two stages: first the files as such, then, if no error was found, the values of the
// level objects built from them. Returns 0 for valid content, 1 for errors and 2 when no content
// folder can be used. The root and the limits are set first because both stages read content under
// them.
int RunValidate(const std::vector<std::string>& paths, const Options& o, const char* argv0) {
    std::string assets = FindAssetsDir(o.assets, argv0);
    if (assets.empty()) return 2;
    Content::SetRoot(assets);
    Content::SetLimits(o.limits);
    auto errors = content::ValidateFiles(paths);
    for (auto& e : errors) std::cerr << e.ToString() << "\n";
    // Level objects are asked about their values once the files themselves read cleanly.
    const size_t count = errors.empty() ? size_t(CheckLevelContent(paths)) : errors.size();
    if (count == 0) {
        std::cout << "content is valid\n";
        return 0;
    }
    std::cerr << count << (count == 1 ? " error\n" : " errors\n");
    return 1;
}

}  // namespace jd::app
