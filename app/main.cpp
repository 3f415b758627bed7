// jellydash: the game, its headless runner and the content validator.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <limits>

#include "options.hpp"
#include "platform/core/shot_time.hpp"

namespace {

// Whole text, finite, in range. CLI11's own checks let "nan", "1e308" and "-1" (as a huge unsigned) pass.
bool ReadNumber(const std::string& s, double& v) {
    // from_chars takes no leading blanks or plus sign and ignores the locale. The end pointer has
    // to reach the end of the text, so "1.5s" fails; "1e999" fails as out of range, and "nan" and
    // "inf" parse but are stopped by isfinite.
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(v);
}
// Follows CLI11's contract for validators: an empty string accepts the value, any other text is
// the error shown. Both bounds are allowed values. The arguments are captured by copy because the
// validator runs at parse time, long after this call; name is what the help shows.
CLI::Validator Number(double min, double max, const std::string& what, const std::string& name) {
    return CLI::Validator(
        [=](std::string& s) -> std::string {
            double v = 0;
            if (ReadNumber(s, v) && v >= min && v <= max) return {};
            return "expected " + what + " from " + CLI::detail::to_string(min) + " to " + CLI::detail::to_string(max) +
                   ", got '" + s + "'";
        },
        name);
}
CLI::Validator Seconds(double min, double max) { return Number(min, max, "a number of seconds", "SECONDS"); }
// The type picks the parser: for an unsigned T from_chars takes no minus sign, so "-1" is refused
// instead of wrapping round. A number too big for T fails through r.ec, and "12x" fails because
// the end is not reached.
template <class T>
CLI::Validator Whole(T min, T max) {
    return CLI::Validator(
        [=](std::string& s) -> std::string {
            T v{};
            auto r = std::from_chars(s.data(), s.data() + s.size(), v);
            if (r.ec == std::errc() && r.ptr == s.data() + s.size() && v >= min && v <= max) return {};
            return "expected a whole number from " + std::to_string(min) + " to " + std::to_string(max) + ", got '" +
                   s + "'";
        },
        "N");
}

// At the highest --fps, 1000, this makes 1e10 frames, well under 2^40 (about 1.1e12).
constexpr double kMaxSeconds = 1e7;  // about 116 days of game time; frames stay countable at any --fps
// 2^40 frames, or as many as a long holds where it has 32 bits (wasm32).
constexpr long kMostFrames = long(std::min<long long>(1LL << 40, std::numeric_limits<long>::max()));

// Shown below the help text. It describes what main, RunGame and RunValidate return, so a change
// to their return values has to be made here too.
const char* kExitCodes =
    "Exit codes: 0 the run or validation went as asked; 1 it failed (a scene could not be built, the trace or "
    "the recording could not be written, content has errors); 2 the command line, the script, the remote "
    "settings file or the recording is unusable (a recording made with other content included).";

// Called for the main command and for validate, both times with the same Options object, so a
// value lands in the same field whether it stands before or after the word validate. The upper
// bounds come from content::Limits, which keeps the command line and the content reader on the
// same maximum.
void AddContentOptions(CLI::App& app, jd::app::Options& o) {
    app.add_option("--assets", o.assets, "Content folder to use (it holds scenes/startup.json)");
    app.add_option("--max-json-depth", o.limits.maxJsonDepth, "Deepest nesting of arrays and objects in a content file")
        ->check(Whole<int>(1, jd::content::Limits::kMaxJsonDepth));
    app.add_option("--max-template-depth", o.limits.maxTemplateDepth, "Deepest nesting of templates in templates")
        ->check(Whole<int>(1, jd::content::Limits::kMaxTemplateDepth));
    app.add_option("--max-objects", o.limits.maxObjects, "Most objects one template or scene may expand to")
        ->check(Whole<size_t>(1, jd::content::Limits::kMaxObjects));
}

}  // namespace

