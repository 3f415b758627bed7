// Replays fuzz/corpus/<target>/ and fuzz/crashes/<target>/ through the fuzz targets' entry points.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// The fuzz sources are compiled into this one unit, so each needs its own name for its entry
// point. The macro is undefined after each include so that the next name can be set.
#define JD_FUZZ_ENTRY FuzzJson
#include "../../../fuzz/json_fuzz.cpp"
#undef JD_FUZZ_ENTRY
#define JD_FUZZ_ENTRY FuzzTemplate
#include "../../../fuzz/template_fuzz.cpp"
#undef JD_FUZZ_ENTRY
#define JD_FUZZ_ENTRY FuzzScript
#include "../../../fuzz/script_fuzz.cpp"
#undef JD_FUZZ_ENTRY
#define JD_FUZZ_ENTRY FuzzRemote
#include "../../../fuzz/remote_fuzz.cpp"
#undef JD_FUZZ_ENTRY

namespace fs = std::filesystem;

namespace {

using Entry = int (*)(const uint8_t*, size_t);

std::vector<fs::path> Inputs(const std::string& target) {
    std::vector<fs::path> out;
    for (const char* kind : {"corpus", "crashes"}) {
        fs::path dir = fs::path(JD_SOURCE_DIR) / "fuzz" / kind / target;
        std::error_code ec;
        // With an error code, a missing folder gives an empty range instead of an exception, so a
        // target may have only one of the two folders.
        for (auto& e : fs::directory_iterator(dir, ec))
            if (e.is_regular_file()) out.push_back(e.path());
    }
    // Directory order is unspecified; sorting makes each replay go through the files in the same
    // order.
    std::sort(out.begin(), out.end());
    return out;
}

void Replay(const std::string& target, Entry entry) {
    auto inputs = Inputs(target);
    // Without this, a misspelt target or an empty folder would run nothing and pass.
    ASSERT_FALSE(inputs.empty()) << "no inputs kept for " << target;
    for (auto& f : inputs) {
        SCOPED_TRACE(f.string());
        // A crash ends the process before the trace is printed: the file to blame is the last named here.
        if (std::getenv("JD_FUZZ_REPLAY_VERBOSE")) std::fprintf(stderr, "replaying %s\n", f.c_str());
        std::ifstream in(f, std::ios::binary);
        std::string bytes{std::istreambuf_iterator<char>(in), {}};
        EXPECT_EQ(entry(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 0);
    }
}

}  // namespace

// The string picks the folders and the function reads their files. Nothing checks that the two
// belong together, so keep each pair matched when adding a target.
TEST(FuzzReplay, JsonReader) { Replay("json", FuzzJson); }
TEST(FuzzReplay, TemplatesBuiltAndRun) { Replay("template", FuzzTemplate); }
TEST(FuzzReplay, Scripts) { Replay("script", FuzzScript); }
TEST(FuzzReplay, RemoteSettings) { Replay("remote", FuzzRemote); }
