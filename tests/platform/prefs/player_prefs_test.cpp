/*
 * Tests the preference store through its static interface and, where that is not enough, through
 * the file beneath it: raw bytes, a separate SQLite connection, and child processes that get
 * killed. The store is one state per process, so tests pass it on by closing and opening rather
 * than by holding an object; a reopen is how a test proves that a value came from the file and not
 * from memory. Log lines collected by the fixture are part of the checked behaviour, often down to
 * their exact number. Tests that fork do so while the parent has the store closed, because a
 * SQLite connection must not be carried across a fork. Children report through exit codes or
 * pipes, since a failed expectation inside them would not reach the parent's test result.
 */
#include "platform/prefs/player_prefs.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <limits>
#include <thread>
#include <variant>

#include "fixtures/test_world.hpp"

using namespace jd;
namespace fs = std::filesystem;

namespace {

// Members initialise in declaration order: `dir` is taken from `tmp` and `file` from `dir`, so
// these lines cannot be reordered.
struct Prefs : ::testing::Test {
    test::TestWorld w;
    test::TempDir tmp{"jd-prefs"};
    std::string dir = tmp.str();
    std::string file = dir + "/prefs.sqlite3";

    // Runs before the fixture's members are destroyed, so the store is closed while its folder's
    // owner still exists, and the next test does not inherit an open store.
    void TearDown() override { PlayerPrefs::Close(); }
    // A failed ASSERT here returns from this helper only; the calling test goes on with its next
    // line.
    void Reopen() {
        PlayerPrefs::Close();
        ASSERT_TRUE(PlayerPrefs::Open(dir));
    }
    // Matches by prefix and returns copies, so a result stays valid after `w.logs` is cleared.
    std::vector<std::string> Lines(std::string_view level) const {
        std::vector<std::string> out;
        for (auto& l : w.logs)
            if (l.starts_with(level)) out.push_back(l);
        return out;
    }
    // Finds moved-aside stores but not their companions: the prefix has 22 characters and the
    // stamp 15, so a match is exactly 37 long, and the same name with "-wal" at 41 is left out.
    std::vector<std::string> Damaged() const {
        // prefs.sqlite3.damaged-YYYYMMDD-HHMMSS
        auto matches = [](const std::string& n) {
            const std::string prefix = "prefs.sqlite3.damaged-";
            if (n.size() != prefix.size() + 15 || !n.starts_with(prefix)) return false;
            // Offset 8 after the prefix must be the dash and the other 14 positions digits. The
            // cast matters because isdigit is undefined for negative char values.
            for (size_t i = prefix.size(); i < n.size(); ++i)
                if (i - prefix.size() == 8 ? n[i] != '-' : !std::isdigit(static_cast<unsigned char>(n[i]))) return false;
            return true;
        };
        std::vector<std::string> out;
        for (auto& e : fs::directory_iterator(dir))
            if (matches(e.path().filename().string())) out.push_back(e.path().string());
        return out;
    }
    // Runs SQL on the file with a connection of our own (the store must be closed).
    void Sql(const std::string& sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        char* err = nullptr;
        int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
        // The message is copied before it is freed, and the connection is closed before the result
        // is asserted, so the early return of a failed ASSERT leaves neither behind. `err` stays
        // null on success.
        std::string msg = err ? err : "";
        sqlite3_free(err);
        sqlite3_close(db);
        ASSERT_EQ(rc, SQLITE_OK) << msg;
    }
};

// A file that cannot be opened reads as an empty string, not as a failure.
std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}
// The temporary stream is flushed and closed at the end of the statement, so the bytes are in the
// file before the caller's next step.
void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

using Stored = std::variant<int, float, std::string>;
// The type held by the variant selects which setter and getter are used, so 0 and 0.f would be
// different cases.
struct Case {
    std::string key;
    Stored value;
};
// Values at the edges of each type: the smallest denormal would turn into 0 under any rounding,
// one third has no exact decimal form, and "str.nul" needs its explicit length of 3 because a
// plain literal would stop at the NUL. The last case uses the empty string as its key.
const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = {
        {"int.zero", 0},
        {"int.min", std::numeric_limits<int>::min()},
        {"int.max", std::numeric_limits<int>::max()},
        {"int.neg", -1},
        {"float.half", 1.5f},
        {"float.tiny", std::numeric_limits<float>::denorm_min()},
        {"float.max", std::numeric_limits<float>::max()},
        {"float.inf", -std::numeric_limits<float>::infinity()},
        {"float.third", 1.f / 3.f},
        {"str.empty", std::string()},
        {"str.utf8", std::string("h\xc3\xa9llo \xe2\x9c\x93")},
        {"str.nul", std::string("a\0b", 3)},
        {"str.long", std::string(20000, 'x')},
        {"", std::string("empty key")},
    };
    return cases;
}
// The variant holds one alternative, so exactly one of the three branches runs.
void Set(const Case& c) {
    if (auto* i = std::get_if<int>(&c.value)) PlayerPrefs::SetInt(c.key, *i);
    if (auto* f = std::get_if<float>(&c.value)) PlayerPrefs::SetFloat(c.key, *f);
    if (auto* s = std::get_if<std::string>(&c.value)) PlayerPrefs::SetString(c.key, *s);
}
// The defaults 12345, 12345.f and "dflt" occur in none of the cases, so a lost value cannot pass
// as a stored one. Floats are compared exactly, which also works for infinity.
void ExpectStored(const Case& c) {
    SCOPED_TRACE("key '" + c.key + "'");
    EXPECT_TRUE(PlayerPrefs::HasKey(c.key));
    if (auto* i = std::get_if<int>(&c.value)) {
        EXPECT_EQ(PlayerPrefs::GetInt(c.key, 12345), *i);
    } else if (auto* f = std::get_if<float>(&c.value)) {
        EXPECT_EQ(PlayerPrefs::GetFloat(c.key, 12345.f), *f);
    } else {
        EXPECT_EQ(PlayerPrefs::GetString(c.key, "dflt"), std::get<std::string>(c.value));
    }
}

}  // namespace

