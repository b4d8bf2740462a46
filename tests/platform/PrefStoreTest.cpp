// PrefStore: round trips, persistence, damaged files, write failures and a
// writer killed with SIGKILL at random moments. Real SQLite files in a fresh
// temp directory per test. (SQLite is used directly here only to build
// damaged / foreign databases and to run an independent integrity check.)
#include "platform/core/World.h"
#include "platform/services/PrefStore.h"
#include "tests/PrefStoreSupport.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>

namespace fs = std::filesystem;
using hc::PrefDurability;
using hc::PrefStore;
using namespace hc::test;

namespace {

// Runs SQL on a file with SQLite directly (to build foreign databases).
void execSql(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
    std::string msg = err ? err : "";
    sqlite3_free(err);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << msg;
}

// An integrity check that does not go through PrefStore.
std::string independentIntegrityCheck(const fs::path& file) {
    sqlite3* db = nullptr;
    // Read-write (never create): after a writer was killed, a reader must be able
    // to replay the write-ahead log, which a read-only connection refuses to do
    // ("attempt to write a readonly database") when the shared-memory index is gone.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        std::string msg = db ? sqlite3_errmsg(db) : "open failed";
        sqlite3_close(db);
        return msg;
    }
    std::string result;
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr) == SQLITE_OK) {
        while (sqlite3_step(s) == SQLITE_ROW) result += reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    } else {
        result = sqlite3_errmsg(db);
    }
    sqlite3_finalize(s);
    sqlite3_close(db);
    return result;
}

