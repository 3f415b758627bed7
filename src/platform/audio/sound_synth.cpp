/*
 * Turns JSON sound recipes into samples. ReadPlan parses a recipe and runs its layers through
 * RenderLayer in a dry pass that only checks parameters; RenderPlan runs the same code again to
 * mix the layers into one buffer, then adds the echo, scales to the peak and fades the ends.
 * LoadSoundBank stops after the first step and registers clips with their lengths, and PcmOf does
 * the second when a clip's samples are first asked for. Errors travel as BadRecipe and are turned
 * into messages or log lines by the functions outside the anonymous namespace.
 */
#include "platform/audio/sound_synth.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/audio/audio_clip.hpp"
#include "platform/core/file_text.hpp"
#include "platform/core/log.hpp"

namespace jd::synth {

namespace {

using json = nlohmann::json;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kSr = kSampleRate;
constexpr size_t kMaxRecipeBytes = 1u << 20;

// Carries a message ready to show. Errors raised by the JSON library are a separate type, so
// callers of ReadPlan catch both.
struct BadRecipe : std::runtime_error {
    using std::runtime_error::runtime_error;
};

enum class Wave { Sine, Triangle, Square, Saw };

// Attack, decay and release are in seconds; sustain is a level from 0 to 1.
struct Adsr {
    double a = 0.005, d = 0.05, s = 0.7, r = 0.05;
    // Works from t alone and keeps no state. With the defaults and dur 0.2, the level is 0.5 at
    // 0.0025 s, 0.85 at 0.03 s, 0.7 from 0.055 s, and 0.35 at 0.175 s, halfway through the
    // release. A decay of 0 is never divided by, because the second branch cannot then be taken.
    double At(double t, double dur) const {
        double env;
        if (t < a)
            env = a > 0 ? t / a : 1.0;
        else if (t < a + d)
            env = 1.0 - (1.0 - s) * (t - a) / d;
        else
            env = s;
        // The release is capped at the note's length and multiplies whatever level the earlier
        // stages give, so a note too short for its attack and decay still fades to zero.
        double rel = std::min(r, dur);
        if (t > dur - rel) env *= std::max(0.0, (dur - t) / std::max(rel, 1e-6));
        return env;
    }
};

// Copy k, counted from 0, starts k * every seconds later, with pitch and volume multiplied by
// their factors k times: pitch 0.5 on 440 Hz gives 440, 220, 110.
struct Repeat {
    int count = 1;
    double every = 0;
    double pitch = 1;
    double volume = 1;
};

// Band-limited steps for the square and saw (polyBLEP): far fewer harsh aliases than naive edges.
double PolyBlep(double t, double dt) {
    // t is the phase from 0 to 1 and dt the phase step per sample. Only samples within one step of
    // the wrap are corrected: the value climbs from 0 to 1 just before the edge and from -1 back
    // to 0 just after. With dt 0 neither branch is taken, so nothing divides by zero.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// The phase carries over from sample to sample, so the frequency may change on any call without a
// jump in the wave.
struct Osc {
    double phase = 0;
    double Next(Wave w, double hz) {
        // Capping the step at half a cycle limits the pitch to half the sample rate and means that
        // one subtraction below is enough to bring the phase back under 1.
        double dt = std::clamp(hz / kSr, 0.0, 0.5);
        double v = 0;
        switch (w) {
            case Wave::Sine: v = std::sin(kTwoPi * phase); break;
            case Wave::Triangle: v = 1.0 - 4.0 * std::fabs(phase - 0.5); break;
            case Wave::Saw: v = 2.0 * phase - 1.0 - PolyBlep(phase, dt); break;
            case Wave::Square:
                // A square has two edges per cycle. The rise at phase 0 is smoothed by the first
                // correction, the fall at 0.5 by the second, which looks at the phase shifted by
                // half a cycle.
                v = (phase < 0.5 ? 1.0 : -1.0) + PolyBlep(phase, dt) - PolyBlep(std::fmod(phase + 0.5, 1.0), dt);
                break;
        }
        phase += dt;
        if (phase >= 1.0) phase -= 1.0;
        return v;
    }
};

// A xorshift generator. A state of 0 would stay 0 for good, so the callers set the lowest bit of
// the seed. Equal seeds give equal noise.
struct Rng {
    uint64_t s;
    double Next() {  // -1..1
        s ^= s << 13;
        s ^= s >> 7;
        s ^= s << 17;
        // The top 53 bits divided by 2^52 span 0 to just under 2; subtracting 1 centres them on
        // zero.
        return double(s >> 11) / double(1ull << 52) - 1.0;
    }
};

// Constant-peak band-pass (RBJ), for the vowel formants.
struct BandPass {
    // Coefficients are stored already divided by a0, and the x1 term is left out because its
    // coefficient is zero in this filter. Set leaves the x and y history alone, so the filter can
    // be retuned while it runs.
    double b0 = 0, b2 = 0, a1 = 0, a2 = 0, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    void Set(double hz, double bw) {
        double w = kTwoPi * hz / kSr;
        double q = hz / std::max(bw, 1.0);
        double alpha = std::sin(w) / (2.0 * q);
        double a0 = 1.0 + alpha;
        b0 = alpha / a0;
        b2 = -alpha / a0;
        a1 = -2.0 * std::cos(w) / a0;
        a2 = (1.0 - alpha) / a0;
    }
    double Run(double x) {
        double y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// Centre frequencies in Hz of the three resonances that RenderVoice runs side by side.
struct Formants {
    double f[3];
};
bool VowelFormants(char v, Formants& out) {
    switch (v) {
        case 'a': out = {{800, 1150, 2900}}; return true;
        case 'e': out = {{480, 1700, 2600}}; return true;
        case 'i': out = {{300, 2300, 3000}}; return true;
        case 'o': out = {{450, 800, 2830}}; return true;
        case 'u': out = {{325, 700, 2530}}; return true;
        default: return false;
    }
}

// A missing key gives the default as it is, with no range check; a value that is present must be a
// finite number within lo and hi, both included. `where` only labels the error message.
double Num(const json& j, const char* key, double def, const std::string& where, double lo, double hi) {
    auto it = j.find(key);
    if (it == j.end()) return def;
    if (!it->is_number()) throw BadRecipe(where + ": '" + key + "' must be a number");
    double v = it->get<double>();
    if (!std::isfinite(v) || v < lo || v > hi) {
        std::ostringstream os;
        os << where << ": '" << key << "' is " << v << ", expected " << lo << " to " << hi;
        throw BadRecipe(os.str());
    }
    return v;
}

std::string StrField(const json& j, const char* key, const std::string& def, const std::string& where) {
    auto it = j.find(key);
    if (it == j.end()) return def;
    if (!it->is_string()) throw BadRecipe(where + ": '" + key + "' must be a string");
    return it->get<std::string>();
}

Wave ParseWave(const std::string& s, const std::string& where) {
    if (s == "sine") return Wave::Sine;
    if (s == "triangle") return Wave::Triangle;
    if (s == "square") return Wave::Square;
    if (s == "saw") return Wave::Saw;
    throw BadRecipe(where + ": unknown wave '" + s + "' (sine, triangle, square, saw)");
}

Adsr ParseAdsr(const json& j, const std::string& where) {
    Adsr e;
    auto it = j.find("adsr");
    if (it == j.end()) return e;
    if (!it->is_array() || it->size() != 4) throw BadRecipe(where + ": 'adsr' must be [attack, decay, sustain, release]");
    for (auto& v : *it)
        if (!v.is_number() || v.get<double>() < 0) throw BadRecipe(where + ": 'adsr' values must be numbers >= 0");
    e.a = (*it)[0].get<double>();
    e.d = (*it)[1].get<double>();
    // A sustain above 1 is lowered to 1 rather than refused; negative values were already refused
    // above.
    e.s = std::min((*it)[2].get<double>(), 1.0);
    e.r = (*it)[3].get<double>();
    return e;
}

Repeat ParseRepeat(const json& j, const std::string& where) {
    Repeat r;
    auto it = j.find("repeat");
    if (it == j.end()) return r;
    if (!it->is_object()) throw BadRecipe(where + ": 'repeat' must be an object");
    std::string w = where + ": repeat";
    // A fractional count is cut down, so 2.9 gives 2 copies. The lower limit of 1 also guarantees
    // that RenderLayer's loop runs, and with it the checks inside.
    r.count = int(Num(*it, "count", 1, w, 1, 64));
    r.every = Num(*it, "every", 0, w, 0, 30);
    r.pitch = Num(*it, "pitch", 1, w, 0.05, 20);
    r.volume = Num(*it, "volume", 1, w, 0, 4);
    return r;
}

// Adds into `out` starting at sample `at`; loops wrap around so the tail lands at the start.
struct Mix {
    std::vector<double>& out;
    bool wrap;
    bool dry = false;  // read and check every parameter, render nothing
    // In a loop of 1000 samples, index 1005 lands on 5; without wrap it is dropped, so a sound
    // that runs past the end is cut off. The empty check comes first because the remainder needs a
    // size above zero.
    void Add(int64_t i, double v) {
        int64_t n = int64_t(out.size());
        if (n == 0) return;
        if (i >= n) {
            if (!wrap) return;
            i %= n;
        }
        if (i >= 0) out[size_t(i)] += v;
    }
};

struct Note {
    std::vector<double> hz;  // empty: a rest
    double beats = 1;
};

// Splits on whitespace; a token is one pitch or several joined by '+', with an optional ':' and
// length in beats. "C4+E4:2 -:0.5 G4" gives a two-beat chord, a half-beat rest and a one-beat G.
std::vector<Note> ParseNotes(const std::string& s, const std::string& where) {
    std::vector<Note> notes;
    std::istringstream in(s);
    std::string tok;
    while (in >> tok) {
        Note n;
        std::string pitch = tok;
        if (auto c = tok.find(':'); c != std::string::npos) {
            pitch = tok.substr(0, c);
            std::string b = tok.substr(c + 1);
            char* end = nullptr;
            n.beats = std::strtod(b.c_str(), &end);
            // *end catches text left after the number, as in "2x", and the negated comparison also
            // refuses NaN, which a plain <= 0 would let through.
            if (b.empty() || *end || !(n.beats > 0) || n.beats > 64)
                throw BadRecipe(where + ": bad length in note '" + tok + "'");
        }
        if (pitch != "-") {
            size_t p = 0;
            // <= rather than < gives an empty name its turn: "C4+" ends with an empty piece, which
            // NoteFrequency refuses, instead of passing as a plain C4.
            while (p <= pitch.size()) {
                size_t plus = pitch.find('+', p);
                std::string one = pitch.substr(p, plus == std::string::npos ? std::string::npos : plus - p);
                double hz;
                if (!NoteFrequency(one, hz)) throw BadRecipe(where + ": '" + one + "' in '" + tok + "' is not a note");
                n.hz.push_back(hz);
                if (plus == std::string::npos) break;
                p = plus + 1;
            }
        }
        notes.push_back(std::move(n));
    }
    if (notes.empty()) throw BadRecipe(where + ": 'notes' is empty");
    return notes;
}

// The pitch glides by equal ratios, not equal steps in Hz: from 200 to 800 it passes 400 at the
// halfway point. f0 is a divisor and must be above 0, which the limits on 'freq' and the repeat
// pitch ensure.
void RenderTone(Mix& mix, double start, double dur, double f0, double f1, Wave w, const Adsr& env, double vol,
                double vibRate, double vibDepth) {
    if (mix.dry) return;
    Osc osc;
    int64_t n = int64_t(dur * kSr), s0 = int64_t(std::llround(start * kSr));
    double ratio = f1 / f0;
    for (int64_t i = 0; i < n; ++i) {
        double t = double(i) / kSr;
        double hz = f0 * std::pow(ratio, t / dur);
        // Depth is in semitones to either side, so a depth of 1 swings the frequency by a factor
        // of about 1.059 up and down.
        if (vibDepth > 0) hz *= std::pow(2.0, vibDepth / 12.0 * std::sin(kTwoPi * vibRate * t));
        mix.Add(s0 + i, osc.Next(w, hz) * env.At(t, dur) * vol);
    }
}

void RenderNoise(Mix& mix, double start, double dur, const Adsr& env, double vol, double lp0, double lp1, double hp,
                 uint64_t seed) {
    if (mix.dry) return;
    Rng rng{seed | 1};
    double low = 0, hpLow = 0;
    // Coefficient of a one-pole low-pass. The high-pass is made by following the slow part of the
    // signal in hpLow and subtracting it.
    double hpA = hp > 0 ? 1.0 - std::exp(-kTwoPi * hp / kSr) : 0;
    int64_t n = int64_t(dur * kSr), s0 = int64_t(std::llround(start * kSr));
    for (int64_t i = 0; i < n; ++i) {
        double t = double(i) / kSr;
        double x = rng.Next();
        if (lp0 > 0) {
            // The cut-off glides by equal ratios like a tone's pitch, so both ends must be above
            // 0; RenderLayer refuses a recipe where only one is.
            double fc = lp0 * std::pow(lp1 / lp0, t / dur);
            double a = 1.0 - std::exp(-kTwoPi * fc / kSr);
            low += a * (x - low);
            // The gain is 1 at a quarter of the sample rate, grows as the cut-off falls and stops
            // at 3 once it reaches a thirty-sixth of the rate.
            x = low * std::min(3.0, std::sqrt(kSr / (4.0 * fc)));  // keep low cut-offs audible
        }
        if (hpA > 0) {
            hpLow += hpA * (x - hpLow);
            x -= hpLow;
        }
        mix.Add(s0 + i, x * env.At(t, dur) * vol);
    }
}

void RenderVoice(Mix& mix, double start, double dur, double f0, double f1, const std::string& vowel, double breath,
                 const Adsr& env, double vol, double vibRate, double vibDepth, uint64_t seed,
                 const std::string& where) {
    Formants from, to;
    char v0 = vowel.empty() ? 'a' : vowel[0];
    char v1 = vowel.size() >= 3 && vowel[1] == '>' ? vowel[2] : v0;
    // Checked before the dry return, so that a bad vowel is reported when the recipe is read and
    // not when it is first played.
    if (!VowelFormants(v0, from) || !VowelFormants(v1, to) || (vowel.size() != 1 && vowel.size() != 3))
        throw BadRecipe(where + ": unknown vowel '" + vowel + "' (a, e, i, o, u, or a glide like 'a>o')");
    if (mix.dry) return;
    static constexpr double kGain[3] = {1.0, 0.55, 0.25};
    static constexpr double kBw[3] = {90, 110, 160};
    BandPass bp[3];
    Osc osc;
    Rng rng{seed | 1};
    int64_t n = int64_t(dur * kSr), s0 = int64_t(std::llround(start * kSr));
    double ratio = f1 / f0;
    for (int64_t i = 0; i < n; ++i) {
        double t = double(i) / kSr;
        // Retuning once per 64 samples spares most of the sin and cos calls. Sample 0 is included,
        // so the filters are set before their first Run. For "a>o" the first resonance moves from
        // 800 to 450 Hz and stands near 625 halfway.
        if (i % 64 == 0) {
            double k = t / dur;
            for (int f = 0; f < 3; ++f) bp[f].Set(from.f[f] + (to.f[f] - from.f[f]) * k, kBw[f]);
        }
        double hz = f0 * std::pow(ratio, t / dur);
        if (vibDepth > 0) hz *= std::pow(2.0, vibDepth / 12.0 * std::sin(kTwoPi * vibRate * t));
        // breath crossfades the source from a pure saw at 0 to pure noise at 1; the filters below
        // then shape the mixture into the vowel.
        double src = osc.Next(Wave::Saw, hz) * (1.0 - breath) + rng.Next() * breath;
        double y = 0;
        for (int f = 0; f < 3; ++f) y += bp[f].Run(src) * kGain[f];
        mix.Add(s0 + i, y * 3.0 * env.At(t, dur) * vol);
    }
}

// The end of a layer in seconds (for the default length).
double LayerEnd(const json& layer, const std::string& where) {
    Repeat rep = ParseRepeat(layer, where);
    double start = Num(layer, "start", 0, where, 0, 60);
    double dur;
    if (StrField(layer, "type", "", where) == "notes") {
        double bpm = Num(layer, "bpm", 120, where, 20, 1000);
        double beats = 0;
        for (auto& n : ParseNotes(StrField(layer, "notes", "", where), where)) beats += n.beats;
        dur = beats * 60.0 / bpm;
    } else {
        dur = Num(layer, "duration", 0.2, where, 0.001, 30);
    }
    // The last copy starts (count - 1) * every after the first: three copies 0.5 s apart, 0.2 s
    // long and starting at 0, end at 1.2 s.
    return start + (rep.count - 1) * rep.every + dur;
}

// Runs once dry from ReadPlan and again from RenderPlan with a real buffer. Parameters are read
// and checked the same way both times, so a check added here, ahead of the render call, takes
// effect at load.
void RenderLayer(Mix& mix, const json& layer, const std::string& where, uint64_t seed) {
    if (!layer.is_object()) throw BadRecipe(where + " must be an object");
    std::string type = StrField(layer, "type", "", where);
    double start = Num(layer, "start", 0, where, 0, 60);
    double vol = Num(layer, "volume", 1, where, 0, 4);
    Adsr env = ParseAdsr(layer, where);
    Repeat rep = ParseRepeat(layer, where);
    double vibRate = 0, vibDepth = 0;
    if (auto it = layer.find("vibrato"); it != layer.end()) {
        if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number())
            throw BadRecipe(where + ": 'vibrato' must be [rate Hz, depth semitones]");
        vibRate = (*it)[0].get<double>();
        vibDepth = std::fabs((*it)[1].get<double>());
    }
    for (int k = 0; k < rep.count; ++k) {
        double at = start + k * rep.every;
        double pitch = std::pow(rep.pitch, k), v = vol * std::pow(rep.volume, k);
        // Mixes the layer's number with the copy's, so repeats of a noise do not sound identical,
        // yet a recipe renders the same on each run. Unsigned overflow simply wraps.
        uint64_t s = seed * 0x9E3779B97F4A7C15ull + uint64_t(k) * 7919u + 1;
        if (type == "tone") {
            double dur = Num(layer, "duration", 0.2, where, 0.001, 30);
            double f0 = Num(layer, "freq", 440, where, 10, 20000);
            double f1 = Num(layer, "freqEnd", f0, where, 10, 20000);
            Wave w = ParseWave(StrField(layer, "wave", "sine", where), where);
            RenderTone(mix, at, dur, f0 * pitch, f1 * pitch, w, env, v, vibRate, vibDepth);
        } else if (type == "noise") {
            double dur = Num(layer, "duration", 0.2, where, 0.001, 30);
            double lp0 = Num(layer, "lowpass", 0, where, 0, 20000);
            double lp1 = Num(layer, "lowpassEnd", lp0, where, 0, 20000);
            // Zero for both means no low-pass. With only one at zero, the glide in RenderNoise
            // would divide by zero or collapse to nothing.
            if ((lp0 > 0) != (lp1 > 0)) throw BadRecipe(where + ": 'lowpassEnd' needs 'lowpass' (both above 0)");
            double hp = Num(layer, "highpass", 0, where, 0, 20000);
            // The repeat pitch moves the low-pass along with it; the high-pass stays where the
            // recipe puts it.
            RenderNoise(mix, at, dur, env, v, lp0 * pitch, lp1 * pitch, hp, s);
        } else if (type == "voice") {
            double dur = Num(layer, "duration", 0.3, where, 0.001, 30);
            double f0 = Num(layer, "freq", 220, where, 40, 2000);
            double f1 = Num(layer, "freqEnd", f0, where, 40, 2000);
            double breath = Num(layer, "breath", 0.1, where, 0, 1);
            RenderVoice(mix, at, dur, f0 * pitch, f1 * pitch, StrField(layer, "vowel", "a", where), breath, env, v, vibRate,
                        vibDepth, s, where);
        } else if (type == "notes") {
            double bpm = Num(layer, "bpm", 120, where, 20, 1000);
            double transpose = Num(layer, "transpose", 0, where, -48, 48);
            double gate = Num(layer, "gate", 0.9, where, 0.05, 1);
            Wave w = ParseWave(StrField(layer, "wave", "triangle", where), where);
            double beat = 60.0 / bpm, t = at;
            double shift = std::pow(2.0, transpose / 12.0) * pitch;
            for (auto& n : ParseNotes(StrField(layer, "notes", "", where), where)) {
                double dur = n.beats * beat;
                // A note sounds for the gate's share of its time while t moves on by all of it:
                // one beat at 120 bpm takes 0.5 s and sounds for 0.45 with the default gate. A
                // rest has no frequencies, so it only moves t.
                for (double hz : n.hz)
                    RenderTone(mix, t, dur * gate, hz * shift, hz * shift, w, env, v, vibRate, vibDepth);
                t += dur;
            }
        } else {
            throw BadRecipe(where + ": unknown type '" + type + "' (tone, noise, voice, notes)");
        }
    }
}

// A recipe read and checked, not rendered yet.
struct Plan {
    // Kept whole because RenderPlan reads the layers from it again.
    json j;
    std::string name;
    bool loop = false;
    double length = 0, peak = 0.8;
    bool echo = false;
    double delay = 0.25, feedback = 0.3;
    // Both the buffer size and the clip length registered by LoadSoundBank come from this
    // rounding, which keeps the two in step.
    size_t samples() const { return size_t(std::llround(length * kSr)); }
};

Plan ReadPlan(const std::string& text, const std::string& fallbackName, std::string& name) {
    Plan p;
    try {
        p.j = json::parse(text);
    } catch (const json::parse_error& e) {
        throw BadRecipe(std::string("not valid JSON: ") + e.what());
    }
    const json& j = p.j;
    if (!j.is_object()) throw BadRecipe("a recipe must be a JSON object");
    // `name` is also an output: the caller can label errors with it even when this function throws
    // later. LoadSoundBank passes one string as both fallbackName and name, so fallbackName must
    // not be read after this assignment.
    name = StrField(j, "name", fallbackName, name);
    if (name.empty()) throw BadRecipe("the recipe has no name");
    p.name = name;
    auto layers = j.find("layers");
    if (layers == j.end() || !layers->is_array() || layers->empty())
        throw BadRecipe(name + ": 'layers' must be a non-empty array");
    if (auto it = j.find("loop"); it != j.end()) {
        if (!it->is_boolean()) throw BadRecipe(name + ": 'loop' must be true or false");
        p.loop = it->get<bool>();
    }
    double end = 0;
    for (size_t i = 0; i < layers->size(); ++i) {
        std::string where = name + ": layer " + std::to_string(i + 1);
        if (!(*layers)[i].is_object()) throw BadRecipe(where + " must be an object");
        end = std::max(end, LayerEnd((*layers)[i], where));
    }
    // A length in the recipe overrides the end of the last layer, and may cut layers short or
    // leave room after them, for instance for an echo.
    p.length = Num(j, "length", end, name, 0.01, 60);
    p.peak = Num(j, "peak", 0.8, name, 0.01, 1);
    std::vector<double> none;
    // An empty buffer is enough, as the render functions return before writing when dry is set.
    // Errors in the layers thus surface here, before any samples are made.
    Mix dry{none, p.loop, true};
    for (size_t i = 0; i < layers->size(); ++i)
        RenderLayer(dry, (*layers)[i], name + ": layer " + std::to_string(i + 1), i + 1);
    if (auto it = j.find("echo"); it != j.end()) {
        if (!it->is_object()) throw BadRecipe(name + ": 'echo' must be an object");
        p.echo = true;
        p.delay = Num(*it, "delay", 0.25, name + ": echo", 0.01, 5);
        p.feedback = Num(*it, "feedback", 0.3, name + ": echo", 0, 0.95);
    }
    return p;
}

std::shared_ptr<Pcm> RenderPlan(const Plan& p) {
    const json& j = p.j;
    const std::string& name = p.name;
    const bool loop = p.loop;
    const double peak = p.peak;
    // Dereferenced without a check because ReadPlan refuses a recipe that has no layers.
    const json* layers = &*j.find("layers");
    std::vector<double> buf(p.samples(), 0.0);
    Mix mix{buf, loop};
    for (size_t i = 0; i < layers->size(); ++i)
        RenderLayer(mix, (*layers)[i], name + ": layer " + std::to_string(i + 1), i + 1);

    if (p.echo) {
        double fb = p.feedback;
        const size_t n = buf.size(), d = std::max<size_t>(1, size_t(p.delay * kSr)) % std::max<size_t>(n, 1);
        if (!loop) {
            // Going forward in place, buf[i - d] already contains its own echoes, so one pass
            // yields the whole series: with feedback 0.5 a click returns at 0.5, 0.25, 0.125.
            for (size_t i = d; i < n; ++i) buf[i] += fb * buf[i - d];
        } else if (d > 0) {
            // Twice round the loop, so the repeats carry over the seam.
            std::vector<double> y = buf;
            // For i below d the read falls near the end of y, which holds the dry sound on the
            // first lap and the echoed sound on the second. buf stays dry throughout, so the
            // source is not added twice.
            for (int lap = 0; lap < 2; ++lap)
                for (size_t i = 0; i < n; ++i) y[i] = buf[i] + fb * y[(i + n - d) % n];
            buf.swap(y);
        }
    }

    double maxAbs = 0;
    for (double v : buf) maxAbs = std::max(maxAbs, std::fabs(v));
    // Guards the division by maxAbs below. The dry pass cannot detect silence, so such a recipe
    // loads normally and fails only here.
    if (!(maxAbs > 1e-6)) throw BadRecipe(name + ": renders silence");
    auto pcm = std::make_shared<Pcm>();
    pcm->name = name;
    pcm->loop = loop;
    pcm->samples.resize(buf.size());
    // The loudest sample ends up at `peak` before fading, so layer volumes matter only in relation
    // to one another.
    double g = peak / maxAbs;
    // Up to 3 ms at both ends, held to half the buffer so that the two fades do not overlap; they
    // bring the first and last samples to zero, which avoids clicks. A loop gets none, as it would
    // dip at the seam.
    const size_t fade = loop ? 0 : std::min(buf.size() / 2, size_t(0.003 * kSr));
    for (size_t i = 0; i < buf.size(); ++i) {
        double f = 1.0;
        if (i < fade) f = double(i) / double(fade);
        if (buf.size() - 1 - i < fade) f = std::min(f, double(buf.size() - 1 - i) / double(fade));
        pcm->samples[i] = float(buf[i] * g * f);
    }
    return pcm;
}

// A clip's samples: made when the clip is first played (a headless run never plays one), or given.
struct ClipData {
    // The clip holds this object as a void pointer, so PcmOf compares the tag after casting back.
    static constexpr uint32_t kMagic = 0x4A445043;  // "JDPC"
    uint32_t magic = kMagic;
    std::once_flag once;
    std::shared_ptr<Plan> plan;  // null once rendered, or when the samples were given
    std::string file;
    std::shared_ptr<Pcm> pcm;
};

}  // namespace

// Takes a letter, an optional '#' or 'b', an optional '-' and one octave digit. A4 gives (4 + 1) *
// 12 + 9 = 69 and so 440 Hz; C4 gives 60, about 261.6 Hz. On failure hz is left untouched.
bool NoteFrequency(const std::string& note, double& hz) {
    if (note.size() < 2 || note.size() > 4) return false;
    static constexpr int kSemis[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    char letter = char(std::toupper(static_cast<unsigned char>(note[0])));
    if (letter < 'A' || letter > 'G') return false;
    int semi = kSemis[letter - 'A'];
    size_t p = 1;
    // The first character has already been taken as the letter, so "b3" is the note B while "Bb3"
    // is B flat. Cb4 drops below its octave to 59, the same pitch as B3.
    if (note[p] == '#') {
        ++semi;
        ++p;
    } else if (note[p] == 'b') {
        --semi;
        ++p;
    }
    if (p >= note.size()) return false;
    int octave = 0;
    bool neg = false;
    if (note[p] == '-') {
        neg = true;
        ++p;
    }
    if (p + 1 != note.size() || !std::isdigit(static_cast<unsigned char>(note[p]))) return false;
    octave = (note[p] - '0') * (neg ? -1 : 1);
    int midi = (octave + 1) * 12 + semi;
    hz = 440.0 * std::pow(2.0, (midi - 69) / 12.0);
    return true;
}

std::shared_ptr<Pcm> RenderRecipe(const std::string& text, const std::string& fallbackName, std::string& error) {
    error.clear();
    std::string name = fallbackName;
    try {
        return RenderPlan(ReadPlan(text, fallbackName, name));
    } catch (const BadRecipe& e) {
        error = e.what();
    } catch (const json::exception& e) {
        // Messages from the JSON library do not know the recipe, so its name is put in front; by
        // now ReadPlan may have replaced the fallback with the name in the recipe.
        error = name + ": " + e.what();
    }
    return nullptr;
}

std::shared_ptr<Pcm> RenderRecipeFile(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be read";
        return nullptr;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    // The file name without its extension serves as the recipe's name when it gives none.
    auto pcm = RenderRecipe(ss.str(), std::filesystem::path(path).stem().string(), error);
    if (!pcm) error = path + ": " + error;
    return pcm;
}

// Reads and checks the recipes without rendering them. A file that fails is logged and skipped,
// and the rest still load.
std::vector<std::shared_ptr<AudioClip>> LoadSoundBank(const std::string& folder) {
    namespace fs = std::filesystem;
    std::vector<std::shared_ptr<AudioClip>> out;
    std::error_code ec;
    std::vector<fs::path> files;
    for (auto& e : fs::directory_iterator(folder, ec))
        if (e.path().extension() == ".json") files.push_back(e.path());
    if (ec) {
        Log::Error(jd::Str("sounds: the folder '", folder, "' cannot be read: ", ec.message()));
        return out;
    }
    // Directory order is unspecified; sorting keeps the outcome the same on each run when two
    // files use one clip name.
    std::sort(files.begin(), files.end());
    for (auto& f : files) {
        std::string text, why;
        if (ReadFileText(f.string(), kMaxRecipeBytes, text, why) != FileRead::Ok) {
            Log::Error("sounds: " + f.string() + ": cannot be read: " + why);
            continue;
        }
        auto data = std::make_shared<ClipData>();
        data->file = f.string();
        std::string name = f.stem().string();
        try {
            data->plan = std::make_shared<Plan>(ReadPlan(text, name, name));
        } catch (const BadRecipe& e) {
            Log::Error("sounds: " + f.string() + ": " + e.what());
            continue;
        } catch (const json::exception& e) {
            Log::Error("sounds: " + f.string() + ": " + name + ": " + e.what());
            continue;
        }
        // The same length the rendered samples will have.
        auto clip = AudioClips::Add(data->plan->name, float(data->plan->samples()) / float(kSampleRate));
        if (!clip) continue;
        // Files with the same clip name share one instance: the later one replaces its length and
        // recipe, and the clip then appears twice in the result.
        clip->backendData = data;
        out.push_back(clip);
    }
    return out;
}

// The plan stays null, so PcmOf skips rendering and hands back these samples.
std::shared_ptr<void> MakeClipData(std::shared_ptr<Pcm> pcm) {
    auto data = std::make_shared<ClipData>();
    data->pcm = std::move(pcm);
    return data;
}

// The result belongs to the clip's data, so it is valid only while backendData is held. It is null
// after a failed render, and later calls do not try again.
const Pcm* PcmOf(const std::shared_ptr<void>& backendData) {
    if (!backendData) return nullptr;
    auto* d = static_cast<ClipData*>(backendData.get());
    if (d->magic != ClipData::kMagic) return nullptr;
    // If several threads ask at once, one renders and the others wait for it. Exceptions are
    // caught inside, because one that escaped would leave the flag unset and the next call would
    // render again.
    std::call_once(d->once, [d] {
        if (!d->plan) return;
        try {
            d->pcm = RenderPlan(*d->plan);
        } catch (const std::exception& e) {
            Log::Error("sounds: " + d->file + ": " + e.what() + "; the clip plays as silence");
        }
        // Frees the parsed recipe whether or not rendering worked, as it is not needed again.
        d->plan.reset();
    });
    return d->pcm.get();
}

}  // namespace jd::synth
