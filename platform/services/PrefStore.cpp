#include "platform/services/PrefStore.h"

#include <sqlite3.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <map>
#include <optional>
#include <system_error>

#include <fcntl.h>
#include <pwd.h>
#include <stdio.h>  // renameat2 / RENAME_NOREPLACE (glibc, _GNU_SOURCE)
#include <unistd.h>

#include "platform/core/Log.h"

namespace fs = std::filesystem;

namespace hc {
namespace {

// Marks a file as ours: PRAGMA application_id, "HCPF".
constexpr int kAppId = 0x48435046;
constexpr int kSchemaVersion = 1;
constexpr int kBusyTimeoutMs = 2000;
// How long one write waits for another copy of the game to finish its own
// write. Once the file has been found locked, writes do not wait at all (the
// frame must not stall); the changes wait in memory instead.
constexpr int kWriteWaitMs = 100;

struct DbClose {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using DbPtr = std::unique_ptr<sqlite3, DbClose>;

struct StmtFinalize {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using StmtPtr = std::unique_ptr<sqlite3_stmt, StmtFinalize>;

// One use of a prepared statement that is kept for reuse: reset on exit.
class StmtUse {
public:
    explicit StmtUse(sqlite3_stmt* s) : s_(s) {}
    ~StmtUse() {
        sqlite3_reset(s_);
        sqlite3_clear_bindings(s_);
    }
    StmtUse(const StmtUse&) = delete;
    StmtUse& operator=(const StmtUse&) = delete;
    sqlite3_stmt* get() const { return s_; }

private:
    sqlite3_stmt* s_;
};

std::string quoted(const fs::path& p) { return "'" + p.string() + "'"; }

std::string errText(sqlite3* db, int rc) {
    std::string msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    if (msg.empty()) msg = sqlite3_errstr(rc);
    return msg;
}

int bindKey(sqlite3_stmt* s, int index, std::string_view key) {
    if (key.size() > static_cast<std::size_t>(INT_MAX)) return SQLITE_TOOBIG;
    // A null pointer would bind SQL NULL; an empty key is still a key.
    const char* data = key.data() ? key.data() : "";
    return sqlite3_bind_text(s, index, data, static_cast<int>(key.size()), SQLITE_TRANSIENT);
}

// What became of one attempt to open a file as a store.
enum class Outcome {
    Ok,
    Unusable,  // can't be opened, not a database, damaged, foreign layout: move aside
    Busy,      // locked by someone else: leave it alone
    Failed,    // out of memory and the like: leave it alone
};

struct Attempt {
    Outcome outcome = Outcome::Failed;
    DbPtr db;
    std::string why;  // for the warning: "is not a SQLite database (...)"
};

Outcome classify(int rc) {
    switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return Outcome::Busy;
    case SQLITE_NOMEM:
    case SQLITE_INTERRUPT: return Outcome::Failed;
    default: return Outcome::Unusable;
    }
}

std::string describe(int rc, const std::string& msg) {
    switch (rc & 0xff) {
    case SQLITE_NOTADB: return "is not a SQLite database (" + msg + ")";
    case SQLITE_CORRUPT: return "is damaged (" + msg + ")";
    case SQLITE_CANTOPEN: return "could not be opened (" + msg + ")";
    case SQLITE_READONLY: return "is read-only (" + msg + ")";
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return "is locked by another process (" + msg + ")";
    default: return "could not be read (" + msg + ")";
    }
}

Attempt fail(int rc, sqlite3* db) {
    Attempt a;
    a.outcome = classify(rc);
    a.why = describe(rc, errText(db, rc));
    return a;
}

Attempt unusable(std::string why) {
    Attempt a;
    a.outcome = Outcome::Unusable;
    a.why = std::move(why);
    return a;
}

// Runs a statement that yields at most one integer; rc is SQLITE_OK or the error.
int queryInt(sqlite3* db, const char* sql, long long& out) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    StmtPtr s(raw);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(s.get());
    out = 0;
    if (rc == SQLITE_ROW) {
        out = sqlite3_column_int64(s.get(), 0);
        return SQLITE_OK;
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

// PRAGMA integrity_check. rc: SQLITE_OK and problems empty when sound.
int integrityCheck(sqlite3* db, std::string& problems) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA integrity_check(5)", -1, &raw, nullptr);
    StmtPtr s(raw);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(s.get(), 0);
        std::string line = text ? reinterpret_cast<const char*>(text) : "";
        if (line == "ok") continue;
        if (!problems.empty()) problems += "; ";
        problems += line;
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

enum class Layout { Ours, Empty, Foreign };

// Is this our schema, a brand-new empty database, or something else?
int checkLayout(sqlite3* db, Layout& layout, std::string& why) {
    long long objects = 0, appId = 0, version = 0;
    int rc = queryInt(db, "SELECT count(*) FROM sqlite_schema", objects);
    if (rc == SQLITE_OK) rc = queryInt(db, "PRAGMA application_id", appId);
    if (rc == SQLITE_OK) rc = queryInt(db, "PRAGMA user_version", version);
    if (rc != SQLITE_OK) return rc;
    if (objects == 0 && appId == 0 && version == 0) {
        layout = Layout::Empty;
        return SQLITE_OK;
    }
    layout = Layout::Foreign;
    if (appId != kAppId) {
        why = "has an unexpected layout (it is not a Hero City preferences database)";
        return SQLITE_OK;
    }
    if (version != kSchemaVersion) {
        why = "has an unexpected layout (schema version " + std::to_string(version) +
              ", this build reads version " + std::to_string(kSchemaVersion) + ")";
        return SQLITE_OK;
    }
    sqlite3_stmt* raw = nullptr;
    rc = sqlite3_prepare_v2(db, "SELECT name, upper(type), pk FROM pragma_table_info('prefs') ORDER BY cid",
                            -1, &raw, nullptr);
    StmtPtr s(raw);
    if (rc != SQLITE_OK) return rc;
    std::string columns;
    while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
        auto text = [&](int i) {
            const unsigned char* t = sqlite3_column_text(s.get(), i);
            return std::string(t ? reinterpret_cast<const char*>(t) : "");
        };
        columns += text(0) + " " + text(1) + (sqlite3_column_int(s.get(), 2) ? " KEY" : "") + ",";
    }
    if (rc != SQLITE_DONE) return rc;
    if (columns != "key TEXT KEY,value INTEGER,") {
        why = "has an unexpected layout (table 'prefs' has columns '" + columns + "')";
        return SQLITE_OK;
    }
    layout = Layout::Ours;
    return SQLITE_OK;
}

constexpr const char* kCreateSchema =
    "CREATE TABLE prefs(key TEXT NOT NULL PRIMARY KEY, value INTEGER NOT NULL) WITHOUT ROWID;"
    "PRAGMA application_id = 1212371014;"  // kAppId
    "PRAGMA user_version = 1;";            // kSchemaVersion
static_assert(kAppId == 1212371014 && kSchemaVersion == 1, "keep kCreateSchema in step");

// Validates (and for a new file, creates) the schema. Nothing is written to
// the file before it has passed the checks, so a rejected file is moved aside
// exactly as it was found.
Attempt attemptOpen(const std::string& name, bool inMemory) {
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(name.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    DbPtr db(raw);
    if (rc != SQLITE_OK) return fail(rc, db.get());
    sqlite3_extended_result_codes(db.get(), 1);
    sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
    // A file that fails the checks must not be touched on close either.
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    if (!inMemory && sqlite3_db_readonly(db.get(), "main") == 1)
        return unusable("is read-only (this user cannot write it)");
    rc = exec(db.get(), "PRAGMA synchronous = FULL");  // per connection; writes nothing
    if (rc != SQLITE_OK) return fail(rc, db.get());

    std::string problems;
    rc = integrityCheck(db.get(), problems);
    if (rc != SQLITE_OK) return fail(rc, db.get());
    if (!problems.empty()) return unusable("failed the integrity check (" + problems + ")");

    Layout layout = Layout::Foreign;
    std::string why;
    rc = checkLayout(db.get(), layout, why);
    if (rc != SQLITE_OK) return fail(rc, db.get());
    if (layout == Layout::Foreign) return unusable(why);
    if (layout == Layout::Empty) {
        // Another process may be creating it at the same moment: decide again
        // under the write lock.
        rc = exec(db.get(), "BEGIN IMMEDIATE");
        if (rc == SQLITE_OK) rc = checkLayout(db.get(), layout, why);
        if (rc == SQLITE_OK && layout == Layout::Empty) rc = exec(db.get(), kCreateSchema);
        if (rc == SQLITE_OK && layout != Layout::Foreign) rc = exec(db.get(), "COMMIT");
        if (rc != SQLITE_OK || layout == Layout::Foreign) {
            int keep = rc;
            exec(db.get(), "ROLLBACK");
            if (keep != SQLITE_OK) return fail(keep, db.get());
            return unusable(why);
        }
    }
    // WAL is recorded in the file; after the first open this is a no-op.
    rc = exec(db.get(), "PRAGMA journal_mode = WAL");
    if (rc != SQLITE_OK) return fail(rc, db.get());
    // From here on, close normally (checkpoint the log into the file).
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    Attempt a;
    a.outcome = Outcome::Ok;
    a.db = std::move(db);
    return a;
}

// rename() that never replaces an existing file: 0 or an errno value.
int renameNoReplace(const fs::path& from, const fs::path& to) {
#if defined(__linux__) && defined(RENAME_NOREPLACE)
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return errno;
#endif
    if (::link(from.c_str(), to.c_str()) == 0) {
        ::unlink(from.c_str());
        return 0;
    }
    if (errno == EEXIST) return EEXIST;
    // link() is refused for directories and on some file systems.
    std::error_code ec;
    if (fs::exists(fs::symlink_status(to, ec))) return EEXIST;
    if (::rename(from.c_str(), to.c_str()) == 0) return 0;
    return errno;
}

void syncDirectory(const fs::path& dir) {
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool taken(const fs::path& p) {
    std::error_code ec;
    fs::file_status st = fs::symlink_status(p, ec);
    return ec ? st.type() != fs::file_type::not_found : fs::exists(st);
}

fs::path withSuffix(const fs::path& p, const char* suffix) {
    fs::path out = p;
    out += suffix;
    return out;
}

constexpr const char* kCompanions[] = {"-wal", "-journal"};

// Moves `file` (and its -wal / -journal) to an unused `.corrupt-<time>` name.
// The logs go first: a crash half-way must not leave a stale log beside the
// fresh store (SQLite could replay it into it). `aside` is set once the file
// itself has moved.
bool moveAside(const fs::path& file, fs::path& aside, std::string& error) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    char stamp[32] = "unknown-time";
    if (localtime_r(&now, &local)) std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const fs::path base = withSuffix(file, (std::string(".corrupt-") + stamp).c_str());
    for (int n = 1; n <= 1000; ++n) {
        fs::path candidate = n == 1 ? base : withSuffix(base, ("-" + std::to_string(n)).c_str());
        bool free = !taken(candidate);
        for (const char* c : kCompanions) free = free && !taken(withSuffix(candidate, c));
        if (!free) continue;
        bool raced = false;
        for (const char* c : kCompanions) {
            fs::path from = withSuffix(file, c);
            if (!taken(from)) continue;
            int err = renameNoReplace(from, withSuffix(candidate, c));
            if (err == EEXIST) {
                raced = true;  // someone took the name just now: try the next one
                break;
            }
            if (err != 0) {
                error = "could not move " + quoted(from) + ": " + std::strerror(err);
                return false;
            }
        }
        if (raced) continue;
        int err = renameNoReplace(file, candidate);
        if (err == EEXIST) continue;
        if (err != 0) {
            error = std::strerror(err);
            return false;
        }
        aside = candidate;
        syncDirectory(file.parent_path());
        return true;
    }
    error = "no free name like " + quoted(base);
    return false;
}

// "a directory", "a character device", ...: what stands at a store path that is no regular file.
std::string kindOf(fs::file_type t) {
    switch (t) {
    case fs::file_type::directory: return "a directory";
    case fs::file_type::character: return "a character device";
    case fs::file_type::block: return "a block device";
    case fs::file_type::fifo: return "a named pipe";
    case fs::file_type::socket: return "a socket";
    default: return "not a regular file";
    }
}

bool isBusy(int rc) { return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED; }

constexpr const char* kNotSaved = "Preferences will work for this session but will NOT be saved.";

}  // namespace

struct PrefStore::Impl {
    fs::path path;
    bool persistent = false;
    DbPtr db;  // declared first: destroyed after the statements
    StmtPtr get, set, del, delAll, list;
    mutable std::string lastError;