std::string localStamp(std::time_t t) {
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

class PrefStoreTest : public ::testing::Test {
protected:
    TempDir tmp;
    fs::path file() const { return tmp.path() / "prefs.sqlite"; }

    // Opens a damaged `file()`: expects exactly one new moved-aside file
    // holding `original` unchanged, a warning naming both paths, and a working
    // fresh store. Returns the moved-aside path.
    fs::path expectMovedAside(const std::string& original, const char* reason) {
        return expectMovedAside(file(), original, reason);
    }
    static fs::path expectMovedAside(const fs::path& file, const std::string& original, const char* reason) {
        auto before = asideFiles(file);
        fs::path aside;
        {
            auto opened = PrefStore::open(file);
            EXPECT_NE(opened.store, nullptr);
            if (!opened.store) return {};
            auto after = asideFiles(file);
            std::vector<fs::path> added;
            for (const auto& p : after)
                if (!before.count(p)) added.push_back(p);
            EXPECT_EQ(added.size(), 1u);
            if (added.size() != 1) return {};
            aside = added.front();

            EXPECT_EQ(opened.warnings.size(), 1u);
            std::string warning = opened.warnings.empty() ? "" : opened.warnings.front();
            EXPECT_NE(warning.find(file.string()), std::string::npos) << warning;
            EXPECT_NE(warning.find(aside.string()), std::string::npos) << warning;
            EXPECT_NE(warning.find("moved aside"), std::string::npos) << warning;
            EXPECT_NE(warning.find("kept"), std::string::npos) << warning;
            EXPECT_NE(warning.find(reason), std::string::npos) << warning;

            EXPECT_EQ(readFile(aside), original) << "the old file must be kept byte-for-byte";
            EXPECT_TRUE(opened.store->persistent());
            EXPECT_FALSE(opened.store->hasKey("LevelOpen"));
            EXPECT_TRUE(opened.store->setInt("LevelOpen", 3));
            EXPECT_EQ(opened.store->getInt("LevelOpen"), 3);
            EXPECT_EQ(opened.store->lastError(), "");
        }
        auto again = PrefStore::open(file);
        EXPECT_TRUE(again.warnings.empty()) << again.warnings.front();
        EXPECT_EQ(again.store->getInt("LevelOpen"), 3);
        EXPECT_EQ(asideFiles(file).size(), before.size() + 1);
        return aside;
    }
};

// ---------------------------------------------------------------- basics

TEST_F(PrefStoreTest, RoundTripAndPersistenceAcrossReopen) {
    {
        auto opened = PrefStore::open(file());
        ASSERT_NE(opened.store, nullptr);
        EXPECT_TRUE(opened.warnings.empty());
        PrefStore& s = *opened.store;
        EXPECT_TRUE(s.persistent());
        EXPECT_EQ(s.path(), file());
        EXPECT_FALSE(s.hasKey("LevelOpen"));
        EXPECT_TRUE(s.setInt("LevelOpen", 4));
        EXPECT_TRUE(s.setInt("myCash", 1250));
        EXPECT_TRUE(s.setInt("choice", 2));
        EXPECT_TRUE(s.setInt("ad_flag", 1));
        EXPECT_TRUE(s.setInt("myCash", 900));  // overwrite
        EXPECT_TRUE(s.deleteKey("choice"));
        EXPECT_TRUE(s.deleteKey("never-set"));  // deleting an absent key is fine
        EXPECT_TRUE(s.hasKey("LevelOpen"));
        EXPECT_FALSE(s.hasKey("choice"));
        EXPECT_EQ(s.getInt("myCash"), 900);
        EXPECT_EQ(s.lastError(), "");
    }
    EXPECT_TRUE(fs::exists(file()));
    auto opened = PrefStore::open(file());
    ASSERT_TRUE(opened.warnings.empty()) << opened.warnings.front();
    PrefStore& s = *opened.store;
    EXPECT_EQ(s.getInt("LevelOpen"), 4);
    EXPECT_EQ(s.getInt("myCash"), 900);
    EXPECT_EQ(s.getInt("ad_flag"), 1);
    EXPECT_FALSE(s.hasKey("choice"));
    EXPECT_EQ(s.getInt("choice", -7), -7);
    using Pairs = std::vector<std::pair<std::string, int>>;
    EXPECT_EQ(s.all(), (Pairs{{"LevelOpen", 4}, {"ad_flag", 1}, {"myCash", 900}}));
}

TEST_F(PrefStoreTest, MissingKeysGiveZeroOrTheFallback) {
    auto opened = PrefStore::open(file());
    PrefStore& s = *opened.store;
    EXPECT_EQ(s.getInt("LevelOpen"), 0);
    EXPECT_EQ(s.getInt("LevelOpen", 42), 42);
    EXPECT_EQ(s.getInt("LevelOpen", -1), -1);
    ASSERT_TRUE(s.setInt("LevelOpen", 0));
    EXPECT_TRUE(s.hasKey("LevelOpen"));
    EXPECT_EQ(s.getInt("LevelOpen", 42), 0);  // a stored 0 is not "missing"
    EXPECT_TRUE(s.all().size() == 1);
}

TEST_F(PrefStoreTest, ExtremeValuesRoundTrip) {
    {
        auto opened = PrefStore::open(file());
        ASSERT_TRUE(opened.store->setInt("min", INT_MIN));
        ASSERT_TRUE(opened.store->setInt("max", INT_MAX));
        ASSERT_TRUE(opened.store->setInt("neg", -1));
    }
    auto opened = PrefStore::open(file());
    EXPECT_EQ(opened.store->getInt("min", 5), INT_MIN);
    EXPECT_EQ(opened.store->getInt("max", 5), INT_MAX);
    EXPECT_EQ(opened.store->getInt("neg", 5), -1);
}

TEST_F(PrefStoreTest, KeysAreDataNotSql) {
    const std::vector<std::string> keys = {
        "'); DROP TABLE prefs; --",  "x' OR '1'='1",         "\"quoted\"", "", std::string("nul\0inside", 10),
        "h\xc3\xa9ros \xe2\x98\x85", std::string(5000, 'k'), "?1",
    };
    {
        auto opened = PrefStore::open(file());
        PrefStore& s = *opened.store;
        for (std::size_t i = 0; i < keys.size(); ++i) ASSERT_TRUE(s.setInt(keys[i], static_cast<int>(i) + 100));
        EXPECT_FALSE(s.hasKey("nul"));  // the key is not cut at the NUL
    }
    auto opened = PrefStore::open(file());
    ASSERT_TRUE(opened.warnings.empty()) << opened.warnings.front();
    PrefStore& s = *opened.store;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        EXPECT_TRUE(s.hasKey(keys[i])) << i;
        EXPECT_EQ(s.getInt(keys[i], -1), static_cast<int>(i) + 100) << i;
    }
    EXPECT_EQ(s.all().size(), keys.size());
    ASSERT_TRUE(s.deleteKey(keys[0]));
    EXPECT_FALSE(s.hasKey(keys[0]));
    EXPECT_EQ(s.all().size(), keys.size() - 1);
    EXPECT_EQ(independentIntegrityCheck(file()), "ok");
}

