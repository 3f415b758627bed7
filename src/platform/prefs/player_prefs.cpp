#include "platform/prefs/player_prefs.hpp"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <ctime>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <limits>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <variant>
#include <vector>

#include "platform/core/log.hpp"

namespace fs = std::filesystem;

namespace jd {

namespace {

// Stored in the "kind" column; the numbers are part of the file format.
enum Kind : int { kInt = 0, kFloat = 1, kString = 2 };
using Value = std::variant<int32_t, float, std::string>;  // index == Kind

constexpr int kSchemaVersion = 1;
constexpr int kApplicationId = 0x4A445046;  // "JDPF": tells our file from any other SQLite database
constexpr const char* kSchema =
    "CREATE TABLE prefs("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind INTEGER NOT NULL CHECK (kind BETWEEN 0 AND 2),"
    " value NOT NULL"
    ") WITHOUT ROWID;";

struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
using Map = std::unordered_map<std::string, Value, Hash, std::equal_to<>>;
using KeySet = std::unordered_set<std::string, Hash, std::equal_to<>>;

// Lines are written after the store's lock is released, so a log sink may use the store.
struct Logs {
    std::vector<std::pair<LogLevel, std::string>> lines;
    void Add(LogLevel l, std::string s) { lines.emplace_back(l, std::move(s)); }
    ~Logs() {
        for (auto& [l, s] : lines) Log::Write(l, s);
    }
};

// sqlite3_bind_text with a null pointer binds NULL; an empty view may have one.
const char* Ptr(std::string_view s) { return s.data() ? s.data() : ""; }

std::string SqlError(sqlite3* db, int rc) {
    std::string s = sqlite3_errstr(rc);
    if (db) {
        const char* m = sqlite3_errmsg(db);
        if (m && s != m) s += Str(": ", m);
    }
    return s;
}

bool IsDamageCode(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

class Statement {
public:
    Statement() = default;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { Reset(); }
    int Prepare(sqlite3* db, const char* sql, bool persistent = false) {
        Reset();
        return sqlite3_prepare_v3(db, sql, -1, persistent ? SQLITE_PREPARE_PERSISTENT : 0, &s_, nullptr);
    }
    void Reset() {
        if (s_) sqlite3_finalize(s_);
        s_ = nullptr;
    }
    sqlite3_stmt* get() const { return s_; }

private:
    sqlite3_stmt* s_ = nullptr;
};

enum class OpenResult { Ok, Damaged, Unavailable };

class Store {
public:
    ~Store() {
        CloseDb();
        Unlock();
    }  // no logging: this may run after the log is gone

    std::mutex mutex;
    std::condition_variable transactionEnded;
    Map values;

    // Another thread's transaction is open: its writes are not whole yet.
    bool Busy() const { return txDepth_ > 0 && txOwner_ != std::this_thread::get_id(); }

    // --- reads ---
    template <class T>
    const T* Find(std::string_view key) const {
        auto it = values.find(key);
        if (it == values.end()) return nullptr;
        return std::get_if<T>(&it->second);
    }

    // --- writes ---
    void Set(std::string_view key, Value v, Logs& logs) {
        if (db_) {
            if (Writable()) Upsert(key, v, logs);
        } else {
            NoteMemoryWrite(key, logs);
        }
        auto it = values.find(key);
        if (it == values.end())
            values.emplace(std::string(key), std::move(v));
        else
            it->second = std::move(v);
    }

    void Delete(std::string_view key, Logs& logs) {
        if (db_ && !Writable()) {
        } else if (db_) {
            sqlite3_stmt* s = delete_.get();
            sqlite3_bind_text(s, 1, Ptr(key), int(key.size()), SQLITE_STATIC);
            Finish(s, Str("delete '", key, "'"), logs);
        } else {
            NoteMemoryWrite(key, logs);
        }
        auto it = values.find(key);
        if (it != values.end()) values.erase(it);
    }

    void DeleteAll(Logs& logs) {
        if (db_ && !Writable()) {
        } else if (db_) {
            Finish(deleteAll_.get(), "delete all", logs);
        } else if (!memoryOnly_) {
            NoteMemoryWrite(logs);
            cleared_ = true;
            touched_.clear();
        }
        values.clear();
    }

    // --- transactions ---
    void Begin(Logs& logs) {
        if (txDepth_++ > 0) return;
        txOwner_ = std::this_thread::get_id();
        txValues_ = values;
        txTouched_ = touched_;
        txCleared_ = cleared_;
        txFailed_ = false;
        txOpen_ = false;
        if (!db_ || readOnly_) return;
        int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        txOpen_ = rc == SQLITE_OK;
        if (!txOpen_) Failed(Str("start storing a change in '", path_, "': ", SqlError(db_, rc)), logs);
    }

    // The outermost end commits; `undo` (an exception is leaving the step) puts everything back instead.
    void End(bool undo, Logs& logs) {
        if (txDepth_ == 0 || --txDepth_ > 0) return;
        if (txOpen_) {
            int rc = SQLITE_OK;
            if (!undo && !txFailed_) rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
            if (undo || txFailed_ || rc != SQLITE_OK) {
                if (rc != SQLITE_OK) Failed(Str("store a change in '", path_, "': ", SqlError(db_, rc)), logs);
                if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            } else {
                Recovered(logs);
            }
        }
        if (undo) {
            values = std::move(txValues_);
            touched_ = std::move(txTouched_);
            cleared_ = txCleared_;
        }
        txValues_.clear();
        txTouched_.clear();
        txOpen_ = txFailed_ = false;
        txOwner_ = {};
    }

    // --- a store that is only memory (replays) ---
    void OpenInMemory(const std::vector<PlayerPrefs::Entry>& entries, Logs& logs) {
        Close(logs);
        memoryOnly_ = true;
        for (const auto& e : entries) std::visit([&](const auto& v) { values[e.key] = Value(v); }, e.value);
    }

    std::vector<PlayerPrefs::Entry> Entries() const {
        std::vector<PlayerPrefs::Entry> out;
        out.reserve(values.size());
        for (const auto& kv : values)  // not a structured binding: clang before 16 cannot capture one
            std::visit([&](const auto& x) { out.push_back({kv.first, x}); }, kv.second);
        std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.key < b.key; });
        return out;
    }