    // Changes not yet in the file because it was locked (or a write failed):
    // a clear of every key first, then the latest value (nullopt: deleted) per key.
    bool pendingClear = false;
    std::map<std::string, std::optional<int>, std::less<>> pending;
    // The last value this store read or wrote per key (nullopt: absent): what
    // reads answer while the file is locked even for readers.
    mutable std::map<std::string, std::optional<int>, std::less<>> known;
    // The lock was reported and its end not yet: say it once per episode.
    mutable bool lockReported = false;

    [[nodiscard]] bool hasPending() const { return pendingClear || !pending.empty(); }

    // Records and logs a failure; `what` is e.g. "setInt('myCash')".
    void failed(const std::string& what, int rc) const {
        std::string msg = "preferences: " + what + " failed: " +
                          (db ? errText(db.get(), rc) : std::string("no database is open")) + " (" +
                          path.string() + (persistent ? ")" : ", in memory)");
        lastError = msg;
        say(msg);
    }
    static void say(const std::string& msg) {
        debugLog(msg);
        std::fprintf(stderr, "herocity: %s\n", msg.c_str());
    }
    // The file is locked by another process: kept in lastError every time, said once.
    void locked(const std::string& what) const {
        lastError = "preferences: " + what + " is kept in memory: " + quoted(path) +
                    " is locked by another process; the changes are written when it is free";
        if (lockReported) return;
        lockReported = true;
        say("preferences: " + quoted(path) +
            " is locked by another process (another copy of the game?). Changes are kept in memory and "
            "written as soon as it is free; close the other program to let them through.");
    }
    static std::string keyed(const char* op, std::string_view key) {
        return std::string(op) + "('" + std::string(key) + "')";
    }