TEST_F(PrefStoreTest, DeleteAllAndSortedListing) {
    auto opened = PrefStore::open(file());
    PrefStore& s = *opened.store;
    ASSERT_TRUE(s.setInt("b", 2));
    ASSERT_TRUE(s.setInt("a", 1));
    ASSERT_TRUE(s.setInt("C", 3));
    ASSERT_TRUE(s.setInt("aa", 4));
    using Pairs = std::vector<std::pair<std::string, int>>;
    EXPECT_EQ(s.all(), (Pairs{{"C", 3}, {"a", 1}, {"aa", 4}, {"b", 2}}));  // byte order
    ASSERT_TRUE(s.deleteAll());
    EXPECT_TRUE(s.all().empty());
    EXPECT_FALSE(s.hasKey("a"));
    ASSERT_TRUE(s.setInt("a", 9));
    auto again = PrefStore::open(file());
    EXPECT_EQ(again.store->all(), (Pairs{{"a", 9}}));
}

TEST_F(PrefStoreTest, CreatesParentDirectories) {
    fs::path deep = tmp.path() / "one" / "two" / "three" / "prefs.sqlite";
    auto opened = PrefStore::open(deep);
    EXPECT_TRUE(opened.warnings.empty()) << opened.warnings.front();
    EXPECT_TRUE(opened.store->persistent());
    EXPECT_TRUE(opened.store->setInt("LevelOpen", 2));
    EXPECT_TRUE(fs::exists(deep));
}

TEST_F(PrefStoreTest, EmptyFileBecomesAStoreWithoutWarning) {
    writeFile(file(), "");  // e.g. `touch prefs.sqlite`
    auto opened = PrefStore::open(file());
    EXPECT_TRUE(opened.warnings.empty()) << opened.warnings.front();
    EXPECT_TRUE(asideFiles(file()).empty());
    EXPECT_TRUE(opened.store->setInt("myCash", 5));
    EXPECT_EQ(opened.store->getInt("myCash"), 5);
}

TEST_F(PrefStoreTest, TwoStoresOnOneFileSeeEachOthersWrites) {
    auto a = PrefStore::open(file());
    auto b = PrefStore::open(file());
    ASSERT_TRUE(a.warnings.empty());
    ASSERT_TRUE(b.warnings.empty());
    ASSERT_TRUE(a.store->setInt("myCash", 10));
    EXPECT_EQ(b.store->getInt("myCash"), 10);
    ASSERT_TRUE(b.store->setInt("myCash", 11));
    EXPECT_EQ(a.store->getInt("myCash"), 11);
}

// A store kept for one session skips only the fsync: its writes still reach
// the file, where another store sees them at once and a later open finds them.
TEST_F(PrefStoreTest, EitherDurabilityWritesTheFile) {
    for (const PrefDurability durability : {PrefDurability::Disk, PrefDurability::Session}) {
        SCOPED_TRACE(durability == PrefDurability::Disk ? "disk" : "session");
        fs::remove(file());
        {
            auto writer = PrefStore::open(file(), durability);
            ASSERT_TRUE(writer.warnings.empty()) << writer.warnings.front();
            ASSERT_TRUE(writer.store->persistent());
            auto reader = PrefStore::open(file());
            ASSERT_TRUE(writer.store->setInt("myCash", 40));
            EXPECT_EQ(reader.store->getInt("myCash"), 40);
            ASSERT_TRUE(writer.store->deleteKey("myCash"));
            ASSERT_TRUE(writer.store->setInt("LevelOpen", 6));
            EXPECT_FALSE(reader.store->hasKey("myCash"));
        }
        auto again = PrefStore::open(file());
        EXPECT_EQ(again.store->getInt("LevelOpen"), 6);
        EXPECT_FALSE(again.store->hasKey("myCash"));
    }
}

