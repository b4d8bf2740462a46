#include "platform/services/PrefStore.h"

#include <sqlite3.h>

#include <cerrno>
#include <climits>
#include <cstdint>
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
    ReadOnly,  // ours and sound, but this user cannot write it: read it, keep it
    NotOurs,   // not a database, damaged, foreign layout: move aside
    Busy,      // locked by someone else: leave it alone
    Trouble,   // I/O error, full disk, cannot be opened or written: leave it alone
};

struct Attempt {
    Outcome outcome = Outcome::Trouble;
    DbPtr db;
    std::string why;  // for the warning: "is not a SQLite database (...)"
    int rc = SQLITE_OK;
    int sysErrno = 0;  // the errno behind an I/O failure, 0 when none is known
    std::string msg;   // the database's own words
};

// Only what the database itself reports about its contents makes a file "not
// ours"; every failure of the disk, the permissions or the locks leaves it alone.
Outcome classify(int rc) {
    switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_PROTOCOL: return Outcome::Busy;  // the log's locks kept changing hands
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT: return Outcome::NotOurs;
    default: return Outcome::Trouble;
    }
}

std::string describe(int rc, const std::string& msg) {
    switch (rc & 0xff) {
    case SQLITE_NOTADB: return "is not a SQLite database (" + msg + ")";
    case SQLITE_CORRUPT: return "is damaged (" + msg + ")";
    case SQLITE_CANTOPEN: return "could not be opened (" + msg + ")";
    case SQLITE_READONLY: return "is read-only (" + msg + ")";
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_PROTOCOL: return "is locked by another process (" + msg + ")";
    default: return "could not be read (" + msg + ")";
    }
}

Attempt fail(int rc, sqlite3* db) {
    Attempt a;
    a.outcome = classify(rc);
    a.rc = rc;
    a.sysErrno = db ? sqlite3_system_errno(db) : 0;
    a.msg = errText(db, rc);
    a.why = describe(rc, a.msg);
    return a;
}