    // Writes every pending change in one transaction, waiting at most `waitMs`
    // for the write lock. True when nothing is left pending.
    bool flush(int waitMs, const std::string& what) {
        if (!hasPending()) return true;
        if (!set || !del || !delAll) {
            failed(what, SQLITE_MISUSE);
            return false;
        }
        sqlite3_busy_timeout(db.get(), waitMs);
        int rc = exec(db.get(), "BEGIN IMMEDIATE");
        if (rc == SQLITE_OK && pendingClear) rc = run(delAll.get(), {}, nullptr);
        for (auto it = pending.begin(); rc == SQLITE_OK && it != pending.end(); ++it)
            rc = it->second ? run(set.get(), it->first, &*it->second) : run(del.get(), it->first, nullptr);
        if (rc == SQLITE_OK) rc = exec(db.get(), "COMMIT");
        if (rc != SQLITE_OK && !sqlite3_get_autocommit(db.get())) exec(db.get(), "ROLLBACK");
        sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
        if (rc == SQLITE_OK) {
            pendingClear = false;
            pending.clear();
            if (lockReported) {
                lockReported = false;
                say("preferences: " + quoted(path) + " is free again; the changes kept in memory are saved.");
            }
            return true;
        }
        if (isBusy(rc)) locked(what);
        else failed(what, rc);
        return false;
    }
    // One step of a kept statement with a key (and a value); SQLITE_OK or the error.
    static int run(sqlite3_stmt* s, std::string_view key, const int* value) {
        StmtUse use(s);
        int rc = SQLITE_OK;
        if (s && sqlite3_bind_parameter_count(s) >= 1) rc = bindKey(s, 1, key);
        if (rc == SQLITE_OK && value) rc = sqlite3_bind_int(s, 2, *value);
        if (rc == SQLITE_OK) rc = sqlite3_step(s);
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    }

