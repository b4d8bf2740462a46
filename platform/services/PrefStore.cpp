#include "platform/services/PrefStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <map>
#include <optional>

#include <pwd.h>
#include <unistd.h>

#include "platform/core/Log.h"
#include "platform/services/PrefStoreFile.h"

namespace fs = std::filesystem;

namespace hc {
namespace {

using namespace prefstore;

// How long one write waits for another copy of the game to finish its own
// write. Once the file has been found locked, writes do not wait at all (the
// frame must not stall); the changes wait in memory instead.
constexpr int kWriteWaitMs = 100;

constexpr const char* kNotSaved = "Preferences will work for this session but will NOT be saved.";
constexpr const char* kKept = "changes are kept in memory and saved as soon as it can be written";
// While the file cannot be written, every write and every frame's flush does
// not try again at once: after each failed attempt twice as many are let pass,
// up to this many (about a second of frames).
constexpr int kMaxBackoff = 64;

}  // namespace

struct PrefStore::Impl {
    enum class Mode {
        Attached,    // reads and writes go to the file
        Detached,    // the file is kept as it is and tried again; meanwhile the store runs in memory
        MemoryOnly,  // the path cannot hold a store: memory for the whole session
    };
    fs::path path;
    Mode mode = Mode::MemoryOnly;
    PrefDurability durability = PrefDurability::Disk;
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
        int rc = durability == PrefDurability::Session ? exec(db.get(), "PRAGMA synchronous = OFF") : SQLITE_OK;
        if (rc == SQLITE_OK) rc = prepare();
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
        else
            mirror.clear();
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
            else
                trouble(keyed(op, key), rc, sqlite3_system_errno(db.get()));
        }
        return mirrored(key);
    }

    // Prepared once, reused for every call. rc: SQLITE_OK or the error.
    int prepare() {
        int rc = prepareOne("SELECT value FROM prefs WHERE key = ?1", get);
        if (rc == SQLITE_OK)
            rc = prepareOne(
                "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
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
    Impl::say("preferences: " + std::to_string(count) + " change(s) could not be written to " + quoted(impl_->path) +
              " (" + impl_->lastCause + "); they are lost. " + impl_->lastFix);
}

PrefStoreOpen PrefStore::open(const fs::path& file, PrefDurability durability) {
    PrefStoreOpen out;
    auto make = [&](Impl::Mode mode) {
        auto impl = std::make_unique<Impl>();
        impl->path = file;
        impl->mode = mode;
        impl->durability = durability;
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
                       ", and it could not be moved aside (" + moveError + "); it was left where it is. " + kNotSaved +
                       " " + fix);
            return out;
        }
        const std::string what = "The preferences file " + quoted(file) + " " + first.why + ". It was moved aside to " +
                                 quoted(aside) + " and kept there unchanged (not deleted)";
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
        } catch (...) {}
    } catch (...) {
        try {
            memoryOnly("The preferences file " + quoted(file) + " could not be opened. " + std::string(kNotSaved));
        } catch (...) {}
    }
    return out;
}

std::string PrefStore::refusal(const fs::path& file) {
    std::error_code ec;
    const fs::file_status st = fs::status(file, ec);
    if (ec || !fs::exists(st) || fs::is_regular_file(st)) return {};
    const std::string example = st.type() == fs::file_type::directory
                                    ? " (for example " + quoted(file / "prefs.sqlite") + ")"
                                    : "";
    return "The preferences path " + quoted(file) + " is " + kindOf(st.type()) +
           ", not a preferences file: name a file instead" + example + ".";
}

fs::path PrefStore::defaultPath() {
    const fs::path tail = fs::path("herocity") / "prefs.sqlite";
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg) / tail;
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local" / "share" / tail;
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
        impl_->lastError = "preferences: " + Impl::keyed("deleteKey", key.substr(0, 64)) +
                           " failed: the key is too long";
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