// Declares the options, parses, checks what CLI11 cannot check by itself, then hands over to one
// of the run functions, whose result becomes the exit code. CLI11 keeps references to the bound
// variables, so o, so, go, shots, window and paths all have to live until the parse is done.
int main(int argc, char** argv) {
    using namespace jd::app;
    Options o;
    CLI::App cli{"Jelly Dash: a jelly blob runs by itself; you only choose its size."};
    cli.set_help_flag("-h,--help", "Show this help and exit");
    cli.footer(kExitCodes);
    cli.add_flag("--headless", o.headless, "Run without a window: fixed frame time, input from --script");
    cli.add_flag("--demo", o.demo, "A short headless demo that says what happened (used when there is no display)");
    // The pointer is kept so that --frames can exclude this option: a run has one way of saying
    // when it stops.
    auto* secs = cli.add_option("--seconds", o.seconds, "Stop after this many seconds of game time")
                     ->check(Seconds(1e-6, kMaxSeconds));
    cli.add_option("--frames", o.frames, "Stop after this many frames")->check(Whole<long>(1, kMostFrames))->excludes(secs);
    cli.add_option("--fps", o.fps, "Frames per second of a headless run")->check(Seconds(1.0, 1000.0));
    // The check asks for an existing file and no more; whether it can be read and understood as a
    // script is settled in RunGame.
    cli.add_option("--script", o.script, "Timed inputs: lines like 'at 1.5 tap', 'at 2 slider 0.8', 'at 9 click PATH'")
        ->check(CLI::ExistingFile);
    cli.add_option("--trace", o.trace, "Write the JSON-lines trace of everything observable to FILE");
    cli.add_option("--data", o.data, "Data folder (preferences, events.jsonl, log)");
    // The range spans every 64-bit value, so the check is there for its parsing: signs, fractions
    // and numbers beyond 64 bits are refused.
    cli.add_option("--seed", o.seed, "Seed of the one random generator (same seed, script and data: same trace)")
        ->check(Whole<unsigned long long>(0, UINT64_MAX));
    cli.add_option("--scene", o.scene, "Build index of the first scene (0 start-up, 1 game)")->check(CLI::Range(0, 1));
    cli.add_option("--level", o.level, "Force normal catalogue row N (1-based)")->check(CLI::PositiveNumber);
    cli.add_flag("--race", o.race, "Make the first attempt a race level (the finish counter starts at 4)");
    // The upper bound is 1048576 MB, which is 1 TB; the lower one is 64 MB.
    cli.add_option("--device-memory-mb", o.deviceMemoryMb, "Pretend the device has N MB of memory")
        ->check(CLI::Range(64, 1 << 20));
    // Kept so that --online can exclude it; a run with both would contradict itself.
    auto* off = cli.add_flag("--offline", o.offline, "Force the network to be unreachable");
    cli.add_flag("--online", o.online, "Force the network to be reachable")->excludes(off);
    cli.add_option("--ads-fill", o.adsFill,
                   "Chance (0..1) that an ad load of either network brings an ad; with --scene 1 the ad layer starts as the splash starts it")
        ->check(Number(0.0, 1.0, "a chance", "P"));
    cli.add_option("--ads-latency", o.adsLatency, "Seconds from an ad load request to its answer")
        ->check(Seconds(0.0, 600.0));
    // Only these four spellings pass, and RunGame hands the chosen word to the consent client as
    // it stands.
    cli.add_option("--consent", o.consent, "Where the consent client places the player: eea, other, timeout or error")
        ->check(CLI::IsMember({"eea", "other", "timeout", "error"}));
    cli.add_option("--remote", o.remote, "Remote configuration source: FILE or an https URL (http only to 127.0.0.1 or localhost) answering {\"AdsSettings\": \"...\"}");
    cli.add_option("--adblock-probe", o.adblockProbe, "https address the ad-blocker check fetches (the shipped settings name none)");
    // Collected as plain text, because each entry mixes a time or an event with a file name; they
    // are taken apart after the parse.
    std::vector<std::string> shots;
    cli.add_option("--screenshot-at", shots,
                   "SECONDS:FILE.png or EVENT+SECONDS:FILE.png (after the first trace event of that type), "
                   "repeatable: write what the window shows");
    cli.add_option("--quit-after", o.quitAfter, "Quit once the game clock reaches this many seconds")
        ->check(Seconds(1e-6, kMaxSeconds));
    AddContentOptions(cli, o);

    cli.add_option("--record", o.record,
                   "Window: write what the run starts from (seed, stored preferences, content by hash, script), every "
                   "input, every frame's time step and every outside answer to FILE");
    auto* replay = cli.add_option("--replay", o.replay, "Headless: play a --record FILE back, frame by frame")
                       ->check(CLI::ExistingFile);
    // Stays empty when the option is absent, and then the sizes already in Options are left alone.
    std::string window;
    cli.add_option("--window", window, "WxH: the window's size in pixels (default 540x960)");
    cli.add_flag("--autoplay", o.autoplay, "The bot plays: it sets the size slider from the hazards ahead and starts each run");
    cli.add_option("--policy", o.policy,
                   "With --autoplay: who moves the slider, as solve's --policy (bot, fixed:V, alternate:A,B,SECONDS, "
                   "random:SECONDS, react:REST,TO,SECONDS)");
    // A recording holds what its run started from; a second say on the command line would play another run.
    for (const char* taken : {"--script", "--seed", "--scene", "--level", "--race", "--device-memory-mb", "--offline",
                              "--online", "--ads-fill", "--ads-latency", "--consent", "--remote", "--adblock-probe",
                              "--autoplay", "--policy", "--record", "--max-json-depth", "--max-template-depth", "--max-objects"})
        replay->excludes(cli.get_option(taken));

    std::vector<std::string> paths;
    auto* validate = cli.add_subcommand("validate", "Check scenes and templates; list every error; exit 1 on any");
    validate->add_option("paths", paths, "Files or folders of JSON content")->required();
    AddContentOptions(*validate, o);

    // solve and getpos bind to option objects of their own, so their --level, --race, --seed,
    // --fps and --policy do not touch the main command's options of the same names.
    SolveOptions so;
    auto* solve = cli.add_subcommand("solve", "Play catalogue rows headless and print one line per row: won or failed");
    solve->add_option("--level", so.level, "Only normal row N (1-based)")->check(CLI::Range(1, 99));
    solve->add_option("--race", so.race, "Only race row N (1-based)")->check(CLI::Range(1, 99));
    solve->add_option("--policy", so.policies,
                      "Who sets the size (repeatable): bot (default; bot:REST rests at REST), fixed:V, sweep (fixed:0.00 to 1.00), "
                      "alternate:A,B,SECONDS, random:SECONDS, react:REST,TO,SECONDS (rest at REST, switch to TO "
                      "after standing still SECONDS, back after moving SECONDS), crowd (a list of the crude ones)");
    solve->add_option("--fps", so.fps, "Frames per second of game time (default 50, the physics step)")
        ->check(CLI::Range(5.0, 240.0));
    solve->add_option("--seed", so.seed, "Seed of the game's generator and of the random policy (default 1)");
    solve->add_option("--jobs", so.jobs, "Runs played at once in worker processes (default 1)")->check(CLI::Range(1, 64));
    solve->add_option("--out", so.out, "Also write every run to FILE: policy, row, outcome, seconds, parts, reason");
    solve->add_flag("--summary", so.summaryOnly, "Only the summary line of each policy (and every soft-lock)");

    GetPosOptions go;
    auto* getpos = cli.add_subcommand(
        "getpos", "Play a row for SECONDS and print where the runner is, as the row's StartingPos (JSON)");
    auto* goLevel = getpos->add_option("--level", go.level, "Normal row N (1-based)")->check(CLI::Range(1, 99));
    auto* goRace = getpos->add_option("--race", go.race, "Race row N (1-based)")->check(CLI::Range(1, 99));
    // Normal and race rows are numbered separately, so naming one of each would leave open which
    // row to play.
    goLevel->excludes(goRace);
    getpos->add_option("--at", go.at, "Seconds into the run (default 0: where it starts)")->check(CLI::Range(0.0, 600.0));
    getpos->add_option("--policy", go.policy, "Who moves the slider meanwhile, as solve's --policy (default bot)");
    getpos->add_option("--fps", go.fps, "Frames per second of game time (default 50)")->check(CLI::Range(5.0, 240.0));
    getpos->add_option("--seed", go.seed, "Seed of the game's generator (default 1)");

    // The checks after the parse sit in the same try block, so their errors are printed and turned
    // into an exit code just like CLI11's own.
    try {
        cli.parse(argc, argv);
        for (auto& s : shots) {
            // Splits at the first colon, so the file name may hold more of them: "2.5:out/a:b.png"
            // gives the time 2.5 and the file out/a:b.png.
            auto colon = s.find(':');
            // Refuses a missing colon, nothing before it and nothing after it, in that order; the
            // substr calls below rely on both parts being there.
            if (colon == std::string::npos || colon == 0 || colon + 1 == s.size())
                throw CLI::ValidationError("--screenshot-at", "expected SECONDS:FILE.png, got '" + s + "'");
            double at = 0;
            std::string after;
            if (!jd::ParseShotTime(s.substr(0, colon), at, after) || at > kMaxSeconds)
                throw CLI::ValidationError("--screenshot-at", "expected SECONDS:FILE.png with SECONDS from 0 to " +
                                                                  CLI::detail::to_string(kMaxSeconds) +
                                                                  " (or EVENT+SECONDS:FILE.png), got '" + s + "'");
            o.screenshots.push_back({at, s.substr(colon + 1), after});
        }
        if (!window.empty()) {
            int w = 0, h = 0;
            char x = 0, rest = 0;
            // The fourth conversion is there to catch trailing text, so exactly 3 is right:
            // "540x960" gives 3, "540x960p" gives 4 and "540x" gives 2. The short-circuit keeps
            // the later tests from judging sizes that were not read.
            if (std::sscanf(window.c_str(), "%d%c%d%c", &w, &x, &h, &rest) != 3 || (x != 'x' && x != 'X') || w < 90 ||
                h < 160 || w > 8192 || h > 8192)
                throw CLI::ValidationError("--window", "expected WxH between 90x160 and 8192x8192, got '" + window + "'");
            o.windowWidth = w;
            o.windowHeight = h;
        }
    } catch (const CLI::ParseError& e) {
        // cli.exit prints the help or the error and returns CLI11's own code. A request for help
        // also arrives as an exception and gives 0; the many nonzero codes are folded into 2, as
        // the exit code text promises.
        return cli.exit(e) == 0 ? 0 : 2;
    }
    // A subcommand converts to true when it was named on the command line. Without one, control
    // falls through to the game itself.
    if (*validate) return RunValidate(paths, o, argv[0]);
    if (*solve) return RunSolve(so, argv[0]);
    if (*getpos) return RunGetPos(go, argv[0]);
#ifdef __EMSCRIPTEN__
    // The page runs the game once main has returned, so that its frames can wait for the browser's.
    return KeepForBrowser(o, argv[0]);
#else
    return RunGame(o, argv[0]);
#endif
}