    void Save(Logs& logs) {
        if (!db_) {
            NoteMemoryWrite(logs);
            return;
        }
        if (readOnly_) return;
        int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        if (rc != SQLITE_OK) logs.Add(LogLevel::Warning, Str("preferences: save of '", path_, "' incomplete: ", SqlError(db_, rc)));
    }

    // --- file ---
    bool Open(const std::string& dataDir, Logs& logs) {
        if (db_ || memoryOnly_) Close(logs);
        // The file is the truth; what was written in memory meanwhile is applied over it below.
        Map memory = std::move(values);
        values.clear();
        auto RestoreMemory = [&] { values = std::move(memory); };
        fs::path dir(dataDir.empty() ? "." : dataDir);
        std::string path = (dir / PlayerPrefs::kFileName).string();
        std::error_code ec;
        fs::create_directories(dir, ec);
        if (ec) {
            logs.Add(LogLevel::Error, Str("preferences: cannot create the folder '", dir.string(), "' (", ec.message(),
                                          "); preferences are kept in memory only"));
            RestoreMemory();
            return false;
        }

        // One instance writes. A second one (the lock is held) or a folder we may not write in still
        // reads the stored progress; that run keeps its changes in memory, said once here.
        bool othersWrite = !Lock(dir);
        std::string why;
        OpenResult r = TryOpen(path, why, othersWrite);
        std::string readOnlyWhy;
        if (othersWrite) {
            readOnlyWhy = "another instance of the game is using it";
        } else if (r == OpenResult::Unavailable) {
            CloseDb();
            std::string again;
            // A WAL store in a folder we cannot write has no shared-memory file to read through; as an
            // unchanging file it reads all the same (a journal left beside it is not replayed).
            bool ok = TryOpen(path, again, true) == OpenResult::Ok;
            if (!ok) {
                CloseDb();
                ok = TryOpen(path, again, true, true) == OpenResult::Ok;
            }
            if (ok) {
                r = OpenResult::Ok;
                readOnlyWhy = Str("it cannot be written: ", why);
                why.clear();
            } else {
                CloseDb();
            }
        }
        if (r == OpenResult::Damaged && othersWrite) {
            CloseDb();
            logs.Add(LogLevel::Error, Str("preferences: '", path, "' is damaged (", why,
                                          ") and in use by another instance; preferences are kept in memory only"));
            RestoreMemory();
            return false;
        }
        if (r == OpenResult::Damaged) {
            CloseDb();
            std::string moved = MoveAside(path, why);
            if (moved.empty()) {
                logs.Add(LogLevel::Error, Str("preferences: '", path, "' is damaged (", why,
                                              ") and cannot be moved aside; preferences are kept in memory only"));
                RestoreMemory();
                return false;
            }
            std::string again;
            r = TryOpen(path, again, false);
            if (r != OpenResult::Ok) {
                CloseDb();
                logs.Add(LogLevel::Error, Str("preferences: '", path, "' was damaged (", why, ") and was moved to '", moved,
                                              "', but a fresh store cannot be made (", again,
                                              "); preferences are kept in memory only"));
                RestoreMemory();
                return false;
            }
            logs.Add(LogLevel::Error, Str("preferences: '", path, "' was damaged (", why, "); moved it to '", moved,
                                          "' and started a fresh store"));
            why = std::move(again);
        } else if (r == OpenResult::Unavailable) {
            CloseDb();
            logs.Add(LogLevel::Error,
                     Str("preferences: cannot open '", path, "' (", why, "); preferences are kept in memory only"));
            RestoreMemory();
            return false;
        }
        if (!why.empty()) logs.Add(LogLevel::Warning, Str("preferences: ", why));
        if (!readOnlyWhy.empty()) {
            readOnly_ = true;
            logs.Add(LogLevel::Warning, Str("preferences: '", path, "': ", readOnlyWhy,
                                            "; this run reads the stored progress and saves nothing"));
            // What this run wrote before, over what is stored; kept for a later store that can be written.
            if (cleared_) values.clear();
            for (const std::string& key : touched_) {
                auto it = memory.find(key);
                if (it != memory.end())
                    values[key] = it->second;
                else
                    values.erase(key);
            }
            path_ = path;
            return true;
        }
        path_ = path;
        ApplyMemoryWrites(memory, logs);
        warnedMemory_ = false;
        failing_ = false;
        return true;
    }

