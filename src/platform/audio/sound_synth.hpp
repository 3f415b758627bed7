#pragma once
// Sound recipes: short JSON descriptions of a clip (tones with sweeps, filtered noise, sung vowels,
// note sequences, each with an envelope) rendered to mono float PCM at start-up. No audio device
// here: the mixer plays what this makes, and tests listen to it as numbers.
//
// A recipe:
//   { "name": "Click", "length": 0.08, "peak": 0.7, "loop": false, "echo": {"delay": 0.2, "feedback": 0.3},
//     "layers": [ { "type": "tone", "wave": "sine", "freq": 1400, "freqEnd": 700, "start": 0,
//                   "duration": 0.06, "volume": 1, "adsr": [0.002, 0.02, 0.4, 0.03] }, ... ] }
// Layer types:
//   tone   wave (sine, triangle, square, saw), freq, freqEnd (exponential sweep), vibrato [rate, semitones]
//   noise  lowpass / highpass in Hz, lowpassEnd (a sweeping filter)
//   voice  a sung vowel: freq, freqEnd, vowel ("a", "e", "i", "o", "u"; "a>o" glides), breath 0..1
//   notes  wave, bpm, notes "C5:1 E5:0.5 -:1 C4+E4+G4:2" (name, octave, ':' beats; '-' rests; '+' chords),
//          transpose (semitones); adsr applies to each note
// Every layer: start, duration (seconds; notes: from the sequence), volume, adsr [attack, decay, sustain,
// release] (release inside the duration), repeat {count, every, pitch (multiplier a repeat), volume (same)}.
// `length` defaults to the end of the last layer; `peak` normalises the loudest sample (default 0.8).
#include <memory>
#include <string>
#include <vector>

namespace jd {
struct AudioClip;
}

namespace jd::synth {

constexpr int kSampleRate = 44100;

struct Pcm {
    std::string name;
    std::vector<float> samples;  // mono, -1..1, kSampleRate
    bool loop = false;
    float seconds() const { return float(samples.size()) / float(kSampleRate); }
};

// Renders one recipe given as JSON text. On bad input: nullptr and `error` says what and where.
std::shared_ptr<Pcm> RenderRecipe(const std::string& json, const std::string& fallbackName, std::string& error);
std::shared_ptr<Pcm> RenderRecipeFile(const std::string& path, std::string& error);

// Reads and checks every *.json in `folder` (sorted by file name) and registers each clip in AudioClips
// with its length. The samples are rendered when PcmOf first asks for them: a headless run, which plays
// nothing, renders nothing. Bad recipes are logged as errors and skipped. Returns the clips made.
std::vector<std::shared_ptr<AudioClip>> LoadSoundBank(const std::string& folder);

// What a clip's backendData holds for PCM made here, and the way back (rendering it on first use; a
// recipe that renders silence logs an error then and plays as silence).
std::shared_ptr<void> MakeClipData(std::shared_ptr<Pcm> pcm);
const Pcm* PcmOf(const std::shared_ptr<void>& backendData);

// Frequency of a note name such as "A4" (440 Hz), "C#5", "Bb3"; false when it is not a note.
bool NoteFrequency(const std::string& note, double& hz);

}  // namespace jd::synth