TEST_F(Prefs, AbsentKeysReturnTheDefaultOfTheCall) {
    ASSERT_TRUE(PlayerPrefs::Open(dir));
    EXPECT_FALSE(PlayerPrefs::HasKey("LevelNo"));
    // Without a second argument the default is 0, and for strings the empty string, as the last
    // check shows.
    EXPECT_EQ(PlayerPrefs::GetInt("LevelNo"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("VisibleLevelId", 1), 1);
    EXPECT_EQ(PlayerPrefs::GetFloat("f", -2.5f), -2.5f);
    EXPECT_EQ(PlayerPrefs::GetString("s", "none"), "none");
    EXPECT_EQ(PlayerPrefs::GetString("s"), "");
}

TEST_F(Prefs, TypedValuesRoundTripExactlyAndSurviveCloseAndOpen) {
    ASSERT_TRUE(PlayerPrefs::Open(dir));
    for (auto& c : Cases()) Set(c);
    // Reads start only after all cases are set, so a key that overwrote another would show up here
    // too.
    for (auto& c : Cases()) ExpectStored(c);
    Reopen();
    for (auto& c : Cases()) ExpectStored(c);
    // The streamed part is evaluated only when the expectation fails, and then at least one log
    // line exists for front() to return.
    EXPECT_TRUE(Lines("error").empty()) << w.logs.front();
    EXPECT_TRUE(Lines("warning").empty());
}

TEST_F(Prefs, SettingAnotherTypeReplacesTheValueAndReadsOfTheOldTypeGiveTheDefault) {
    ASSERT_TRUE(PlayerPrefs::Open(dir));
    PlayerPrefs::SetString("k", "5");
    PlayerPrefs::SetInt("i", 7);
    // The first pass reads what was just set; the reopen at the end of the loop body makes the
    // second pass read what the file gave back.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass ? "after reopen" : "in session");
        EXPECT_TRUE(PlayerPrefs::HasKey("k"));
        // "5" would parse as a number, yet a string is not converted: the caller's default comes
        // back.
        EXPECT_EQ(PlayerPrefs::GetInt("k", -1), -1);
        EXPECT_EQ(PlayerPrefs::GetFloat("k", -1.f), -1.f);
        EXPECT_EQ(PlayerPrefs::GetString("k"), "5");
        EXPECT_EQ(PlayerPrefs::GetFloat("i", -1.f), -1.f);  // an int is not read as a float either
        EXPECT_EQ(PlayerPrefs::GetString("i", "d"), "d");
        Reopen();
    }
    PlayerPrefs::SetInt("k", 3);
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("k", -1), 3);
    EXPECT_EQ(PlayerPrefs::GetString("k", "d"), "d");
}

TEST_F(Prefs, DeleteKeyAndDeleteAllReachTheFile) {
    ASSERT_TRUE(PlayerPrefs::Open(dir));
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetInt("b", 2);
    PlayerPrefs::DeleteKey("a");
    // Deleting a key that was never set must leave the others alone; "b" is checked after the
    // reopen.
    PlayerPrefs::DeleteKey("never-set");
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    Reopen();
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_EQ(PlayerPrefs::GetInt("a", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetInt("b"), 2);
    PlayerPrefs::DeleteAll();
    // Written after the wipe, so it must survive the reopen: a wipe that reached the file later
    // than this write would take "c" with it.
    PlayerPrefs::SetString("c", "after");
    Reopen();
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
    EXPECT_EQ(PlayerPrefs::GetString("c"), "after");
}

TEST_F(Prefs, KeysAndValuesWithQuotesAndSqlAreStoredLiterally) {
    // Besides quotes and statement ends, the list holds "?1", which looks like a bound parameter,
    // and "%_*", which are wildcards for LIKE and GLOB.
    const std::vector<std::string> keys = {
        "x'); DROP TABLE prefs; --", "\"quoted\" key", "a' OR '1'='1", "?1", "%_*", "key\nwith newline"};
    ASSERT_TRUE(PlayerPrefs::Open(dir));
    PlayerPrefs::SetInt("keep", 9);
    for (size_t i = 0; i < keys.size(); ++i) PlayerPrefs::SetString(keys[i], keys[i] + " value");
    PlayerPrefs::DeleteKey("x' OR 1=1; --");  // would wipe everything if spliced into SQL text
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("keep"), 9);
    for (auto& k : keys) EXPECT_EQ(PlayerPrefs::GetString(k), k + " value") << k;
    // One key begins with "a" followed by a quote; had it been cut at that quote, a key "a" would
    // now exist.
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));

    // The file holds exactly those texts as keys.
    PlayerPrefs::Close();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT key FROM prefs ORDER BY key", -1, &st, nullptr), SQLITE_OK);
    // None of the keys contains a NUL, so building each string from the C pointer below takes the
    // whole text.
    std::vector<std::string> stored;
    while (sqlite3_step(st) == SQLITE_ROW) stored.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    sqlite3_close(db);
    std::vector<std::string> expected = keys;
    expected.push_back("keep");
    // std::sort orders by bytes, as ORDER BY does under SQLite's default collation, so the two
    // lists can be compared element by element.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(stored, expected);
}