    void Close(Logs& logs) {
        // A step still open when the store closes is stored as it stands.
        if (txDepth_ > 0) {
            txDepth_ = 1;
            End(false, logs);
        }
        CloseDb();
        Unlock();
        values.clear();
        touched_.clear();
        cleared_ = false;
        memoryOnly_ = false;
    }

    bool IsOpen() const { return db_ != nullptr; }
    bool IsReadOnly() const { return db_ != nullptr && readOnly_; }
    const std::string& path() const { return path_; }

private:
    // Opens and checks the file, loads every value into `values`. On Ok, `why` may carry a warning.
    OpenResult TryOpen(const std::string& path, std::string& why, bool readOnly, bool immutable = false) {
        // Garbage is recognised before SQLite touches the file or its journal files.
        if (!HasDatabaseHeader(path)) {
            why = "not a database";
            return OpenResult::Damaged;
        }
        int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        std::string name = path;
        if (immutable) {
            flags |= SQLITE_OPEN_URI;
            name = "file:";
            for (char c : path) {
                if (c == '%' || c == '?' || c == '#') name += Str('%', std::hex, int(c));
                else name += c;
            }
            name += "?immutable=1";
        }
        int rc = sqlite3_open_v2(name.c_str(), &db_, flags, nullptr);
        if (rc != SQLITE_OK) {
            why = SqlError(db_, rc);
            return IsDamageCode(rc) ? OpenResult::Damaged : OpenResult::Unavailable;
        }
        sqlite3_extended_result_codes(db_, 1);
        // Until the file has passed its checks, closing must not checkpoint or delete its journal: a
        // damaged store is moved aside as it was found.
        sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_busy_timeout(db_, 200);  // another instance of the game writing at the same moment

        auto fail = [&](int code, const char* what) {
            why = Str(what, ": ", SqlError(db_, code));
            return IsDamageCode(code) ? OpenResult::Damaged : OpenResult::Unavailable;
        };

        // Header, page structure and indexes. Garbage fails here with "not a database".
        {
            Statement st;
            if ((rc = st.Prepare(db_, "PRAGMA quick_check")) != SQLITE_OK) return fail(rc, "check");
            rc = sqlite3_step(st.get());
            if (rc != SQLITE_ROW) return fail(rc, "check");
            auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0));
            std::string first = t ? t : "";
            if (first != "ok") {
                // One log line: the check's report spans several.
                for (char& c : first)
                    if (c == '\n' || c == '\r') c = ' ';
                why = Str("check failed: ", first);
                return OpenResult::Damaged;
            }
        }

