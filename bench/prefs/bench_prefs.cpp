// Preference store costs: cached reads and durable (committed, WAL) writes.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/core/log.hpp"
#include "platform/prefs/player_prefs.hpp"

namespace {

// Times reads and writes of the preference store on a real directory, against a store that already
// holds a couple of hundred keys. Each benchmark builds a TempStore before its loop, so opening
// and seeding stay out of the timing, and the destructor closes the store and deletes its
// directory. The store is reached through static calls, so two TempStores must not be alive at
// once.
struct TempStore {
    std::string dir;
    TempStore() {
        // mkdtemp writes the chosen name over the X's, so this must be a writable array.
        char tmpl[] = "/tmp/jd-bench-prefs-XXXXXX";
        dir = mkdtemp(tmpl) ? tmpl : "/tmp/jd-bench-prefs";
        jd::Log::SetConsole(false);
        jd::PlayerPrefs::Open(dir);
        for (int i = 0; i < 200; ++i) jd::PlayerPrefs::SetInt("Character_" + std::to_string(i), i % 3);
        jd::PlayerPrefs::SetInt("LevelNo", 12);
        jd::PlayerPrefs::SetString("Skin_Name", "jelly blue");
    }
    ~TempStore() {
        // Closed first, so the store is no longer in use when its files go.
        jd::PlayerPrefs::Close();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

void BM_GetInt(benchmark::State& state) {
    TempStore store;
    int sum = 0;
    for (auto _ : state) {
        sum += jd::PlayerPrefs::GetInt("LevelNo", 0);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_GetInt);

void BM_GetString(benchmark::State& state) {
    TempStore store;
    for (auto _ : state) {
        std::string s = jd::PlayerPrefs::GetString("Skin_Name");
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(BM_GetString);

// Each call is its own committed transaction.
void BM_SetInt(benchmark::State& state) {
    TempStore store;
    int i = 0;
    for (auto _ : state) jd::PlayerPrefs::SetInt("LevelNo", ++i);
}
BENCHMARK(BM_SetInt);

void BM_SetString(benchmark::State& state) {
    TempStore store;
    std::string v(32, 'a');
    int i = 0;
    for (auto _ : state) {
        // The length stays 32 and the first letter moves on each time (b, c, ... z, a), so no
        // write repeats the value before it.
        v[0] = char('a' + (++i % 26));
        jd::PlayerPrefs::SetString("Skin_Name", v);
    }
}
BENCHMARK(BM_SetString);

// A shop unlock's four writes, as one transaction (state.range(0) = 1) or as four commits (0).
void BM_UnlockStep(benchmark::State& state) {
    TempStore store;
    int i = 0;
    for (auto _ : state) {
        const int item = ++i % 200;
        // Declared inside the loop, so a transaction ends with its own iteration; with argument 0
        // it stays empty.
        std::optional<jd::PlayerPrefs::Transaction> step;
        if (state.range(0)) step.emplace();
        jd::PlayerPrefs::SetInt("LastCharacter", jd::PlayerPrefs::GetInt("CurrentCharacter"));
        jd::PlayerPrefs::SetInt("CurrentCharacter", item);
        // Adding 199 steps back one without going negative: item 0 gives 199, item 5 gives 4.
        jd::PlayerPrefs::SetInt("Character_" + std::to_string((item + 199) % 200), 1);
        jd::PlayerPrefs::SetInt("Character_" + std::to_string(item), 2);
    }
}
BENCHMARK(BM_UnlockStep)->Arg(0)->Arg(1);

}  // namespace