TEST_F(Prefs, NanIsRefusedWithAnErrorAndTheOldValueStays) {
    ASSERT_TRUE(PlayerPrefs::Open(dir));
    PlayerPrefs::SetFloat("f", 2.f);
    PlayerPrefs::SetFloat("f", std::nanf(""));
    EXPECT_EQ(PlayerPrefs::GetFloat("f"), 2.f);
    // Counted before the reopen, so the single error belongs to the refused setter.
    EXPECT_EQ(Lines("error").size(), 1u);
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetFloat("f"), 2.f);
}

// A child writes and reports each value after its setter returned; it is killed with SIGKILL while it
// is still writing. Every reported value must be in the file.
TEST_F(Prefs, AWriterKilledMidStreamLosesNoValueWhoseSetterReturned) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // With its read end gone, the child's write fails or raises SIGPIPE once the parent's end
        // is closed too, instead of filling a pipe nobody reads.
        close(fds[0]);
        if (!PlayerPrefs::Open(dir)) _exit(3);
        for (int32_t i = 0;; ++i) {
            PlayerPrefs::SetInt("n" + std::to_string(i), i);
            // Lengths run from 0 to 299 and then repeat, so the kill can land among writes of
            // different size, empty strings included.
            PlayerPrefs::SetString("s" + std::to_string(i), std::string(size_t(i % 300), 'z'));
            if (write(fds[1], &i, sizeof i) != sizeof i) _exit(4);
        }
    }
    // The parent must drop its own write end; otherwise the read loop after the kill would never
    // see end of file and would block.
    close(fds[1]);
    int32_t last = -1, got = 0;
    while (got < 300 && read(fds[0], &last, sizeof last) == sizeof last) ++got;
    kill(pid, SIGKILL);
    while (read(fds[0], &last, sizeof last) == sizeof last) ++got;  // acks still in the pipe count too
    close(fds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child exited with " << status;
    // Reports count up from 0, so after 300 of them the last one is 299. A mismatch would mean a
    // gap in the stream and make the range checked below wrong.
    ASSERT_EQ(last, got - 1);
    EXPECT_TRUE(fs::exists(file + "-wal"));  // nothing closed it: the values live in the journal

    ASSERT_TRUE(PlayerPrefs::Open(dir));
    // The child may have stored one value more than it reported; only those up to `last` were
    // promised, so only those are checked.
    for (int32_t i = 0; i <= last; ++i) {
        ASSERT_EQ(PlayerPrefs::GetInt("n" + std::to_string(i), -1), i) << "value " << i << " of " << last;
        ASSERT_EQ(PlayerPrefs::GetString("s" + std::to_string(i), "lost"), std::string(size_t(i % 300), 'z'));
    }
    EXPECT_TRUE(Lines("error").empty());
}

TEST_F(Prefs, AWriterKilledRightAfterItsLastSetterLosesNothing) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        if (!PlayerPrefs::Open(dir)) _exit(3);
        PlayerPrefs::SetInt("LevelNo", 4);
        PlayerPrefs::SetFloat("volume", 0.25f);
        // Set, delete and set again on one key: the final 5 is found only if the three changes
        // took effect in this order.
        PlayerPrefs::DeleteKey("LevelNo");
        PlayerPrefs::SetInt("LevelNo", 5);
        PlayerPrefs::SetString("name", "blob");
        kill(getpid(), SIGKILL);
        // Keeps the child from running on into the parent's checks should kill return; the parent
        // would then see an ordinary exit and fail its signal check.
        _exit(5);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << status;
    ASSERT_TRUE(PlayerPrefs::Open(dir));
    EXPECT_EQ(PlayerPrefs::GetInt("LevelNo"), 5);
    EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.25f);
    EXPECT_EQ(PlayerPrefs::GetString("name"), "blob");
}

namespace {
// The fixture is passed in because a spoiler needs its file path and, for the SQLite-made cases,
// its Sql helper.
struct Damage {
    const char* name;
    // Spoils the closed store file at `file` (the fixture made it with some values).
    std::function<void(Prefs&)> spoil;
};
}  // namespace