        int tables = QueryInt("SELECT count(*) FROM sqlite_schema", rc);
        if (rc != SQLITE_OK) return fail(rc, "reading the schema");
        if (tables == 0 && readOnly) {
            return OpenResult::Ok;  // a store nobody has written yet: nothing to read
        } else if (tables == 0) {
            // Table and identifiers in one transaction: a kill half-way leaves no half-made store.
            if ((rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr)) != SQLITE_OK)
                return fail(rc, "creating the table");
            tables = QueryInt("SELECT count(*) FROM sqlite_schema", rc);
            if (rc == SQLITE_OK && tables == 0) {
                std::string sql = Str(kSchema, "PRAGMA user_version = ", kSchemaVersion,
                                      "; PRAGMA application_id = ", kApplicationId, ";");
                rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr);
            }
            if (rc == SQLITE_OK) rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
            if (rc != SQLITE_OK) {
                sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
                return fail(rc, "creating the table");
            }
        } else {
            int app = QueryInt("PRAGMA application_id", rc);
            if (rc != SQLITE_OK) return fail(rc, "reading the schema");
            int version = QueryInt("PRAGMA user_version", rc);
            if (rc != SQLITE_OK) return fail(rc, "reading the schema");
            std::string columns;
            {
                Statement st;
                if ((rc = st.Prepare(db_, "SELECT name FROM pragma_table_info('prefs') ORDER BY cid")) != SQLITE_OK)
                    return fail(rc, "reading the schema");
                while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
                    auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0));
                    columns += Str(t ? t : "", ",");
                }
                if (rc != SQLITE_DONE) return fail(rc, "reading the schema");
            }
            if (app != kApplicationId || columns != "key,kind,value,") {
                why = "not a preference store (wrong schema)";
                return OpenResult::Damaged;
            }
            if (version != kSchemaVersion) {
                why = Str("unknown store version ", version);
                return OpenResult::Damaged;
            }
        }

        // A setter's commit reaches the WAL with write() before it returns: safe from process death.
        std::string mode = "wal";
        if (!readOnly) {
            Statement st;
            if ((rc = st.Prepare(db_, "PRAGMA journal_mode = WAL")) != SQLITE_OK) return fail(rc, "journal");
            if ((rc = sqlite3_step(st.get())) != SQLITE_ROW) return fail(rc, "journal");
            auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0));
            mode = t ? t : "";
        }
        if (mode != "wal") why = Str("'", path, "' uses journal mode '", mode, "' instead of WAL; writes are slower");
        if (!readOnly && (rc = sqlite3_exec(db_, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr)) != SQLITE_OK)
            return fail(rc, "settings");

        if (!readOnly && ((rc = upsert_.Prepare(db_,
                                  "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
                                  "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                                  true)) != SQLITE_OK ||
            (rc = delete_.Prepare(db_, "DELETE FROM prefs WHERE key = ?1", true)) != SQLITE_OK ||
            (rc = deleteAll_.Prepare(db_, "DELETE FROM prefs", true)) != SQLITE_OK))
            return fail(rc, "preparing statements");

        // Load everything. Rows of a form we never write are skipped, not trusted.
        int skipped = 0;
        {
            Statement st;
            if ((rc = st.Prepare(db_, "SELECT key, kind, value FROM prefs")) != SQLITE_OK) return fail(rc, "reading");
            while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
                sqlite3_stmt* s = st.get();
                if (sqlite3_column_type(s, 0) != SQLITE_TEXT) {
                    ++skipped;
                    continue;
                }
                std::string key(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)), size_t(sqlite3_column_bytes(s, 0)));
                int kind = sqlite3_column_int(s, 1);
                int type = sqlite3_column_type(s, 2);
                if (kind == kInt && type == SQLITE_INTEGER) {
                    int64_t v = sqlite3_column_int64(s, 2);
                    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
                        ++skipped;
                        continue;
                    }
                    values[std::move(key)] = int32_t(v);
                } else if (kind == kFloat && (type == SQLITE_FLOAT || type == SQLITE_INTEGER)) {
                    values[std::move(key)] = float(sqlite3_column_double(s, 2));
                } else if (kind == kString && type == SQLITE_TEXT) {
                    auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, 2));
                    values[std::move(key)] = std::string(t, size_t(sqlite3_column_bytes(s, 2)));
                } else {
                    ++skipped;
                }
            }
            if (rc != SQLITE_DONE) {
                values.clear();
                return fail(rc, "reading");
            }
        }
        sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        if (skipped) {
            if (!why.empty()) why += "; ";
            why += Str("skipped ", skipped, " stored value(s) of an unknown form in '", path, "'");
        }
        return OpenResult::Ok;
    }

    // An absent or empty file becomes a new store; anything else must start like an SQLite database.
    static bool HasDatabaseHeader(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        if (!in) return true;  // absent, or unreadable: SQLite reports that better
        char head[100];
        in.read(head, sizeof head);
        std::streamsize n = in.gcount();
        if (n == 0) return true;
        return n == std::streamsize(sizeof head) && std::memcmp(head, "SQLite format 3", 16) == 0;
    }

    int QueryInt(const char* sql, int& rc) {
        Statement st;
        if ((rc = st.Prepare(db_, sql)) != SQLITE_OK) return 0;
        rc = sqlite3_step(st.get());
        if (rc != SQLITE_ROW) return 0;
        rc = SQLITE_OK;
        return sqlite3_column_int(st.get(), 0);
    }

    // Renames the file and its journal files to <file>.damaged-<local time>[-n]; returns the new name.
    static std::string MoveAside(const std::string& path, const std::string& why) {
        std::time_t now = std::time(nullptr);
        std::tm tm{};
        localtime_r(&now, &tm);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
        std::string target = Str(path, ".damaged-", stamp);
        std::error_code ec;
        for (int n = 2; fs::exists(target, ec) || fs::exists(target + "-wal", ec); ++n)
            target = Str(path, ".damaged-", stamp, "-", n);
        fs::rename(path, target, ec);
        if (ec) return {};
        // Same suffixes as SQLite uses, so the moved file opens with its journal for a look.
        for (const char* suffix : {"-wal", "-shm"}) {
            std::string from = path + suffix;
            if (fs::exists(from, ec)) {
                fs::rename(from, target + suffix, ec);
                if (ec) fs::remove(from, ec);  // a journal that stayed behind would be replayed into the new store
            }
        }
        return target;
    }

    void Upsert(std::string_view key, const Value& v, Logs& logs) {
        sqlite3_stmt* s = upsert_.get();
        sqlite3_bind_text(s, 1, Ptr(key), int(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(s, 2, int(v.index()));
        switch (v.index()) {
            case kInt: sqlite3_bind_int(s, 3, std::get<int32_t>(v)); break;
            case kFloat: sqlite3_bind_double(s, 3, double(std::get<float>(v))); break;
            default: {
                const std::string& str = std::get<std::string>(v);
                sqlite3_bind_text(s, 3, str.data(), int(str.size()), SQLITE_STATIC);
            }
        }
        Finish(s, Str("write '", key, "'"), logs);
    }

    // Steps a cached statement to completion. A failing write keeps the value in memory for this run;
    // only the first failure of a run of them is logged, so a full disk does not flood the log.
    bool Finish(sqlite3_stmt* s, const std::string& what, Logs& logs) {
        int rc = sqlite3_step(s);
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        if (rc == SQLITE_DONE) {
            // Inside a step the commit says whether the writes reached the file.
            if (txDepth_ == 0) Recovered(logs);
            return true;
        }
        Failed(Str(what, " in '", path_, "': ", SqlError(db_, rc)), logs);
        // SQLite may have rolled the step back already; the rest of it must not go in on its own.
        if (txDepth_ > 0) txFailed_ = true;
        return false;
    }

    // Only the first failure of a run of them is logged, so a full disk does not flood the log.
    void Failed(const std::string& what, Logs& logs) {
        if (!failing_)
            logs.Add(LogLevel::Error, Str("preferences: cannot ", what, "; the ", txDepth_ > 0 ? "change" : "value",
                                          " is kept for this run only"));
        failing_ = true;
    }
    void Recovered(Logs& logs) {
        if (failing_) logs.Add(LogLevel::Info, Str("preferences: writes to '", path_, "' work again"));
        failing_ = false;
    }

    // The file takes writes: not read-only, and not inside a step whose writes already failed.
    bool Writable() const { return !readOnly_ && !(txDepth_ > 0 && (txFailed_ || !txOpen_)); }

    // A write while no file is open, applied to the next one that opens (a store in memory only has none).
    void NoteMemoryWrite(std::string_view key, Logs& logs) {
        if (memoryOnly_) return;
        touched_.emplace(key);
        NoteMemoryWrite(logs);
    }
    void NoteMemoryWrite(Logs& logs) {
        if (memoryOnly_ || warnedMemory_) return;
        warnedMemory_ = true;
        logs.Add(LogLevel::Warning, "preferences: written while no store is open; kept in memory until one is opened");
    }

    // Writes made while in memory happened after the file was last written, so they win.
    void ApplyMemoryWrites(const Map& memory, Logs& logs) {
        if (!cleared_ && touched_.empty()) return;
        sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr);
        if (cleared_) {
            Finish(deleteAll_.get(), "delete all", logs);
            values.clear();
        }
        for (const std::string& key : touched_) {
            auto it = memory.find(key);
            if (it != memory.end()) {
                Upsert(key, it->second, logs);
                values[key] = it->second;
            } else {
                sqlite3_stmt* s = delete_.get();
                sqlite3_bind_text(s, 1, key.data(), int(key.size()), SQLITE_STATIC);
                Finish(s, Str("delete '", key, "'"), logs);
                values.erase(key);
            }
        }
        sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        touched_.clear();
        cleared_ = false;
    }

    // The writer's lock: held from Open to Close, dropped by the system when the process dies. False when
    // another process holds it; true when it is ours or cannot be had at all (a read-only folder says so
    // when the store itself is opened).
    bool Lock(const fs::path& dir) {
        Unlock();
        std::string file = (dir / (std::string(PlayerPrefs::kFileName) + ".lock")).string();
        int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0) return true;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            return errno != EWOULDBLOCK;
        }
        lockFd_ = fd;
        return true;
    }
    void Unlock() {
        if (lockFd_ >= 0) ::close(lockFd_);
        lockFd_ = -1;
    }

    void CloseDb() {
        readOnly_ = false;
        upsert_.Reset();
        delete_.Reset();
        deleteAll_.Reset();
        if (db_) sqlite3_close_v2(db_);  // the last connection checkpoints and removes the WAL
        db_ = nullptr;
        path_.clear();
    }

    sqlite3* db_ = nullptr;
    bool readOnly_ = false;  // reads from the file, writes to memory only
    int lockFd_ = -1;
    Statement upsert_, delete_, deleteAll_;
    std::string path_;
    bool failing_ = false;
    // Memory mode: `values` is the memory view; these say what to apply at the next Open.
    KeySet touched_;
    bool cleared_ = false;
    bool warnedMemory_ = false;
    bool memoryOnly_ = false;  // OpenInMemory: no file, ever
    // The open transaction: its depth and thread, and what to put back if it is undone.
    int txDepth_ = 0;
    std::thread::id txOwner_;
    bool txOpen_ = false;    // BEGIN succeeded on the file
    bool txFailed_ = false;  // a write inside failed: the file keeps none of the step
    Map txValues_;
    KeySet txTouched_;
    bool txCleared_ = false;
};