TEST_F(PrefStoreTest, DefaultPathUsesXdgDataHomeThenHome) {
    auto saved = [](const char* name) -> std::optional<std::string> {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    auto restore = [](const char* name, const std::optional<std::string>& v) {
        if (v) setenv(name, v->c_str(), 1);
        else
            unsetenv(name);
    };
    const auto xdg = saved("XDG_DATA_HOME");
    const auto home = saved("HOME");
    setenv("XDG_DATA_HOME", "/data/xdg", 1);
    setenv("HOME", "/home/player", 1);
    EXPECT_EQ(PrefStore::defaultPath(), fs::path("/data/xdg/herocity/prefs.sqlite"));
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(PrefStore::defaultPath(), fs::path("/home/player/.local/share/herocity/prefs.sqlite"));
    setenv("XDG_DATA_HOME", "", 1);  // empty or relative values are to be ignored (XDG base-directory rules)
    EXPECT_EQ(PrefStore::defaultPath(), fs::path("/home/player/.local/share/herocity/prefs.sqlite"));
    setenv("XDG_DATA_HOME", "relative/dir", 1);
    EXPECT_EQ(PrefStore::defaultPath(), fs::path("/home/player/.local/share/herocity/prefs.sqlite"));
    restore("XDG_DATA_HOME", xdg);
    restore("HOME", home);
}

// ---------------------------------------------------------------- damaged files

// A real store of many pages, closed (so all of it is in the main file).
std::string manyPageStore(const fs::path& file) {
    {
        auto opened = PrefStore::open(file);
        for (int i = 0; i < 300; ++i) EXPECT_TRUE(opened.store->setInt(std::to_string(i) + std::string(300, 'k'), i));
    }
    std::string bytes = readFile(file);
    EXPECT_GT(bytes.size(), 16u * 4096u) << "want a database of many pages";
    EXPECT_FALSE(fs::exists(suffixed(file, "-wal")));
    return bytes;
}

// Every way a file can be unusable as a store: each is moved aside unchanged,
// and the warning gives the reason that applies.
TEST_F(PrefStoreTest, UnusableFilesAreMovedAsideWithTheirReason) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
        const char* reason;
    };
    const Case cases[] = {
        {"garbage", [](const fs::path& f) { writeFile(f, garbage(8192, 1)); }, "is not a SQLite database"},
        {"short text", [](const fs::path& f) { writeFile(f, "this is not a database\n"); }, "is not a SQLite database"},
        {"truncated",
         [](const fs::path& f) {
             std::string bytes = manyPageStore(f);
             bytes.resize(bytes.size() / 2);
             writeFile(f, bytes);
         },
         "is damaged (database disk image is malformed)"},
        {"damaged page",  // page 1 (header and schema) intact: only the integrity check can tell
         [](const fs::path& f) {
             std::string bytes = manyPageStore(f);
             bytes.replace(8 * 4096, 4096, garbage(4096, 7));
             writeFile(f, bytes);
         },
         "is damaged (database disk image is malformed)"},
        {"foreign database",
         [](const fs::path& f) {
             execSql(f,
                     "CREATE TABLE settings(name TEXT PRIMARY KEY, v REAL);"
                     "INSERT INTO settings VALUES('volume', 0.5);");
         },
         "it is not a Hero City preferences database"},
        {"our id, wrong columns",
         [](const fs::path& f) {
             execSql(f,
                     "CREATE TABLE prefs(key TEXT, value TEXT);"
                     "PRAGMA application_id = 1212371014; PRAGMA user_version = 1;");
         },
         "table 'prefs' has columns"},
        {"newer schema",
         [](const fs::path& f) {
             execSql(f,
                     "CREATE TABLE prefs(key TEXT NOT NULL PRIMARY KEY, value INTEGER NOT NULL) WITHOUT ROWID;"
                     "PRAGMA application_id = 1212371014; PRAGMA user_version = 7;");
         },
         "schema version 7, this build reads version 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const fs::path f = dir.path() / "prefs.sqlite";
        c.make(f);
        const std::string bytes = readFile(f);
        fs::path aside = expectMovedAside(f, bytes, c.reason);
        EXPECT_EQ(aside.filename().string().rfind("prefs.sqlite.corrupt-", 0), 0u) << aside;
    }
}