TEST_F(Prefs, ADamagedFileIsMovedAsideWithOneErrorAndAFreshStoreWorks) {
    const std::vector<Damage> damages = {
        {"garbage", [](Prefs& p) { WriteBytes(p.file, std::string(5000, '\x5a') + "not a database"); }},
        {"truncated", [](Prefs& p) {
             std::string b = Bytes(p.file);
             WriteBytes(p.file, b.substr(0, b.size() / 2));
         }},
        {"bad header", [](Prefs& p) {
             std::string b = Bytes(p.file);
             // Changes only the version digit in the 16-byte magic at the start of a SQLite file.
             // The count of 16 is given explicitly so that the closing NUL is replaced as well.
             b.replace(0, 16, "SQLite format 2\0", 16);
             WriteBytes(p.file, b);
         }},
        {"bad page", [](Prefs& p) {
             std::string b = Bytes(p.file);
             // With SQLite's default page size of 4096 bytes this hits the second page past its
             // first 8 bytes. The file header on the first page stays valid, so the damage shows
             // only when the contents are examined.
             for (size_t i = 4096 + 8; i < 4096 + 2000 && i < b.size(); ++i) b[i] = char(0xff);
             WriteBytes(p.file, b);
         }},
        {"other database", [](Prefs& p) {
             // A perfectly valid database, but with a different table: being readable by SQLite
             // does not make it a store.
             fs::remove(p.file);
             p.Sql("CREATE TABLE scores(player TEXT, points INTEGER); INSERT INTO scores VALUES('a', 1);");
         }},
        {"old layout", [](Prefs& p) {
             // The right table name with two columns, where the current table takes three values
             // per row, as the INSERT in the unknown-form test shows.
             fs::remove(p.file);
             p.Sql("CREATE TABLE prefs(key TEXT PRIMARY KEY, value); PRAGMA application_id = 1245990982;"
                   "PRAGMA user_version = 1;");
         }},
    };
    for (auto& d : damages) {
        SCOPED_TRACE(d.name);
        // The previous round left its moved-aside file here, which would make the count of damaged
        // files 2. The store is closed at this point, as each round ends with Close.
        for (auto& e : fs::directory_iterator(dir)) fs::remove(e.path());
        ASSERT_TRUE(PlayerPrefs::Open(dir));
        // 400 values of 100 bytes make 40,000 bytes, enough for many pages, so cutting the file in
        // half or spoiling its second page hits real content.
        for (int i = 0; i < 400; ++i) PlayerPrefs::SetString("key" + std::to_string(i), std::string(100, 'v'));
        PlayerPrefs::Close();
        // Everything must be in the main file before it is spoiled; a journal left beside it could
        // still supply intact pages.
        ASSERT_FALSE(fs::exists(file + "-wal"));
        d.spoil(*this);
        // Taken before Open, since Open moves the file away; compared below to show that the moved
        // copy is unchanged byte for byte.
        std::string spoiled = Bytes(file);
        w.logs.clear();

        EXPECT_TRUE(PlayerPrefs::Open(dir));
        auto errors = Lines("error");
        auto moved = Damaged();
        // If this fails with a non-empty list there are at least two errors, so errors[1] exists
        // and names the unexpected one.
        ASSERT_EQ(errors.size(), 1u) << (errors.empty() ? "no error" : errors[1]);
        ASSERT_EQ(moved.size(), 1u);
        EXPECT_NE(errors[0].find(file), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(moved[0]), std::string::npos) << errors[0];
        EXPECT_EQ(Bytes(moved[0]), spoiled);
        EXPECT_EQ(errors[0].find('\n'), std::string::npos) << errors[0];
        EXPECT_TRUE(Lines("warning").empty()) << Lines("warning")[0];
        EXPECT_FALSE(PlayerPrefs::HasKey("key1"));

        PlayerPrefs::SetInt("fresh", 1);
        Reopen();
        EXPECT_EQ(PlayerPrefs::GetInt("fresh"), 1);
        // Still the one error from the first open: the replacement store must not be judged
        // damaged when it is opened again.
        EXPECT_EQ(Lines("error").size(), 1u);
        PlayerPrefs::Close();
    }
}

TEST_F(Prefs, TheJournalFilesOfADamagedStoreMoveWithIt) {
    WriteBytes(file, "garbage garbage garbage garbage garbage garbage garbage garbage garbage garbage garbage!!");
    // SQLite finds these companions by the database's name, so if they stayed behind they would be
    // taken for the journal of the fresh store.
    WriteBytes(file + "-wal", "stale journal");
    WriteBytes(file + "-shm", "stale index");
    ASSERT_TRUE(PlayerPrefs::Open(dir));
    auto moved = Damaged();
    // The moved companions carry a longer name and are not counted, so one damaged store gives one
    // entry.
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(Bytes(moved[0] + "-wal"), "stale journal");
    EXPECT_EQ(Bytes(moved[0] + "-shm"), "stale index");
    PlayerPrefs::SetInt("x", 1);
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("x"), 1);
}

