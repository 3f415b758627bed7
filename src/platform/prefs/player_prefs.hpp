#pragma once
// The preference store: string keys mapped to 32-bit ints, 32-bit floats or strings, kept in
// <dataDir>/prefs.sqlite3.
//
// - Every setter is its own committed transaction: once it returns, the value survives the process being
//   killed (WAL journal, synchronous=NORMAL). Save() also makes it survive a power cut (checkpoint + fsync).
//   A Transaction makes several writes one: a change the game makes as one step is stored whole or not.
// - Reads come from an in-memory copy that is loaded from the file at Open and written through by every
//   setter, so the file stays the truth and reads cost a hash lookup.
// - Each key holds one type. A getter of another type than the stored one returns its default (GetInt on
//   a string key gives the default); a setter of another type replaces the value and its type.
// - Before Open (and after Close) the store lives in memory: reads see what was written in memory, writes
//   are kept and applied to the file at the next Open (a warning is logged once per such period).
// - A damaged file is moved aside as prefs.sqlite3.damaged-YYYYMMDD-HHMMSS (with its -wal/-shm) and a fresh
//   store is made, with one error line. If no store can be made at all, the game runs from memory.
// - One process writes a store at a time (a lock file beside it, freed when the process dies). A second
//   instance, or one whose data folder cannot be written, reads the stored values and saves nothing.
// - Safe to call from any thread (one mutex); the game uses it from the main thread.
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace jd {

class PlayerPrefs {
public:
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetInt(std::string_view key, int value);
    static float GetFloat(std::string_view key, float defaultValue = 0.f);
    // NaN cannot be stored: it is refused with an error and the old value stays.
    static void SetFloat(std::string_view key, float value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // Values are already safe from a crash when their setter returns; Save checkpoints the journal into
    // the database file with fsync so they also survive losing power.
    static void Save();

    // Opens (or creates) <dataDir>/prefs.sqlite3, creating folders as needed. Returns true when a file
    // backs the store; false when it runs from memory (the reason has been logged). Opening again closes
    // the previous file first.
    static bool Open(const std::string& dataDir);
    static void Close();
    static bool IsOpen();
    // Open on a file that this run may not write: another instance holds the store, or the data folder
    // is read-only. Stored values are read; this run's writes stay in memory (said once, at Open).
    static bool IsReadOnly();
    // The file behind the store ("" when in memory).
    static std::string Path();

    static constexpr const char* kFileName = "prefs.sqlite3";

    // Everything set or deleted while one lives is stored as one change: whenever the process dies, the
    // file holds all of it or none of it. The game opens one around each change it makes as one step (an
    // unlock, a reward, a level's completion, a setting with its companions). Reads inside it see the new
    // values at once. A nested one joins the outermost, which commits when it ends; a commit that fails
    // (a full disk) keeps the values for this run only, as a failed single write does. Left by an
    // exception, it is undone, in memory too. Other threads' calls wait until it ends.
    class Transaction {
    public:
        Transaction();
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;

    private:
        int uncaught_;
    };

    // Every stored value, ordered by key: what a run starts from, for its recording.
    struct Entry {
        std::string key;
        std::variant<int32_t, float, std::string> value;
        bool operator==(const Entry&) const = default;
    };
    static std::vector<Entry> Entries();
    // A store in memory only, holding `entries`: no file is read or written and nothing is said about it
    // (a replay runs on the values its recording started from). Close() or Open() ends it.
    static void OpenInMemory(const std::vector<Entry>& entries);
};

}  // namespace jd
