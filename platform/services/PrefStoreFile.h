#pragma once
// The file side of the preference store (PrefStore.h): opening a file and
// checking that it is one of ours, reading what can be read from one that
// cannot be written, moving a file that is not ours aside, and saying in
// the player's words why a file cannot be used and what to do about it.
#include <sqlite3.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace hc::prefstore {

namespace fs = std::filesystem;

// Marks a file as ours: PRAGMA application_id, "HCPF".
inline constexpr int kAppId = 0x48435046;
inline constexpr int kSchemaVersion = 1;
inline constexpr int kBusyTimeoutMs = 2000;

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

using Values = std::map<std::string, int, std::less<>>;

// Why a store cannot be used now, and what the player can do about it.
struct Trouble {
    std::string cause;  // "the disk is full (...)"
    std::string fix;    // "Free some disk space."
};

std::string quoted(const fs::path& p);
std::string errText(sqlite3* db, int rc);
int bindKey(sqlite3_stmt* s, int index, std::string_view key);
int exec(sqlite3* db, const char* sql);
Outcome classify(int rc);
bool isBusy(int rc);
Attempt fail(int rc, sqlite3* db);
// Opens `name` read-write (creating it), checks it and, for a new file,
// creates the schema; see the definition.
Attempt attemptOpen(const std::string& name);
// Every key with an int value; SQLITE_OK or the error.
int readValues(sqlite3* db, Values& out);
// What can still be read from a store that cannot be opened for writing;
// true when `out` holds its values.
bool readWhatCan(const fs::path& file, bool evenLocked, Values& out);
// Whether anything (a dangling link too) stands at `p`.
bool taken(const fs::path& p);
fs::path withSuffix(const fs::path& p, const char* suffix);
// Moves `file` (and its -wal / -journal) to an unused `.corrupt-<time>` name.
bool moveAside(const fs::path& file, fs::path& aside, std::string& error);
// "a directory", "a named pipe", ...: what stands at a store path that is no regular file.
std::string kindOf(fs::file_type t);
Trouble troubleOf(int rc, int sysErrno, const std::string& msg, const fs::path& file);
Trouble troubleOf(const Attempt& a, const fs::path& file);
// Whether `file` still starts with the header of one of our stores.
bool headerIsOurs(const fs::path& file);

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

}  // namespace hc::prefstore