TEST_F(Prefs, StoredValuesOfAnUnknownFormAreSkippedWithAWarning) {
    ASSERT_TRUE(PlayerPrefs::Open(dir));
    PlayerPrefs::SetInt("good", 1);
    PlayerPrefs::Close();
    // Three rows whose type number and value disagree: text under 0, 9999999999 under 0 although
    // an int ends at 2147483647, and a number under 2, which stands for strings.
    Sql("INSERT INTO prefs VALUES('text-as-int', 0, 'abc'), ('huge', 0, 9999999999), ('int-as-string', 2, 3);");
    w.logs.clear();
    ASSERT_TRUE(PlayerPrefs::Open(dir));
    EXPECT_EQ(PlayerPrefs::GetInt("good"), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("text-as-int"));
    EXPECT_FALSE(PlayerPrefs::HasKey("huge"));
    EXPECT_FALSE(PlayerPrefs::HasKey("int-as-string"));
    ASSERT_EQ(Lines("warning").size(), 1u);
    EXPECT_NE(Lines("warning")[0].find("skipped 3"), std::string::npos);
    // Bad rows alone do not condemn the file: it stays in place and the good row is still read.
    EXPECT_TRUE(Damaged().empty());
}

TEST_F(Prefs, WritesBeforeOpenAreKeptInMemoryWithOneWarningAndWinOverTheFile) {
    ASSERT_TRUE(PlayerPrefs::Open(dir));
    PlayerPrefs::SetInt("a", 5);
    PlayerPrefs::SetInt("b", 2);
    PlayerPrefs::SetInt("c", 3);
    PlayerPrefs::Close();
    w.logs.clear();

    EXPECT_EQ(PlayerPrefs::GetInt("b", -1), -1);  // nothing is loaded while closed
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetString("d", "mem");
    // A deletion made while closed has to be remembered as well; otherwise "c" would come back
    // from the file with its 3.
    PlayerPrefs::DeleteKey("c");
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);
    // Three changes were made while closed, but only one warning is given.
    EXPECT_EQ(Lines("warning").size(), 1u);

    ASSERT_TRUE(PlayerPrefs::Open(dir));
    // Memory wins key by key: "a" is 1 and not the file's 5, while "b", untouched while closed,
    // comes from the file as 2.
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("b"), 2);
    EXPECT_FALSE(PlayerPrefs::HasKey("c"));
    // Without this second reopen the checks could be satisfied from memory; now they prove that
    // the merged values were written.
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);
    EXPECT_EQ(PlayerPrefs::GetString("d"), "mem");
    EXPECT_FALSE(PlayerPrefs::HasKey("c"));
}

TEST_F(Prefs, AFolderThatCannotBeMadeRunsFromMemoryWithOneError) {
    // A plain file in the middle of the path makes creating the folder fail even for root, unlike
    // folder permissions.
    WriteBytes(dir + "/not-a-folder", "x");
    EXPECT_FALSE(PlayerPrefs::Open(dir + "/not-a-folder/sub"));
    PlayerPrefs::SetInt("a", 4);
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 4);
    EXPECT_EQ(Lines("error").size(), 1u);
    EXPECT_EQ(PlayerPrefs::Path(), "");
    // The memory writes reach a store opened later.
    ASSERT_TRUE(PlayerPrefs::Open(dir));
    // The first Open takes the memory value over; closing and opening again shows that it reached
    // the file.
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 4);
}