Attempt unusable(std::string why) {
    Attempt a;
    a.outcome = Outcome::NotOurs;
    a.rc = SQLITE_CORRUPT;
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
        // A page that could not be read is a fault of the disk, not of the file.
        if (const auto at = line.find("error code="); at != std::string::npos) {
            const int code = std::atoi(line.c_str() + at + 11);
            if (classify(code) != Outcome::NotOurs) return code;
        }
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

// Opens `name` read-write (creating it), checks it and, for a new file,
// creates the schema. A store this user may only read is checked all the same
// and comes back as ReadOnly with its connection, so that its values can be
// read. Nothing is written to the file before it has passed the checks, so a
// rejected file is moved aside exactly as it was found.
Attempt attemptOpen(const std::string& name) {
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(name.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    DbPtr db(raw);
    if (rc != SQLITE_OK) return fail(rc, db.get());
    sqlite3_extended_result_codes(db.get(), 1);
    sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
    // A file that fails the checks must not be touched on close either.
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    const bool readOnly = sqlite3_db_readonly(db.get(), "main") == 1;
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
    if (readOnly) {
        Attempt a;
        a.outcome = layout == Layout::Ours ? Outcome::ReadOnly : Outcome::Trouble;
        a.rc = SQLITE_READONLY;
        a.sysErrno = EACCES;
        a.msg = "attempt to write a readonly database";
        a.why = "is read-only (this user cannot write it)";
        if (layout == Layout::Ours) a.db = std::move(db);
        return a;
    }
    if (layout == Layout::Empty) {
        // Another process may be creating it at the same moment: decide again
        // under the write lock.
        rc = exec(db.get(), "BEGIN IMMEDIATE");
        if (rc == SQLITE_OK) rc = checkLayout(db.get(), layout, why);
        if (rc == SQLITE_OK && layout == Layout::Empty) rc = exec(db.get(), kCreateSchema);
        if (rc == SQLITE_OK && layout != Layout::Foreign) rc = exec(db.get(), "COMMIT");
        if (rc != SQLITE_OK || layout == Layout::Foreign) {
            Attempt failed = rc != SQLITE_OK ? fail(rc, db.get()) : unusable(why);
            if (!sqlite3_get_autocommit(db.get())) exec(db.get(), "ROLLBACK");
            return failed;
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

using Values = std::map<std::string, int, std::less<>>;

// Every key with an int value, in key order; SQLITE_OK or the error.
int readValues(sqlite3* db, Values& out) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &raw, nullptr);
    StmtPtr s(raw);
    if (rc != SQLITE_OK) return rc;
    Values read;
    while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
        if (sqlite3_column_type(s.get(), 1) != SQLITE_INTEGER) continue;
        sqlite3_int64 v = sqlite3_column_int64(s.get(), 1);
        if (v < INT_MIN || v > INT_MAX) continue;
        const void* text = sqlite3_column_blob(s.get(), 0);
        const int bytes = sqlite3_column_bytes(s.get(), 0);
        read.insert_or_assign(
            std::string(text ? static_cast<const char*>(text) : "", static_cast<std::size_t>(bytes)),
            static_cast<int>(v));
    }
    if (rc != SQLITE_DONE) return rc;
    out = std::move(read);
    return SQLITE_OK;
}

// "file:" URI of a path, for opening it with query parameters.
std::string uriOf(const fs::path& file) {
    std::string out = "file:";
    for (char c : fs::absolute(file).string()) {
        if (c == '%' || c == '?' || c == '#') {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
            out += hex;
        } else {
            out += c;
        }
    }
    return out;
}

// What can still be read from a store that cannot be opened for writing:
// read-only first, then as an unchanging file (which needs neither the lock
// files nor a writable folder, but does not see a log left by a crash).
// A file locked by another process is only read the first way (the other
// may be half-way through writing it). True when `out` holds the store's values.
bool readWhatCan(const fs::path& file, bool evenLocked, Values& out) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return false;
    const std::pair<std::string, int> ways[] = {
        {file.string(), SQLITE_OPEN_READONLY},
        {uriOf(file) + "?immutable=1", SQLITE_OPEN_READONLY | SQLITE_OPEN_URI},
    };
    for (const auto& [name, flags] : ways) {
        if (!evenLocked && (flags & SQLITE_OPEN_URI)) break;
        sqlite3* raw = nullptr;
        int rc = sqlite3_open_v2(name.c_str(), &raw, flags, nullptr);
        DbPtr db(raw);
        if (rc != SQLITE_OK) continue;
        sqlite3_db_config(db.get(), SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
        Layout layout = Layout::Foreign;
        std::string why;
        rc = checkLayout(db.get(), layout, why);
        if (rc == SQLITE_OK && layout == Layout::Foreign) return false;
        if (rc == SQLITE_OK && layout == Layout::Empty) return true;
        if (rc == SQLITE_OK && readValues(db.get(), out) == SQLITE_OK) return true;
    }
    return false;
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

bool isBusy(int rc) { return classify(rc) == Outcome::Busy; }

constexpr const char* kNotSaved = "Preferences will work for this session but will NOT be saved.";
constexpr const char* kKept = "changes are kept in memory and saved as soon as it can be written";
// While the file cannot be written, every write and every frame's flush does
// not try again at once: after each failed attempt twice as many are let pass,
// up to this many (about a second of frames).
constexpr int kMaxBackoff = 64;

// Why a store cannot be used now, and what the player can do about it.
struct Trouble {
    std::string cause;  // "the disk is full (...)"
    std::string fix;    // "Free some disk space."
};

Trouble troubleOf(int rc, int sysErrno, const std::string& msg, const fs::path& file) {
    const fs::path dir = file.parent_path();
    const std::string dirText = dir.empty() ? std::string("the current directory") : quoted(dir);
    const std::string detail = sysErrno ? msg + ": " + std::strerror(sysErrno) : msg;
    std::error_code ec;
    if ((rc & 0xff) == SQLITE_FULL || sysErrno == ENOSPC || sysErrno == EDQUOT)
        return {"the disk is full (" + detail + ")", "Free some disk space."};
    if (sysErrno == EROFS) return {"its file system is read-only (" + detail + ")", "Mount that disk read-write."};
    if (fs::is_symlink(fs::symlink_status(file, ec)) && !fs::exists(fs::status(file, ec)))
        return {"it is a link to " + quoted(fs::read_symlink(file, ec)) + ", which does not exist",
                "Repair the link or remove it."};
    if ((rc & 0xff) == SQLITE_READONLY || (rc & 0xff) == SQLITE_PERM || sysErrno == EACCES || sysErrno == EPERM)
        return {"this user may not write it (" + detail + ")",
                "Make " + quoted(file) + " and " + dirText + " writable for this user."};
    if ((rc & 0xff) == SQLITE_CANTOPEN)
        return {"it cannot be opened (" + detail + ")",
                "Check that " + dirText + " exists, that this user can write to it, and that nothing else stands at " +
                    quoted(withSuffix(file, "-wal")) + " or " + quoted(withSuffix(file, "-shm")) + "."};
    return {"a disk error (" + detail + ")", "Check the disk: its free space, that it is still mounted, its health."};
}

Trouble troubleOf(const Attempt& a, const fs::path& file) { return troubleOf(a.rc, a.sysErrno, a.msg, file); }

// The log and index files beside a store, as they were before an attempt to
// open it. An attempt that fails can leave new ones behind (with the mode of a
// read-only store, which would keep it read-only once the store itself is made
// writable): those are removed, when the log holds nothing.
class Companions {
public:
    explicit Companions(const fs::path& file) : file_(file) {
        for (std::size_t i = 0; i < 2; ++i) had_[i] = taken(withSuffix(file, kNames[i]));
    }
    void removeNew() const {
        std::error_code ec;
        const fs::path wal = withSuffix(file_, kNames[0]);
        if (had_[0] || (taken(wal) && (!fs::is_regular_file(wal, ec) || fs::file_size(wal, ec) != 0))) return;
        for (std::size_t i = 0; i < 2; ++i)
            if (!had_[i] && fs::is_regular_file(fs::symlink_status(withSuffix(file_, kNames[i]), ec)))
                fs::remove(withSuffix(file_, kNames[i]), ec);
    }

private:
    static constexpr const char* kNames[2] = {"-wal", "-shm"};
    fs::path file_;
    bool had_[2] = {};
};

// Whether `file` still starts with the header of one of our stores (another
// program writing over it in place leaves the name and the inode as they were).
bool headerIsOurs(const fs::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno != ENOENT;  // unreadable now: the write itself will tell
    unsigned char header[100];
    const ssize_t n = ::pread(fd, header, sizeof header, 0);
    ::close(fd);
    if (n != static_cast<ssize_t>(sizeof header)) return false;
    const std::uint32_t appId = (std::uint32_t{header[68]} << 24) | (std::uint32_t{header[69]} << 16) |
                                (std::uint32_t{header[70]} << 8) | std::uint32_t{header[71]};
    return std::memcmp(header, "SQLite format 3", 16) == 0 && appId == static_cast<std::uint32_t>(kAppId);
}

}  // namespace

struct PrefStore::Impl {
    enum class Mode {
        Attached,    // reads and writes go to the file
        Detached,    // the file is kept as it is and tried again; meanwhile the store runs in memory
        MemoryOnly,  // the path cannot hold a store: memory for the whole session
    };
    fs::path path;
    Mode mode = Mode::MemoryOnly;
    DbPtr db;  // declared first: destroyed after the statements; null unless attached
    StmtPtr get, set, del, delAll;
    mutable std::string lastError;

    // Changes not yet in the file (it was locked, or could not be written):
    // a clear of every key first, then the latest value (nullopt: deleted) per key.
    bool pendingClear = false;
    std::map<std::string, std::optional<int>, std::less<>> pending;
    // What the file holds as far as this store knows, its own changes
    // included: every key, read when the file was opened, kept up to date by
    // every read and write. Reads answer from it while the file cannot be read.
    mutable Values mirror;

    // A lock or a trouble was said and its end not yet: each is said once per episode.
    mutable bool lockReported = false;
    mutable bool troubleReported = false;
    // What to do about the latest failure, for the message at exit.
    mutable std::string lastCause, lastFix;
    // While detached: attempts to let pass before opening the file again.
    int skip = 0, backoff = 1;
    // Nothing could be read from the file when it was opened: this session's
    // changes rest on defaults, not on the saved progress. Once the file can be
    // opened, the values it holds win over them.
    bool blind = false;
    bool retrying = false;  // a write into a store made afresh after damage: tried once

    [[nodiscard]] bool hasPending() const { return pendingClear || !pending.empty(); }

    void remember(std::string_view key, std::optional<int> value) const {
        if (value) {
            mirror.insert_or_assign(std::string(key), *value);
        } else if (auto it = mirror.find(key); it != mirror.end()) {
            mirror.erase(it);
        }
    }
    [[nodiscard]] std::optional<int> mirrored(std::string_view key) const {
        if (auto it = mirror.find(key); it != mirror.end()) return it->second;
        return std::nullopt;
    }

    static void say(const std::string& msg) {
        debugLog(msg);
        std::fprintf(stderr, "herocity: %s\n", msg.c_str());
    }
    // The file cannot be read or written now: kept in lastError every time, said once.
    void trouble(const std::string& what, int rc, int sysErrno) const {
        const std::string msg = db ? errText(db.get(), rc) : std::string(sqlite3_errstr(rc));
        lastError = "preferences: " + what + " failed: " + msg + " (" + path.string() + ")";
        sayTrouble(troubleOf(rc, sysErrno, msg, path));
    }
    void sayTrouble(const Trouble& t) const {
        lastCause = t.cause;
        lastFix = t.fix;
        if (troubleReported || lockReported) return;
        troubleReported = true;
        say("preferences: " + quoted(path) + " cannot be used now: " + t.cause +
            "; the game goes on with its values in memory, and " + kKept + ". " + t.fix);
    }
    // The file is locked by another process: kept in lastError every time, said once.
    void locked(const std::string& what) const {
        lastError = "preferences: " + what + " is kept in memory: " + quoted(path) +
                    " is locked by another process; the changes are written when it is free";
        lastCause = "it is locked by another process";
        lastFix = "Close the other program that holds the file before quitting next time.";
        if (lockReported || troubleReported) return;
        lockReported = true;
        say("preferences: " + quoted(path) +
            " is locked by another process (another copy of the game?). Changes are kept in memory and "
            "written as soon as it is free; close the other program to let them through.");
    }
    static std::string keyed(const char* op, std::string_view key) {
        return std::string(op) + "('" + std::string(key) + "')";
    }

    // Uses an opened, checked database: reads every value from it. False
    // (and `why` set) when that fails; the store stays as it was.
    bool attach(DbPtr opened, Attempt& why) {
        db = std::move(opened);
        Values values;
        int rc = prepare();
        if (rc == SQLITE_OK) rc = readValues(db.get(), values);
        if (rc != SQLITE_OK) {
            why = fail(rc, db.get());
            detach();
            return false;
        }
        if (blind) {
            pendingClear = false;
            for (auto it = pending.begin(); it != pending.end();)
                it = values.count(it->first) ? pending.erase(it) : std::next(it);
            blind = false;
        }
        // The file's values, then this session's changes that it does not hold yet.
        if (!pendingClear) mirror = std::move(values);
        else mirror.clear();
        for (const auto& [k, v] : pending) remember(k, v);
        mode = Mode::Attached;
        return true;
    }
    void detach() {
        get.reset();
        set.reset();
        del.reset();
        delAll.reset();
        db.reset();
        mode = Mode::Detached;
    }
    // Everything this store knows is to be written again (to a file that lost it).
    void rewriteEverything() {
        pendingClear = true;
        pending.clear();
        for (const auto& [k, v] : mirror) pending.emplace(k, v);
    }
    // Tries to open the file again. A file that has become unusable (changed
    // by something else while the game ran) is moved aside and a fresh store
    // made there, holding what this session knows.
    bool reattach() {
        const Companions before(path);
        Attempt a = attemptOpen(path.string());
        if (a.outcome == Outcome::NotOurs && taken(path)) {
            fs::path aside;
            std::string moveError;
            if (moveAside(path, aside, moveError)) {
                say("preferences: " + quoted(path) + " " + a.why +
                    ": something changed it while the game ran. It was moved aside to " + quoted(aside) +
                    " and kept there unchanged; the progress this session knows is written to a fresh store at " +
                    quoted(path) + ".");
                rewriteEverything();
                a = attemptOpen(path.string());
            }
        }
        if (a.outcome == Outcome::Ok) {
            Attempt why;
            if (attach(std::move(a.db), why)) return true;
            a = std::move(why);
        }
        a.db.reset();
        before.removeNew();
        if (a.outcome == Outcome::Busy) locked("opening");
        else {
            lastError = "preferences: opening " + quoted(path) + " failed: " + a.why;
            sayTrouble(troubleOf(a, path));
        }
        return false;
    }
    // Whether the path no longer names the store this one has open: the file
    // was deleted, renamed or replaced, or something wrote over its header.
    [[nodiscard]] bool changedUnderUs() const {
        int moved = 0;
        if (!db) return false;
        if (sqlite3_file_control(db.get(), "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK && moved) return true;
        return !headerIsOurs(path);
    }
    void keptInMemory(const std::string& what) const {
        lastError = "preferences: " + what + " is kept in memory: " + quoted(path) + " cannot be written now (" +
                    lastCause + ")";
    }

    // Writes every pending change in one transaction, waiting at most `waitMs`
    // for the write lock. While the file cannot be written, only every so
    // many calls try it again, unless `now`. True when nothing is left pending.
    bool flush(int waitMs, const std::string& what, bool now = false) {
        if (!hasPending()) return true;
        if (mode == Mode::MemoryOnly) {
            pendingClear = false;
            pending.clear();
            return true;
        }
        if (mode == Mode::Attached && changedUnderUs()) {
            say("preferences: " + quoted(path) +
                " was deleted, replaced or written over while the game ran; the progress this session knows is "
                "written to " +
                quoted(path) + " again.");
            rewriteEverything();
            detach();
            skip = 0;
        }
        if (mode == Mode::Detached) {
            if (!now && skip > 0) {
                --skip;
                keptInMemory(what);
                return false;
            }
            if (!reattach()) {
                backoff = std::min(backoff * 2, kMaxBackoff);
                skip = backoff;
                return false;
            }
        }
        sqlite3_busy_timeout(db.get(), waitMs);
        int rc = exec(db.get(), "BEGIN IMMEDIATE");
        if (rc == SQLITE_OK && pendingClear) rc = run(delAll.get(), {}, nullptr);
        for (auto it = pending.begin(); rc == SQLITE_OK && it != pending.end(); ++it)
            rc = it->second ? run(set.get(), it->first, &*it->second) : run(del.get(), it->first, nullptr);
        if (rc == SQLITE_OK) rc = exec(db.get(), "COMMIT");
        const int sysErrno = sqlite3_system_errno(db.get());
        if (rc != SQLITE_OK && !sqlite3_get_autocommit(db.get())) exec(db.get(), "ROLLBACK");
        sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
        if (rc == SQLITE_OK) {
            pendingClear = false;
            pending.clear();
            backoff = 1;
            if (lockReported) {
                lockReported = false;
                say("preferences: " + quoted(path) + " is free again; the changes kept in memory are saved.");
            }
            if (troubleReported) {
                troubleReported = false;
                say("preferences: " + quoted(path) + " can be written again; the changes kept in memory are saved.");
            }
            return true;
        }
        if (isBusy(rc)) {
            locked(what);
            return false;
        }
        // The connection is given up: the next attempt opens and checks the file afresh.
        if (classify(rc) == Outcome::NotOurs) {
            // Damaged under us: moved aside and written afresh with what this session knows.
            detach();
            if (!retrying && reattach()) {
                retrying = true;
                const bool ok = flush(waitMs, what, true);
                retrying = false;
                return ok;
            }
        } else {
            trouble(what, rc, sysErrno);
            detach();
        }
        backoff = std::min(backoff * 2, kMaxBackoff);
        skip = backoff;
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
    // What a read of `key` answers: a pending change, else the file, else what this store knows.
    std::optional<int> lookup(std::string_view key, const char* op) const {
        if (auto it = pending.find(key); it != pending.end()) return it->second;
        if (pendingClear) return std::nullopt;
        if (mode == Mode::Attached) {
            int rc = SQLITE_OK;
            std::optional<int> value;
            if (read(key, value, rc)) {
                remember(key, value);
                return value;
            }
            if (isBusy(rc)) locked(keyed(op, key));
            else trouble(keyed(op, key), rc, sqlite3_system_errno(db.get()));
        }
        return mirrored(key);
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
        return rc;
    }
    int prepareOne(const char* sql, StmtPtr& out) {
        sqlite3_stmt* raw = nullptr;
        int rc = sqlite3_prepare_v3(db.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
        out.reset(raw);
        return rc;
    }
};

PrefStore::PrefStore(Key, std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

PrefStore::~PrefStore() {
    if (!impl_ || !impl_->hasPending() || impl_->mode == Impl::Mode::MemoryOnly) return;
    // Last chance for changes kept while the file was locked or could not be
    // written: try the file at once and wait the full busy timeout.
    const std::size_t count = impl_->pending.size() + (impl_->pendingClear ? 1 : 0);
    if (impl_->flush(kBusyTimeoutMs, "saving on exit", true)) return;
    Impl::say("preferences: " + std::to_string(count) + " change(s) could not be written to " +
              quoted(impl_->path) + " (" + impl_->lastCause + "); they are lost. " + impl_->lastFix);
}

PrefStoreOpen PrefStore::open(const fs::path& file) {
    PrefStoreOpen out;
    auto make = [&](Impl::Mode mode) {
        auto impl = std::make_unique<Impl>();
        impl->path = file;
        impl->mode = mode;
        return impl;
    };
    auto memoryOnly = [&](std::string warning) {
        out.warnings.push_back(std::move(warning));
        out.store = std::make_unique<PrefStore>(Key{}, make(Impl::Mode::MemoryOnly));
    };
    // The file is kept exactly as it is and read as far as it can be; the
    // store runs in memory and writes the changes once the file can be written.
    auto detached = [&](const Attempt& a, const std::string& before) {
        auto impl = make(Impl::Mode::Detached);
        const bool busy = a.outcome == Outcome::Busy;
        const bool read = readWhatCan(file, !busy, impl->mirror);
        impl->blind = !read;
        const std::string progress =
            read ? "The progress saved in it is used; "
                 : "Nothing could be read from it, so this session starts from the defaults (the saved progress "
                   "stays in the file and wins once it can be read); ";
        std::string warning = before.empty() ? "The preferences file " + quoted(file) : before;
        if (busy) {
            impl->lockReported = true;
            impl->locked("opening");
            warning += " " + a.why + ". " + progress +
                       "changes are kept in memory and saved as soon as it is free. Close any other running copy "
                       "of the game.";
        } else {
            const Trouble t = troubleOf(a, file);
            impl->troubleReported = true;  // said by this warning
            impl->sayTrouble(t);
            warning += std::string(read ? " cannot be written now: " : " cannot be used now: ") + t.cause + ". " +
                       progress + kKept + ". " + t.fix;
        }
        out.warnings.push_back(std::move(warning));
        out.store = std::make_unique<PrefStore>(Key{}, std::move(impl));
    };
    auto attached = [&](Attempt& a, std::string warning) {
        auto impl = make(Impl::Mode::Detached);
        Attempt why;
        if (!impl->attach(std::move(a.db), why)) {
            detached(why, warning.empty() ? "" : warning + "; but the fresh store at " + quoted(file));
            return;
        }
        if (!warning.empty()) out.warnings.push_back(std::move(warning));
        out.store = std::make_unique<PrefStore>(Key{}, std::move(impl));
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
            memoryOnly(refused + " It was left untouched. " + kNotSaved);
            return out;
        }
        if (!dir.empty() && !fs::is_directory(dir, ec)) {
            fs::create_directories(dir, ec);
            if (ec) {
                memoryOnly("Could not create the folder " + dirText + " for the preferences file " + quoted(file) +
                           " (" + ec.message() + "). " + kNotSaved + " " + fix);
                return out;
            }
        }

        const Companions before(file);
        Attempt first = attemptOpen(file.string());
        switch (first.outcome) {
        case Outcome::Ok: attached(first, ""); return out;
        case Outcome::ReadOnly:
        case Outcome::Busy:
        case Outcome::Trouble:
            first.db.reset();
            detached(first, "");
            before.removeNew();
            return out;
        case Outcome::NotOurs: break;
        }

        fs::path aside;
        std::string moveError;
        if (!moveAside(file, aside, moveError)) {
            memoryOnly("The preferences file " + quoted(file) + " " + first.why +
                       ", and it could not be moved aside (" + moveError + "); it was left where it is. " +
                       kNotSaved + " " + fix);
            return out;
        }
        const std::string what = "The preferences file " + quoted(file) + " " + first.why +
                                 ". It was moved aside to " + quoted(aside) +
                                 " and kept there unchanged (not deleted)";
        Attempt fresh = attemptOpen(file.string());
        if (fresh.outcome != Outcome::Ok) {
            fresh.db.reset();
            detached(fresh, what + "; a fresh store at " + quoted(file));
            return out;
        }
        attached(fresh, what + "; a fresh, empty preferences store was created at " + quoted(file) +
                            ", so saved progress and settings start from their defaults.");
        return out;
    } catch (const std::exception& e) {
        try {
            memoryOnly("The preferences file " + quoted(file) + " could not be opened (" + e.what() + "). " +
                       kNotSaved);
        } catch (...) {
        }
    } catch (...) {
        try {
            memoryOnly("The preferences file " + quoted(file) + " could not be opened. " + std::string(kNotSaved));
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
    if (impl_->mode == Impl::Mode::Attached && !impl_->pendingClear) {
        Values values;
        const int rc = readValues(impl_->db.get(), values);
        if (rc == SQLITE_OK) {
            impl_->mirror = std::move(values);
            for (const auto& [k, v] : impl_->pending) impl_->remember(k, v);
        } else if (isBusy(rc)) {
            impl_->locked("all()");
        } else {
            impl_->trouble("all()", rc, sqlite3_system_errno(impl_->db.get()));
        }
    }
    return {impl_->mirror.begin(), impl_->mirror.end()};
}

bool PrefStore::setInt(std::string_view key, int value) {
    if (key.size() > static_cast<std::size_t>(INT_MAX)) {
        impl_->lastError = "preferences: " + Impl::keyed("setInt", key.substr(0, 64)) + " failed: the key is too long";
        return false;
    }
    const bool waited = impl_->hasPending();
    impl_->pending.insert_or_assign(std::string(key), value);
    impl_->remember(key, value);
    return impl_->flush(waited ? 0 : kWriteWaitMs, Impl::keyed("setInt", key));
}

bool PrefStore::deleteKey(std::string_view key) {
    if (key.size() > static_cast<std::size_t>(INT_MAX)) {
        impl_->lastError =
            "preferences: " + Impl::keyed("deleteKey", key.substr(0, 64)) + " failed: the key is too long";
        return false;
    }
    const bool waited = impl_->hasPending();
    impl_->pending.insert_or_assign(std::string(key), std::nullopt);
    impl_->remember(key, std::nullopt);
    return impl_->flush(waited ? 0 : kWriteWaitMs, Impl::keyed("deleteKey", key));
}

bool PrefStore::deleteAll() {
    const bool waited = impl_->hasPending();
    impl_->pendingClear = true;
    impl_->pending.clear();
    impl_->mirror.clear();
    return impl_->flush(waited ? 0 : kWriteWaitMs, "deleteAll()");
}

bool PrefStore::flushPending() { return impl_->flush(0, "writing the changes kept in memory"); }
bool PrefStore::hasPending() const { return impl_->hasPending(); }

const fs::path& PrefStore::path() const { return impl_->path; }
bool PrefStore::persistent() const { return impl_->mode == Impl::Mode::Attached; }
const std::string& PrefStore::lastError() const { return impl_->lastError; }
void PrefStore::clearError() { impl_->lastError.clear(); }

}  // namespace hc