// Only a regular file can be a store: whatever else stands at the path is
// left exactly where it is, and the store lives in memory for the session.
TEST_F(PrefStoreTest, PathThatIsNoRegularFileIsRefusedAndLeftAlone) {
    struct Case {
        const char* what;
        std::function<fs::path(const fs::path&)> make;  // makes the thing in a folder, returns the store path
        const char* kind;
    };
    const Case cases[] = {
        {"directory",
         [](const fs::path& d) {
             fs::create_directory(d / "prefs.sqlite");
             writeFile(d / "prefs.sqlite" / "inside.txt", "keep me");
             return d / "prefs.sqlite";
         },
         "is a directory"},
        {"link to a directory",
         [](const fs::path& d) {
             fs::create_directory(d / "real");
             writeFile(d / "real" / "inside.txt", "keep me");
             fs::create_directory_symlink(d / "real", d / "prefs.sqlite");
             return d / "prefs.sqlite";
         },
         "is a directory"},
        {"named pipe",
         [](const fs::path& d) {
             EXPECT_EQ(::mkfifo((d / "prefs.sqlite").c_str(), 0600), 0);
             return d / "prefs.sqlite";
         },
         "is a named pipe"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const fs::path where = c.make(dir.path());
        const auto listing = [&] {
            std::set<std::string> names;
            for (const auto& e : fs::recursive_directory_iterator(dir.path())) names.insert(e.path().string());
            return names;
        };
        const auto before = listing();
        auto opened = PrefStore::open(where);
        ASSERT_NE(opened.store, nullptr);
        ASSERT_EQ(opened.warnings.size(), 1u);
        const std::string& w = opened.warnings.front();
        EXPECT_NE(w.find(quotedPath(where) + " " + c.kind), std::string::npos) << w;
        EXPECT_NE(w.find("left untouched"), std::string::npos) << w;
        EXPECT_NE(w.find("name a file instead"), std::string::npos) << w;
        EXPECT_EQ(w.find("moved aside"), std::string::npos) << w;
        EXPECT_FALSE(opened.store->persistent());
        EXPECT_TRUE(opened.store->setInt("LevelOpen", 2));  // works for this session
        EXPECT_EQ(opened.store->getInt("LevelOpen"), 2);
        opened.store.reset();
        EXPECT_EQ(listing(), before) << "nothing at the path may be renamed, added or removed";
    }
}

TEST_F(PrefStoreTest, SecondCorruptionDoesNotOverwriteTheFirst) {
    const std::string first = garbage(5000, 2);
    const std::string second = garbage(6000, 3);
    writeFile(file(), first);
    fs::path aside1 = expectMovedAside(first, "is not a SQLite database");
    writeFile(file(), second);  // the fresh store gets damaged too, the same second
    fs::path aside2 = expectMovedAside(second, "is not a SQLite database");
    EXPECT_NE(aside1, aside2);
    EXPECT_EQ(readFile(aside1), first);
    EXPECT_EQ(readFile(aside2), second);
}

TEST_F(PrefStoreTest, TakenAsideNamesAreNeverOverwritten) {
    // Occupy every timestamped name the move could pick in the next seconds.
    std::map<fs::path, std::string> decoys;
    const std::time_t now = std::time(nullptr);
    for (std::time_t t = now - 1; t <= now + 5; ++t) {
        fs::path p = suffixed(file(), ".corrupt-" + localStamp(t));
        decoys[p] = "decoy " + p.string();
        writeFile(p, decoys[p]);
    }
    const std::string bytes = garbage(4096, 4);
    writeFile(file(), bytes);
    fs::path aside = expectMovedAside(bytes, "is not a SQLite database");
    EXPECT_EQ(decoys.count(aside), 0u) << aside;
    EXPECT_EQ(aside.string().substr(aside.string().size() - 2), "-2") << aside;
    for (const auto& [p, content] : decoys) EXPECT_EQ(readFile(p), content) << p;
}

TEST_F(PrefStoreTest, LogFilesOfADamagedFileGoAlongWithIt) {
    const std::string bytes = garbage(4096, 5);
    const std::string wal = garbage(3000, 6);
    writeFile(file(), bytes);
    writeFile(suffixed(file(), "-wal"), wal);
    fs::path aside = expectMovedAside(bytes, "is not a SQLite database");
    EXPECT_EQ(readFile(suffixed(aside, "-wal")), wal);
    // No stale log is left beside the fresh store (a closed store removes its own).
    EXPECT_FALSE(fs::exists(suffixed(file(), "-wal")));
}

// ---------------------------------------------------------------- no usable location

TEST_F(PrefStoreTest, UnwritableLocationFallsBackToMemoryAndSaysSo) {
    const fs::path blocker = tmp.path() / "blocker";
    writeFile(blocker, "a file where a folder should be");
    const fs::path where = blocker / "herocity" / "prefs.sqlite";
    auto opened = PrefStore::open(where);
    ASSERT_NE(opened.store, nullptr);
    ASSERT_EQ(opened.warnings.size(), 1u);
    const std::string& w = opened.warnings.front();
    EXPECT_NE(w.find(where.string()), std::string::npos) << w;
    EXPECT_NE(w.find("permissions"), std::string::npos) << w;
    EXPECT_NE(w.find("NOT be saved"), std::string::npos) << w;
    PrefStore& s = *opened.store;
    EXPECT_FALSE(s.persistent());
    EXPECT_EQ(s.path(), where);
    EXPECT_TRUE(s.setInt("LevelOpen", 2));  // works for this session
    EXPECT_EQ(s.getInt("LevelOpen"), 2);
    EXPECT_EQ(readFile(blocker), "a file where a folder should be");
}

TEST_F(PrefStoreTest, LockedFileIsLeftAloneNotMovedAside) {
    {
        auto opened = PrefStore::open(file());
        ASSERT_TRUE(opened.store->setInt("LevelOpen", 6));
    }
    // Another process holds the file exclusively (rollback-journal mode, so
    // even readers wait) for longer than the busy timeout.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other,
                           "PRAGMA journal_mode=DELETE; BEGIN EXCLUSIVE;"
                           "UPDATE prefs SET value = 7 WHERE key = 'LevelOpen';",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    {
        auto opened = PrefStore::open(file());
        ASSERT_EQ(opened.warnings.size(), 1u);
        EXPECT_NE(opened.warnings.front().find("locked"), std::string::npos) << opened.warnings.front();
        EXPECT_FALSE(opened.store->persistent());
        EXPECT_TRUE(asideFiles(file()).empty());
    }
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    auto opened = PrefStore::open(file());
    EXPECT_TRUE(opened.warnings.empty());
    EXPECT_EQ(opened.store->getInt("LevelOpen"), 6);
}

// Another process holds the write lock while the game writes: the values
// stay in memory (and readable), the lock is reported once, and they reach
// the file once the lock is free.
TEST_F(PrefStoreTest, WritesWhileLockedWaitInMemoryAndLandWhenFree) {
    auto opened = PrefStore::open(file());
    ASSERT_TRUE(opened.warnings.empty());
    PrefStore& s = *opened.store;
    ASSERT_TRUE(s.setInt("LevelOpen", 1));
    ASSERT_TRUE(s.setInt("choice", 1));

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        StderrCapture err;
        EXPECT_FALSE(s.setInt("LevelOpen", 5)) << "not durable yet: must not be reported as done";
        for (int cash = 100; cash <= 1000; cash += 100) EXPECT_FALSE(s.setInt("myCash", cash));
        EXPECT_FALSE(s.deleteKey("choice"));
        EXPECT_FALSE(s.flushPending());
        EXPECT_TRUE(s.hasPending());
        EXPECT_EQ(s.getInt("LevelOpen"), 5);
        EXPECT_EQ(s.getInt("myCash"), 1000);
        EXPECT_FALSE(s.hasKey("choice"));
        using Pairs = std::vector<std::pair<std::string, int>>;
        EXPECT_EQ(s.all(), (Pairs{{"LevelOpen", 5}, {"myCash", 1000}}));
        EXPECT_NE(s.lastError().find("kept in memory"), std::string::npos) << s.lastError();
        EXPECT_EQ(err.count("is locked by another process"), 1) << err.text();
    }
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    StderrCapture err;
    EXPECT_TRUE(s.flushPending());
    EXPECT_FALSE(s.hasPending());
    EXPECT_EQ(err.count("is free again"), 1) << err.text();
    auto fresh = PrefStore::open(file());  // what the file itself holds now
    using Pairs = std::vector<std::pair<std::string, int>>;
    EXPECT_EQ(fresh.store->all(), (Pairs{{"LevelOpen", 5}, {"myCash", 1000}}));
}