namespace {
// Runs `body` in a child process as an ordinary user (root ignores folder permissions); its exit code,
// or 100 + the signal that ended it.
int AsOrdinaryUser(const std::vector<std::string>& logs, const std::function<int()>& body) {
    pid_t pid = fork();
    if (pid == 0) {
        // The group is changed first, because after giving up root's user id the process may no
        // longer change its group. Code 90 keeps a failure here apart from the small codes of the
        // bodies.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(90);
        // Runs on the child's own copy of the fixture, so `logs` holds the lines written in the
        // child, which the parent never sees; hence the printout on failure.
        int code = body();
        if (code != 0)
            for (auto& l : logs) std::fprintf(stderr, "child log: %s\n", l.c_str());
        // Leaves without running destructors or exit handlers, so the child does not go through
        // the parent's test teardown.
        _exit(code);
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}
// Read and execute for everyone lets the child list and enter the folder after it changed user;
// the missing write bits stop it from creating files there.
const fs::perms kReadOnlyFolder = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                  fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
}  // namespace

TEST_F(Prefs, AReadOnlyFolderRunsFromMemoryWithOneError) {
    fs::permissions(dir, kReadOnlyFolder);
    int code = AsOrdinaryUser(w.logs, [&] {
        // Nothing is stored here yet, so there is nothing to read either and Open must fail. The
        // next test has a stored file, and there Open succeeds in read-only mode.
        if (PlayerPrefs::Open(dir)) return 1;
        PlayerPrefs::SetInt("a", 4);
        if (PlayerPrefs::GetInt("a") != 4) return 2;
        return Lines("error").size() == 1 ? 0 : 3;
    });
    // Write access is given back before the result is checked, so that the folder can be used and
    // emptied again whatever the outcome.
    fs::permissions(dir, fs::perms::owner_all);
    EXPECT_EQ(code, 0);
}

TEST_F(Prefs, AReadOnlyFolderStillShowsStoredProgressAndSavesNothing) {
    ASSERT_TRUE(PlayerPrefs::Open(dir));
    PlayerPrefs::SetInt("LevelNo", 7);
    PlayerPrefs::SetString("name", "blob");
    PlayerPrefs::Close();
    fs::permissions(dir, kReadOnlyFolder);
    int code = AsOrdinaryUser(w.logs, [&] {
        if (!PlayerPrefs::Open(dir) || !PlayerPrefs::IsReadOnly()) return 1;
        if (PlayerPrefs::GetInt("LevelNo") != 7 || PlayerPrefs::GetString("name") != "blob") return 2;
        // Writes 8, 9, 10, 11 and 12, hence the 12 expected below. Five writes and a Save must
        // still produce just one warning.
        for (int i = 0; i < 5; ++i) PlayerPrefs::SetInt("LevelNo", 8 + i);
        PlayerPrefs::Save();
        if (PlayerPrefs::GetInt("LevelNo") != 12) return 3;  // this run sees its own progress
        auto warnings = Lines("warning");
        if (!Lines("error").empty() || warnings.size() != 1) return 4;
        return warnings[0].find("saves nothing") != std::string::npos ? 0 : 5;
    });
    fs::permissions(dir, fs::perms::owner_all);
    EXPECT_EQ(code, 0) << "1 not open read-only, 2 stored values not read, 3 own writes lost, 4/5 log lines";
    // Back in the parent with a writable folder: 7 shows that none of the child's writes reached
    // the file.
    Reopen();
    EXPECT_FALSE(PlayerPrefs::IsReadOnly());
    EXPECT_EQ(PlayerPrefs::GetInt("LevelNo"), 7);
}

TEST_F(Prefs, ASecondInstanceReadsTheStoreAndSaysOnceThatItSavesNothing) {
    ASSERT_TRUE(PlayerPrefs::Open(dir));
    PlayerPrefs::SetInt("LevelNo", 3);
    PlayerPrefs::Close();
    // Two pipes give a fixed order: `ready` tells the parent that the first instance has the store
    // open and 4 written, `done` tells the first instance that the parent has finished its part.
    int ready[2], done[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(done), 0);
    pid_t first = fork();
    ASSERT_GE(first, 0);
    if (first == 0) {  // the instance that was there first keeps playing
        if (!PlayerPrefs::Open(dir) || PlayerPrefs::IsReadOnly()) _exit(3);
        PlayerPrefs::SetInt("LevelNo", 4);
        char c = 1;
        // Blocks here with the store open, so that the parent's whole session takes place while
        // the first instance holds it.
        if (write(ready[1], &c, 1) != 1 || read(done[0], &c, 1) != 1) _exit(4);
        // Written after the second instance has come and tried to save, to show that the first one
        // can still write.
        PlayerPrefs::SetInt("LevelNo", 5);
        _exit(0);
    }
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    ASSERT_TRUE(PlayerPrefs::Open(dir));
    EXPECT_TRUE(PlayerPrefs::IsReadOnly());
    EXPECT_EQ(PlayerPrefs::GetInt("LevelNo"), 4);
    for (int i = 0; i < 20; ++i) PlayerPrefs::SetInt("Coins", i);
    PlayerPrefs::Save();
    EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 19);
    ASSERT_EQ(write(done[1], &c, 1), 1);
    int status = 0;
    // Waiting for the exit makes sure that the first instance's hold on the store is over before
    // the reopen below expects write access.
    ASSERT_EQ(waitpid(first, &status, 0), first);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    auto warnings = Lines("warning");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("another instance of the game is using it; this run reads the stored progress and "
                               "saves nothing"),
              std::string::npos)
        << warnings[0];
    EXPECT_TRUE(Lines("error").empty()) << Lines("error")[0];
    for (int fd : {ready[0], ready[1], done[0], done[1]}) close(fd);

    // Once the first instance is gone the store is writable again, with its progress and not ours.
    Reopen();
    EXPECT_FALSE(PlayerPrefs::IsReadOnly());
    EXPECT_EQ(PlayerPrefs::GetInt("LevelNo"), 5);
    EXPECT_FALSE(PlayerPrefs::HasKey("Coins"));
}