Store& S() {
    static Store store;
    return store;
}

// The store's lock, once no other thread is inside a transaction.
std::unique_lock<std::mutex> Lock(Store& s) {
    std::unique_lock lk(s.mutex);
    s.transactionEnded.wait(lk, [&] { return !s.Busy(); });
    return lk;
}

}  // namespace

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    Store& s = S();
    auto lk = Lock(s);
    const int32_t* v = s.Find<int32_t>(key);
    return v ? *v : defaultValue;
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    Store& s = S();
    auto lk = Lock(s);
    const float* v = s.Find<float>(key);
    return v ? *v : defaultValue;
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    Store& s = S();
    auto lk = Lock(s);
    const std::string* v = s.Find<std::string>(key);
    return v ? *v : std::string(defaultValue);
}

bool PlayerPrefs::HasKey(std::string_view key) {
    Store& s = S();
    auto lk = Lock(s);
    return s.values.find(key) != s.values.end();
}

void PlayerPrefs::SetInt(std::string_view key, int value) {
    Logs logs;
    Store& s = S();
    auto lk = Lock(s);
    s.Set(key, int32_t(value), logs);
}

void PlayerPrefs::SetFloat(std::string_view key, float value) {
    Logs logs;
    if (std::isnan(value)) {
        logs.Add(LogLevel::Error, Str("preferences: '", key, "' cannot be set to NaN; the stored value is kept"));
        return;
    }
    Store& s = S();
    auto lk = Lock(s);
    s.Set(key, value, logs);
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    Logs logs;
    Store& s = S();
    auto lk = Lock(s);
    s.Set(key, std::string(value), logs);
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    Logs logs;
    Store& s = S();
    auto lk = Lock(s);
    s.Delete(key, logs);
}

