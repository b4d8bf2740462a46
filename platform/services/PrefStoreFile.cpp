#include "platform/services/PrefStoreFile.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <system_error>

#include <fcntl.h>
#include <stdio.h>  // renameat2 / RENAME_NOREPLACE (glibc, _GNU_SOURCE)
#include <unistd.h>

namespace hc::prefstore {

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
        why = "has an unexpected layout (schema version " + std::to_string(version) + ", this build reads version " +
              std::to_string(kSchemaVersion) + ")";
        return SQLITE_OK;
    }
    sqlite3_stmt* raw = nullptr;
    rc = sqlite3_prepare_v2(db, "SELECT name, upper(type), pk FROM pragma_table_info('prefs') ORDER BY cid", -1, &raw,
                            nullptr);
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
        read.insert_or_assign(std::string(text ? static_cast<const char*>(text) : "", static_cast<std::size_t>(bytes)),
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

}  // namespace hc::prefstore