TEST_F(Prefs, AKillDuringTheFirstOpenOfANewStoreNeverLeavesAHalfMadeOne) {
    // A child makes store after store; kills land at random points of an open.
    std::mt19937 rng(7);
    int made = 0;
    for (int round = 0; round < 12; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            for (int32_t i = 0;; ++i) {
                // A new folder each time, so each pass goes through the creation of a store, not
                // just an open.
                PlayerPrefs::Open(dir + "/r" + std::to_string(round) + "-" + std::to_string(i));
                PlayerPrefs::Close();
                if (write(fds[1], &i, sizeof i) != sizeof i) _exit(4);
            }
        }
        close(fds[1]);
        int32_t last = -1;
        // Three reports prove that the child is well inside its loop before the random delay of up
        // to 2999 microseconds starts.
        for (int k = 0; k < 3; ++k) ASSERT_EQ(read(fds[0], &last, sizeof last), ssize_t(sizeof last));
        std::this_thread::sleep_for(std::chrono::microseconds(rng() % 3000));
        kill(pid, SIGKILL);
        close(fds[0]);
        waitpid(pid, nullptr, 0);
        // Reports 0 to `last` stand for last + 1 finished stores, plus one that may be in the
        // making. After three reads `last` is 2, so a round adds 4.
        made += last + 2;
    }
    int opened = 0;
    for (auto& e : fs::directory_iterator(dir)) {
        SCOPED_TRACE(e.path().string());
        EXPECT_TRUE(PlayerPrefs::Open(e.path().string()));
        PlayerPrefs::Close();
        ++opened;
    }
    // The store in the making may not have got as far as a folder, so one per round is forgiven:
    // 12 rounds give 48, and at least 36 must be there. More is fine, as unread reports are not
    // counted.
    EXPECT_GE(opened, made - 12);
    EXPECT_TRUE(Lines("error").empty()) << Lines("error")[0];
}

TEST_F(Prefs, CreatesMissingFoldersAndNamesItsFile) {
    std::string nested = dir + "/a/b/c";
    ASSERT_TRUE(PlayerPrefs::Open(nested));
    // Compared as paths and not as strings, so a difference in separators alone does not fail the
    // test.
    EXPECT_EQ(fs::path(PlayerPrefs::Path()), fs::path(nested) / "prefs.sqlite3");
    PlayerPrefs::SetInt("x", 1);
    PlayerPrefs::Save();
    EXPECT_TRUE(fs::exists(nested + "/prefs.sqlite3"));
}

TEST_F(Prefs, ABackgroundReaderSeesOnlyWholeValues) {
    ASSERT_TRUE(PlayerPrefs::Open(dir));
    PlayerPrefs::SetString("s", std::string(64, 'a'));
    std::atomic<bool> stop{false};
    std::atomic<int> torn{0};
    std::thread reader([&] {
        while (!stop) {
            std::string v = PlayerPrefs::GetString("s");
            // A whole value is 64 copies of one letter, so a mix of two writes or another length
            // counts as torn. The size is tested first, so v[0] is not looked at when the string
            // is empty.
            if (v.size() != 64 || v.find_first_not_of(v[0]) != std::string::npos) ++torn;
            PlayerPrefs::HasKey("s");
        }
    });
    for (int i = 0; i < 300; ++i) PlayerPrefs::SetString("s", std::string(64, char('a' + i % 26)));
    // The reader is stopped and joined before the result is read and before TearDown closes the
    // store.
    stop = true;
    reader.join();
    EXPECT_EQ(torn, 0);
}

// A step of several writes killed at each moment: inside its transaction nothing of it is in the file,
// once the outermost transaction has ended all of it is.
TEST_F(Prefs, AStepKilledAtAnyMomentIsStoredWholeOrNotAtAll) {
    // Hides the file-level Case inside this test; the two are unrelated.
    struct Case {
        const char* name;
        int endedLevels;  // transactions ended before the kill: 0 inside, 1 after the inner, 2 after both
        bool stored;
    } cases[] = {{"inside the step", 0, false}, {"after a nested one ended", 1, false}, {"after it ended", 2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Closed before the folder is removed, so that no open connection is left on deleted
        // files. Each case then starts from zeros alone.
        PlayerPrefs::Close();
        fs::remove_all(dir);
        ASSERT_TRUE(PlayerPrefs::Open(dir));
        PlayerPrefs::SetInt("LastCharacter", 0);
        PlayerPrefs::SetInt("CurrentCharacter", 0);
        PlayerPrefs::Close();
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            if (!PlayerPrefs::Open(dir)) _exit(3);
            // Held by pointer so that each transaction can be ended at a point chosen at run time;
            // with plain locals the end would be fixed by scope.
            auto outer = std::make_unique<PlayerPrefs::Transaction>();
            PlayerPrefs::SetInt("LastCharacter", PlayerPrefs::GetInt("CurrentCharacter"));
            auto inner = std::make_unique<PlayerPrefs::Transaction>();
            PlayerPrefs::SetInt("CurrentCharacter", 3);
            PlayerPrefs::SetInt("Character_3", 2);
            if (PlayerPrefs::GetInt("CurrentCharacter") != 3) _exit(4);  // reads inside see the step
            // Ending the inner transaction alone must store nothing, not even its own writes: the
            // second case expects CurrentCharacter to be 0 still.
            if (c.endedLevels >= 1) inner.reset();
            PlayerPrefs::SetInt("Character_0", 1);
            if (c.endedLevels >= 2) outer.reset();
            // SIGKILL runs no destructors, so a transaction not yet reset is cut off while open.
            kill(getpid(), SIGKILL);
            _exit(5);
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << status;
        ASSERT_TRUE(PlayerPrefs::Open(dir));
        EXPECT_EQ(PlayerPrefs::GetInt("CurrentCharacter"), c.stored ? 3 : 0);
        EXPECT_EQ(PlayerPrefs::HasKey("Character_3"), c.stored);
        EXPECT_EQ(PlayerPrefs::HasKey("Character_0"), c.stored);
    }
    EXPECT_TRUE(Lines("error").empty());
}

TEST_F(Prefs, AStepLeftByAnExceptionIsUndoneInMemoryAndInTheFile) {
    ASSERT_TRUE(PlayerPrefs::Open(dir));
    PlayerPrefs::SetInt("LevelNo", 3);
    PlayerPrefs::SetString("RemoteValues", "{}");
    try {
        PlayerPrefs::Transaction step;
        PlayerPrefs::SetInt("LevelNo", 4);
        PlayerPrefs::DeleteKey("RemoteValues");
        PlayerPrefs::SetInt("VisibleLevelId", 5);
        // Thrown after a change, a deletion and a new key, so undoing has to restore an old value,
        // bring a key back and remove one.
        throw std::runtime_error("a hook failed half-way");
    } catch (const std::runtime_error&) {
    }
    // Checked before the reopen to cover the values in memory; the same three checks afterwards
    // cover the file.
    EXPECT_EQ(PlayerPrefs::GetInt("LevelNo"), 3);
    EXPECT_EQ(PlayerPrefs::GetString("RemoteValues"), "{}");
    EXPECT_FALSE(PlayerPrefs::HasKey("VisibleLevelId"));
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("LevelNo"), 3);
    EXPECT_EQ(PlayerPrefs::GetString("RemoteValues"), "{}");
    EXPECT_FALSE(PlayerPrefs::HasKey("VisibleLevelId"));
    // The store goes on taking steps.
    {
        PlayerPrefs::Transaction step;
        PlayerPrefs::SetInt("LevelNo", 4);
    }
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("LevelNo"), 4);
    EXPECT_TRUE(Lines("error").empty());
}