// The running game writes what waited at the end of the first frame after the lock is gone.
TEST_F(PrefStoreTest, TheFrameAfterTheLockWritesWhatWaited) {
    hc::WorldOptions options;
    options.prefsPath = file();
    hc::World world(options);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    StderrCapture err;
    EXPECT_FALSE(world.prefs().setInt("LevelOpen", 9));
    world.frame();
    EXPECT_TRUE(world.prefs().hasPending());
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    world.frame();
    EXPECT_FALSE(world.prefs().hasPending());
    EXPECT_EQ(PrefStore::open(file()).store->getInt("LevelOpen"), 9);
}

// A store closed while the lock is still held says what it could not save.
TEST_F(PrefStoreTest, ChangesStillLockedAtCloseAreNamedAsLost) {
    auto opened = PrefStore::open(file());
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    StderrCapture err;
    EXPECT_FALSE(opened.store->setInt("myCash", 7));
    opened.store.reset();
    EXPECT_EQ(err.count("1 change(s) could not be written to " + quotedPath(file())), 1) << err.text();
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
}

// ---------------------------------------------------------------- write failures and crashes

bool readAll(int fd, std::vector<std::int32_t>& acks) {
    std::int32_t v;
    for (;;) {
        ssize_t n = read(fd, &v, sizeof v);
        if (n == static_cast<ssize_t>(sizeof v)) {
            acks.push_back(v);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        return n == 0;
    }
}

void ack(int fd, std::int32_t v) {
    while (write(fd, &v, sizeof v) < 0 && errno == EINTR) {}
}

TEST_F(PrefStoreTest, WriteFailureIsReportedNotSwallowed) {
    // A child whose files may not grow past 128 KiB (RLIMIT_FSIZE, like a
    // full disk): the write-ahead log fills up and writes must say they failed.
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        close(fds[0]);
        signal(SIGXFSZ, SIG_IGN);
        auto opened = PrefStore::open(file());
        if (!opened.warnings.empty() || !opened.store->persistent()) _exit(10);
        PrefStore& s = *opened.store;
        if (!s.setInt("warmup", 1)) _exit(11);
        rlimit limit{128 * 1024, 128 * 1024};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(12);
        for (std::int32_t i = 0; i < 100000; ++i) {
            if (!s.setInt("key" + std::to_string(i), i)) {
                if (s.lastError().empty()) _exit(13);
                if (s.lastError().find("setInt('key" + std::to_string(i) + "')") == std::string::npos) _exit(14);
                ack(fds[1], -1);
                _exit(0);  // like a crash: no clean close
            }
            if (!s.lastError().empty()) _exit(15);
            ack(fds[1], i);
        }
        _exit(16);  // never failed
    }
    close(fds[1]);
    std::vector<std::int32_t> acks;
    EXPECT_TRUE(readAll(fds[0], acks));
    close(fds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    ASSERT_EQ(WEXITSTATUS(status), 0);
    ASSERT_FALSE(acks.empty());
    ASSERT_EQ(acks.back(), -1) << "the failure was not reported";
    acks.pop_back();
    ASSERT_GT(acks.size(), 3u);

    auto opened = PrefStore::open(file());
    EXPECT_TRUE(opened.warnings.empty()) << opened.warnings.front();
    for (std::int32_t i : acks) EXPECT_EQ(opened.store->getInt("key" + std::to_string(i), -1), i) << i;
    EXPECT_EQ(independentIntegrityCheck(file()), "ok");
}

// The j-th write of round r: a key and a value (nullopt: delete the key).
struct Op {
    std::string key;
    std::optional<int> value;
};

Op crashOp(int round, int j) {
    if (j % 7 == 6) return {"r" + std::to_string(round) + ".k" + std::to_string(j - 3), std::nullopt};
    if (j % 3 == 1) return {"counter", round * 100000 + j};  // one key overwritten over and over
    return {"r" + std::to_string(round) + ".k" + std::to_string(j), round * 1000 + j};
}

void applyOp(std::map<std::string, int>& model, const Op& op) {
    if (op.value) model[op.key] = *op.value;
    else
        model.erase(op.key);
}

// 40 rounds in the suite; bench/kill_trials.sh runs as many as it is asked
// for (HEROCITY_KILL_TRIALS) and reports the figures recorded below.
int killRounds() {
    const char* asked = std::getenv("HEROCITY_KILL_TRIALS");
    const int n = asked ? std::atoi(asked) : 0;
    return n > 0 ? n : 40;
}

TEST_F(PrefStoreTest, SigkillAtRandomMomentsLosesNoAcknowledgedWrite) {
    const int kRounds = killRounds();
    constexpr std::uint32_t kMaxDelayUs = 120000;
    std::mt19937 rng(20261222);           // fixed: a failure reproduces
    std::map<std::string, int> expected;  // confirmed state after the rounds so far
    std::size_t totalAcks = 0;
    int roundsWithAcks = 0;
    const auto started = std::chrono::steady_clock::now();

    for (int round = 0; round < kRounds; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            auto opened = PrefStore::open(file());
            if (!opened.warnings.empty() || !opened.store->persistent()) _exit(10);
            for (int j = 0; j < 1000000; ++j) {
                Op op = crashOp(round, j);
                bool ok = op.value ? opened.store->setInt(op.key, *op.value) : opened.store->deleteKey(op.key);
                if (!ok) _exit(11);
                ack(fds[1], j);  // only after the call returned
            }
            _exit(0);
        }
        close(fds[1]);
        std::vector<std::int32_t> acks;
        if (round % 2 == 1) {
            // Every other round lets the writer get going first, so that even on a
            // busy machine writers die in the middle of their writes, not only while opening.
            std::int32_t v = 0;
            ssize_t n;
            do {
                n = read(fds[0], &v, sizeof v);
            } while (n < 0 && errno == EINTR);
            if (n == static_cast<ssize_t>(sizeof v)) acks.push_back(v);
        }
        const std::uint32_t delayUs = rng() % kMaxDelayUs;
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs));
        kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        readAll(fds[0], acks);
        close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "round " << round << ": the writer stopped by itself, status " << status;
        for (std::size_t i = 0; i < acks.size(); ++i) ASSERT_EQ(acks[i], static_cast<std::int32_t>(i));

        // Every acknowledged write is there; the one in flight may or may not be.
        std::map<std::string, int> ifNotInFlight = expected;
        for (std::size_t j = 0; j < acks.size(); ++j) applyOp(ifNotInFlight, crashOp(round, static_cast<int>(j)));
        std::map<std::string, int> ifInFlight = ifNotInFlight;
        applyOp(ifInFlight, crashOp(round, static_cast<int>(acks.size())));

        ASSERT_EQ(independentIntegrityCheck(file()), "ok") << "round " << round;
        auto opened = PrefStore::open(file());
        ASSERT_TRUE(opened.warnings.empty()) << "round " << round << ": " << opened.warnings.front();
        ASSERT_TRUE(asideFiles(file()).empty()) << "round " << round;
        auto list = opened.store->all();
        std::map<std::string, int> actual(list.begin(), list.end());
        ASSERT_TRUE(actual == ifNotInFlight || actual == ifInFlight)
            << "round " << round << ", delay " << delayUs << " us, " << acks.size()
            << " acknowledged writes: the store lost or invented a write";
        expected = actual;
        totalAcks += acks.size();
        roundsWithAcks += acks.empty() ? 0 : 1;
    }
    // Not vacuous: many writers got going before they were killed (the
    // bounds are loose so that a loaded machine does not fail the test).
    EXPECT_GE(roundsWithAcks, kRounds / 4);
    EXPECT_GE(totalAcks, 100u);
    const auto took = std::chrono::steady_clock::now() - started;
    RecordProperty("trials", kRounds);
    RecordProperty("trials_with_writes", roundsWithAcks);
    RecordProperty("acknowledged_writes", static_cast<int>(totalAcks));
    RecordProperty("milliseconds",
                   static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(took).count()));
}

}  // namespace
