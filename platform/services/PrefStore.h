#pragma once
// The game's persistent integer preferences ("LevelOpen", "myCash", "choice",
// "ad_flag", ...): one SQLite file, one row per key.
//
// Durability: every write (setInt, deleteKey, deleteAll) is its own committed
// transaction when the call returns. The file runs in WAL mode with
// synchronous=FULL, so the write-ahead log is fsync'ed before the call
// returns: a process killed at any moment (or a power cut) loses no write that
// was reported as done, and the file stays readable. WAL rather than a
// rollback journal: one fsync per commit instead of several, and a reader in
// another process never blocks a writer. A busy timeout lets two copies of
// the game share the file. A store opened for one session only (a bot's or a
// test's, removed when it ends: PrefDurability::Session) skips the fsync: a
// write is still one committed transaction in the file, but costs the frame
// no wait for the disk.
//
// Errors: open() never throws and always returns a usable store (see open()).
// A write that fails (disk full, I/O error, the file made read-only) returns
// false and leaves its message in lastError() until clearError(). It is never
// reported as done, and it is not forgotten: the change stays in memory
// (reads see it) and is written as soon as the file can be written again.
// The trouble is said once (game log and stderr), in one line naming its
// cause and the fix, and once more when it is over; the file itself is kept
// exactly as it is. A read that fails answers with what this store knows of
// the file (every value, read when it was opened, and every change since).
// Before each write the store checks that the path still names the file it
// opened: a file deleted, replaced or written over while the game runs is
// said, and the progress this session knows is written there again.
//
// Locked by another process: a write waits at most 0.1 s for the lock, then
// returns false and keeps the change in memory; this is said once (log and
// stderr) until the file is free again. While changes wait, later writes do
// not wait at all, reads answer with the waiting values, and flushPending()
// (called once a frame) writes them all in one transaction as soon as the
// lock is free (a file that could not be opened is tried again every so many
// calls, up to about once a second of frames). The destructor makes a last
// attempt (up to 2 s) and says which changes are lost, and why, if even that
// fails.
//
// Not thread-safe: use one store from one thread at a time (the prepared
// statements are shared). Several stores, in one process or several, may use
// the same file.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace hc {

class PrefStore;

// How far a write is carried before the call returns.
enum class PrefDurability {
    Disk,     // the write-ahead log is fsync'ed: a power cut loses nothing reported as done
    Session,  // a store thrown away when the session ends (a bot's or a test's): no fsync,
              // so a write costs the frame nothing; still atomic, and read back as written
};

struct PrefStoreOpen {
    // Never null: at worst an in-memory store (see PrefStore::persistent()).
    std::unique_ptr<PrefStore> store;
    // Text for the player / the log, one entry per thing that went wrong;
    // empty when the file opened cleanly.
    std::vector<std::string> warnings;
};

class PrefStore {
public:
    // Opens `file`, or creates it (and its parent directories).
    // Only a file that is not ours is moved aside: not a SQLite database,
    // damaged, failing the integrity check, or with a layout this build does
    // not know. It goes to `<name>.corrupt-YYYYMMDD-HHMMSS` (local time; `-2`,
    // `-3`, ... is appended when that name is taken; an existing file is
    // never replaced; its `-wal` / `-journal` files go along with it), a fresh
    // store is made in its place and a warning names both paths.
    // A store that cannot be opened or written now (an I/O error, a full
    // disk, a file or folder this user may only read, a link to nothing, a
    // broken `-wal`, a lock held by another process) is kept exactly as it is
    // and read as far as it can be; the store runs in memory with those
    // values, writes the changes once the file can be written, and one
    // warning names the cause and the fix. When nothing could be read, the
    // values in the file win over this session's once it can be read.
    // A path naming a directory, a device or anything but a regular file is
    // never touched: the store lives in memory for the session and the
    // warning says to name a file. Never throws.
    static PrefStoreOpen open(const std::filesystem::path& file, PrefDurability durability = PrefDurability::Disk);

    // $XDG_DATA_HOME/herocity/prefs.sqlite when XDG_DATA_HOME is an absolute
    // path, else $HOME/.local/share/herocity/prefs.sqlite (HOME from the
    // password database when unset).
    static std::filesystem::path defaultPath();

    // Why `file` cannot hold a store (it is a directory, a device, a pipe ...),
    // as a sentence naming the path and the fix; empty when it can (a regular
    // file, or nothing there yet).
    [[nodiscard]] static std::string refusal(const std::filesystem::path& file);

    ~PrefStore();
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;
    PrefStore(PrefStore&&) = delete;
    PrefStore& operator=(PrefStore&&) = delete;

    // The stored value, or `fallback` when the key is absent (or its stored
    // value is not an int, which only an outside edit of the file can cause).
    [[nodiscard]] int getInt(std::string_view key, int fallback = 0) const;
    [[nodiscard]] bool hasKey(std::string_view key) const;
    // All keys with int values, sorted by key (byte order): stable for digests.
    [[nodiscard]] std::vector<std::pair<std::string, int>> all() const;

    // Each returns true once the change is durable (or, for an in-memory
    // store, applied), false on failure (see lastError()). Deleting an absent
    // key succeeds. Not [[nodiscard]]: a failure is logged and kept in
    // lastError() even when the result is ignored.
    bool setInt(std::string_view key, int value);
    bool deleteKey(std::string_view key);
    bool deleteAll();
    // Writes the changes kept in memory while the file was locked, without
    // waiting for the lock; true when none is left waiting.
    bool flushPending();
    // Whether changes are waiting in memory to be written.
    [[nodiscard]] bool hasPending() const;

    // The file this store was opened for (also when it fell back to memory).
    [[nodiscard]] const std::filesystem::path& path() const;
    // Whether the store works on the file now; false while it runs in memory
    // (for the session, or until the file can be written again).
    [[nodiscard]] bool persistent() const;
    // Message of the most recent failed operation; empty when none failed
    // since open() or the last clearError().
    [[nodiscard]] const std::string& lastError() const;
    void clearError();

    struct Impl;
    // Only open() can make the key, so only open() makes stores.
    class Key {
        friend class PrefStore;
        Key() = default;
    };
    PrefStore(Key, std::unique_ptr<Impl> impl);

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace hc