// Another thread reading two values of a step in a transaction of its own finds them from one step.
TEST_F(Prefs, AnotherThreadNeverSeesHalfAStep) {
    ASSERT_TRUE(PlayerPrefs::Open(dir));
    std::atomic<bool> stop{false};
    // `reads` lets the writer wait until the reader has done at least ten rounds, so the test
    // cannot pass without the reader having looked.
    std::atomic<int> torn{0}, reads{0};
    std::thread reader([&] {
        while (!stop) {
            // Held across both reads; without it a whole step could land between them and make two
            // correct values look torn.
            PlayerPrefs::Transaction view;
            // Each step keeps VisibleLevelId at LevelNo + 1. Before the first step the defaults 0
            // and 1 satisfy this as well.
            if (PlayerPrefs::GetInt("LevelNo") + 1 != PlayerPrefs::GetInt("VisibleLevelId", 1)) ++torn;
            ++reads;
        }
    });
    for (int i = 1; i <= 300; ++i) {
        PlayerPrefs::Transaction step;
        PlayerPrefs::SetInt("LevelNo", i);
        // Gives the reader a chance to run just when only one of the two values has been changed.
        std::this_thread::yield();
        PlayerPrefs::SetInt("VisibleLevelId", i + 1);
    }
    while (reads < 10) std::this_thread::yield();
    stop = true;
    reader.join();
    EXPECT_EQ(torn, 0);
    EXPECT_EQ(PlayerPrefs::GetInt("VisibleLevelId"), 301);
}

// A replay runs on the values its recording started from, in memory: no file appears and nothing is said.
TEST_F(Prefs, AStoreInMemoryOnlyHoldsItsValuesAndWritesNoFile) {
    const std::vector<PlayerPrefs::Entry> start = {
        {"LevelNo", 3}, {"RemoteValues", std::string("{\"a\": 1}\n")}, {"volume", 0.25f}};
    PlayerPrefs::OpenInMemory(start);
    // Checked before any change, so it shows that the starting entries came through with keys,
    // types and values intact.
    EXPECT_EQ(PlayerPrefs::Entries(), start);
    {
        PlayerPrefs::Transaction step;
        PlayerPrefs::SetInt("LevelNo", 4);
        PlayerPrefs::SetInt("VisibleLevelId", 5);
    }
    PlayerPrefs::DeleteKey("volume");
    PlayerPrefs::Save();
    EXPECT_EQ(PlayerPrefs::GetInt("LevelNo"), 4);
    EXPECT_FALSE(PlayerPrefs::HasKey("volume"));
    // A store in memory does not count as open, although its values can be read and changed.
    EXPECT_FALSE(PlayerPrefs::IsOpen());
    // Has to come before the Open below, which creates a file in this folder.
    EXPECT_TRUE(fs::is_empty(dir));
    EXPECT_TRUE(w.logs.empty()) << w.logs.front();
    // Opening a file afterwards starts from the file alone.
    ASSERT_TRUE(PlayerPrefs::Open(dir));
    // Unlike writes made while the store was merely closed, values from an in-memory store are not
    // carried into the file.
    EXPECT_FALSE(PlayerPrefs::HasKey("LevelNo"));
}