    // Reads `key` from the file into `value` (nullopt: absent); false with `rc` set when it cannot be read.
    bool read(std::string_view key, std::optional<int>& value, int& rc) const {
        StmtUse use(get.get());
        value.reset();
        rc = bindKey(use.get(), 1, key);
        if (rc == SQLITE_OK) rc = sqlite3_step(use.get());
        if (rc == SQLITE_DONE) return true;
        if (rc != SQLITE_ROW) return false;
        rc = SQLITE_OK;
        // Not an int (only an outside edit can do that): as if absent.
        if (sqlite3_column_type(use.get(), 0) != SQLITE_INTEGER) return true;
        sqlite3_int64 v = sqlite3_column_int64(use.get(), 0);
        if (v >= INT_MIN && v <= INT_MAX) value = static_cast<int>(v);
        return true;
    }
    // What a read of `key` answers: a pending change, else the file, else (locked) the last value known.
    std::optional<int> lookup(std::string_view key, const char* op) const {
        if (auto it = pending.find(key); it != pending.end()) return it->second;
        if (pendingClear) return std::nullopt;
        if (!get) {
            failed(keyed(op, key), SQLITE_MISUSE);
            return std::nullopt;
        }
        int rc = SQLITE_OK;
        std::optional<int> value;
        if (read(key, value, rc)) {
            known.insert_or_assign(std::string(key), value);
            return value;
        }
        if (isBusy(rc)) locked(keyed(op, key));
        else failed(keyed(op, key), rc);
        if (auto it = known.find(key); it != known.end()) return it->second;
        return std::nullopt;
    }