void PlayerPrefs::DeleteAll() {
    Logs logs;
    Store& s = S();
    auto lk = Lock(s);
    s.DeleteAll(logs);
}

void PlayerPrefs::Save() {
    Logs logs;
    Store& s = S();
    auto lk = Lock(s);
    s.Save(logs);
}

bool PlayerPrefs::Open(const std::string& dataDir) {
    Logs logs;
    Store& s = S();
    bool ok;
    {
        auto lk = Lock(s);
        ok = s.Open(dataDir, logs);
    }
    s.transactionEnded.notify_all();
    return ok;
}

void PlayerPrefs::Close() {
    Logs logs;
    Store& s = S();
    {
        auto lk = Lock(s);
        s.Close(logs);
    }
    s.transactionEnded.notify_all();
}

bool PlayerPrefs::IsOpen() {
    Store& s = S();
    auto lk = Lock(s);
    return s.IsOpen();
}

bool PlayerPrefs::IsReadOnly() {
    Store& s = S();
    auto lk = Lock(s);
    return s.IsReadOnly();
}

std::string PlayerPrefs::Path() {
    Store& s = S();
    auto lk = Lock(s);
    return s.path();
}

PlayerPrefs::Transaction::Transaction() : uncaught_(std::uncaught_exceptions()) {
    Logs logs;
    Store& s = S();
    auto lk = Lock(s);
    s.Begin(logs);
}

PlayerPrefs::Transaction::~Transaction() {
    Logs logs;
    Store& s = S();
    {
        std::lock_guard lk(s.mutex);  // this thread's own transaction: never waits
        s.End(std::uncaught_exceptions() > uncaught_, logs);
    }
    s.transactionEnded.notify_all();
}

std::vector<PlayerPrefs::Entry> PlayerPrefs::Entries() {
    Store& s = S();
    auto lk = Lock(s);
    return s.Entries();
}

void PlayerPrefs::OpenInMemory(const std::vector<Entry>& entries) {
    Logs logs;
    Store& s = S();
    {
        auto lk = Lock(s);
        s.OpenInMemory(entries, logs);
    }
    s.transactionEnded.notify_all();
}

}  // namespace jd