    // Prepared once, reused for every call. rc: SQLITE_OK or the error.
    int prepare() {
        int rc = prepareOne("SELECT value FROM prefs WHERE key = ?1", get);
        if (rc == SQLITE_OK)
            rc = prepareOne("INSERT INTO prefs(key, value) VALUES(?1, ?2) "
                            "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                            set);
        if (rc == SQLITE_OK) rc = prepareOne("DELETE FROM prefs WHERE key = ?1", del);
        if (rc == SQLITE_OK) rc = prepareOne("DELETE FROM prefs", delAll);
        if (rc == SQLITE_OK) rc = prepareOne("SELECT key, value FROM prefs ORDER BY key", list);
        return rc;
    }
    int prepareOne(const char* sql, StmtPtr& out) {
        sqlite3_stmt* raw = nullptr;
        int rc = sqlite3_prepare_v3(db.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
        out.reset(raw);
        return rc;
    }

    // A store on an opened, checked database; null and `error` set on failure.
    static std::unique_ptr<Impl> make(const fs::path& file, bool persistent, DbPtr db, std::string& error) {
        auto impl = std::make_unique<Impl>();
        impl->path = file;
        impl->persistent = persistent;
        impl->db = std::move(db);
        if (int rc = impl->prepare(); rc != SQLITE_OK) {
            error = errText(impl->db.get(), rc);
            return nullptr;
        }
        return impl;
    }

    // The last resort: an in-memory store (or, if even that fails, one whose
    // every operation fails and says so).
    static std::unique_ptr<Impl> inMemory(const fs::path& file) {
        Attempt a = attemptOpen(":memory:", true);
        std::string error;
        std::unique_ptr<Impl> impl;
        if (a.outcome == Outcome::Ok) impl = make(file, false, std::move(a.db), error);
        if (!impl) {
            impl = std::make_unique<Impl>();
            impl->path = file;
        }
        return impl;
    }
};

PrefStore::PrefStore(Key, std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

PrefStore::~PrefStore() {
    if (!impl_ || !impl_->hasPending()) return;
    // Last chance for changes kept while the file was locked: wait the full busy timeout.
    const std::size_t count = impl_->pending.size() + (impl_->pendingClear ? 1 : 0);
    if (impl_->flush(kBusyTimeoutMs, "saving on exit")) return;
    Impl::say("preferences: " + std::to_string(count) + " change(s) could not be written to " +
              quoted(impl_->path) + " (" + impl_->lastError +
              "); they are lost. Close the other program that holds the file before quitting next time.");
}

PrefStoreOpen PrefStore::open(const fs::path& file) {
    PrefStoreOpen out;
    auto inMemory = [&](std::string warning) {
        out.warnings.push_back(std::move(warning));
        out.store = std::make_unique<PrefStore>(Key{}, Impl::inMemory(file));
    };
    try {
        const fs::path dir = file.parent_path();
        const std::string dirText = dir.empty() ? std::string("the current directory") : quoted(dir);
        const std::string fix = "Check that " + dirText +
                                " exists and that this user can write to it (permissions, free disk space).";
        std::error_code ec;
        // Only a regular file (or nothing yet) can be a store: a directory,
        // device or pipe at the path is refused and left exactly as it is.
        if (const std::string refused = refusal(file); !refused.empty()) {
            inMemory(refused + " It was left untouched. " + kNotSaved);
            return out;
        }
        if (!dir.empty() && !fs::is_directory(dir, ec)) {
            fs::create_directories(dir, ec);
            if (ec) {
                inMemory("Could not create the folder " + dirText + " for the preferences file " + quoted(file) +
                         " (" + ec.message() + "). " + kNotSaved + " " + fix);
                return out;
            }
        }

        auto keep = [&](Attempt& a, std::string warning) {
            std::string error;
            auto impl = Impl::make(file, true, std::move(a.db), error);
            if (!impl) {
                inMemory("The preferences file " + quoted(file) + " could not be used (" + error + "). " +
                         kNotSaved + " " + fix);
                return;
            }
            if (!warning.empty()) out.warnings.push_back(std::move(warning));
            out.store = std::make_unique<PrefStore>(Key{}, std::move(impl));
        };

        Attempt first = attemptOpen(file.string(), false);
        switch (first.outcome) {
        case Outcome::Ok: keep(first, ""); return out;
        case Outcome::Busy:
            inMemory("The preferences file " + quoted(file) + " " + first.why + ". " + kNotSaved +
                     " Close any other running copy of the game and start again.");
            return out;
        case Outcome::Failed:
            inMemory("The preferences file " + quoted(file) + " " + first.why + ". " + kNotSaved + " " + fix);
            return out;
        case Outcome::Unusable: break;
        }

        if (!taken(file)) {  // nothing there to move: the file just can't be created
            inMemory("The preferences file " + quoted(file) + " could not be created: it " + first.why + ". " +
                     kNotSaved + " " + fix);
            return out;
        }
        fs::path aside;
        std::string moveError;
        if (!moveAside(file, aside, moveError)) {
            inMemory("The preferences file " + quoted(file) + " " + first.why +
                     ", and it could not be moved aside (" + moveError + "); it was left where it is. " +
                     kNotSaved + " " + fix);
            return out;
        }
        const std::string what = "The preferences file " + quoted(file) + " " + first.why +
                                 ". It was moved aside to " + quoted(aside) +
                                 " and kept there unchanged (not deleted)";
        Attempt fresh = attemptOpen(file.string(), false);
        if (fresh.outcome != Outcome::Ok) {
            inMemory(what + ", but a fresh store could not be created at " + quoted(file) + " either: it " +
                     fresh.why + ". " + kNotSaved + " " + fix);
            return out;
        }
        keep(fresh, what + "; a fresh, empty preferences store was created at " + quoted(file) +
                        ", so saved progress and settings start from their defaults.");
        return out;
    } catch (const std::exception& e) {
        try {
            inMemory("The preferences file " + quoted(file) + " could not be opened (" + e.what() + "). " +
                     kNotSaved);
        } catch (...) {
        }
    } catch (...) {
        try {
            inMemory("The preferences file " + quoted(file) + " could not be opened. " + std::string(kNotSaved));
        } catch (...) {
        }
    }
    return out;
}

std::string PrefStore::refusal(const fs::path& file) {
    std::error_code ec;
    const fs::file_status st = fs::status(file, ec);
    if (ec || !fs::exists(st) || fs::is_regular_file(st)) return {};
    const std::string example =
        st.type() == fs::file_type::directory ? " (for example " + quoted(file / "prefs.sqlite") + ")" : "";
    return "The preferences path " + quoted(file) + " is " + kindOf(st.type()) +
           ", not a preferences file: name a file instead" + example + ".";
}

fs::path PrefStore::defaultPath() {
    const fs::path tail = fs::path("herocity") / "prefs.sqlite";
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg) / tail;
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".local" / "share" / tail;
    passwd pw{};
    passwd* found = nullptr;
    char buf[4096];
    if (getpwuid_r(getuid(), &pw, buf, sizeof buf, &found) == 0 && found && found->pw_dir && *found->pw_dir)
        return fs::path(found->pw_dir) / ".local" / "share" / tail;
    return tail;  // relative to the working directory: better than nowhere
}

int PrefStore::getInt(std::string_view key, int fallback) const {
    return impl_->lookup(key, "getInt").value_or(fallback);
}

bool PrefStore::hasKey(std::string_view key) const { return impl_->lookup(key, "hasKey").has_value(); }

std::vector<std::pair<std::string, int>> PrefStore::all() const {
    std::map<std::string, int> merged;  // byte order, as the file sorts its keys
    if (!impl_->pendingClear) {
        if (!impl_->list) {
            impl_->failed("all()", SQLITE_MISUSE);
            return {};
        }
        StmtUse use(impl_->list.get());
        int rc;
        while ((rc = sqlite3_step(use.get())) == SQLITE_ROW) {
            if (sqlite3_column_type(use.get(), 1) != SQLITE_INTEGER) continue;
            sqlite3_int64 v = sqlite3_column_int64(use.get(), 1);
            if (v < INT_MIN || v > INT_MAX) continue;
            const void* text = sqlite3_column_blob(use.get(), 0);
            int bytes = sqlite3_column_bytes(use.get(), 0);
            merged.emplace(std::string(text ? static_cast<const char*>(text) : "", static_cast<std::size_t>(bytes)),
                           static_cast<int>(v));
        }
        if (rc != SQLITE_DONE) {
            merged.clear();
            if (isBusy(rc)) impl_->locked("all()");
            else impl_->failed("all()", rc);
            for (const auto& [k, v] : impl_->known)
                if (v) merged.emplace(k, *v);
        }
    }
    for (const auto& [k, v] : impl_->pending) {
        if (v) merged.insert_or_assign(k, *v);
        else merged.erase(k);
    }
    return {merged.begin(), merged.end()};
}

bool PrefStore::setInt(std::string_view key, int value) {
    if (key.size() > static_cast<std::size_t>(INT_MAX)) {
        impl_->failed(Impl::keyed("setInt", key.substr(0, 64)), SQLITE_TOOBIG);
        return false;
    }
    const bool waited = impl_->hasPending();
    impl_->pending.insert_or_assign(std::string(key), value);
    impl_->known.insert_or_assign(std::string(key), value);
    return impl_->flush(waited ? 0 : kWriteWaitMs, Impl::keyed("setInt", key));
}

bool PrefStore::deleteKey(std::string_view key) {
    if (key.size() > static_cast<std::size_t>(INT_MAX)) {
        impl_->failed(Impl::keyed("deleteKey", key.substr(0, 64)), SQLITE_TOOBIG);
        return false;
    }
    const bool waited = impl_->hasPending();
    impl_->pending.insert_or_assign(std::string(key), std::nullopt);
    impl_->known.insert_or_assign(std::string(key), std::nullopt);
    return impl_->flush(waited ? 0 : kWriteWaitMs, Impl::keyed("deleteKey", key));
}

bool PrefStore::deleteAll() {
    const bool waited = impl_->hasPending();
    impl_->pendingClear = true;
    impl_->pending.clear();
    impl_->known.clear();
    return impl_->flush(waited ? 0 : kWriteWaitMs, "deleteAll()");
}

bool PrefStore::flushPending() { return impl_->flush(0, "writing the changes kept in memory"); }
bool PrefStore::hasPending() const { return impl_->hasPending(); }

const fs::path& PrefStore::path() const { return impl_->path; }
bool PrefStore::persistent() const { return impl_->persistent; }
const std::string& PrefStore::lastError() const { return impl_->lastError; }
void PrefStore::clearError() { impl_->lastError.clear(); }

}  // namespace hc
