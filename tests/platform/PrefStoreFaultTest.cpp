// PrefStore under failing disks: every file operation of a scripted session
// made to fail in turn (tests/FaultyVfs.h), files this user may only read,
// a broken log or link, a disk that fills during play, and a file deleted or
// written over while the game runs. What must hold: no write reported as
// done is lost, a file that is ours is never moved aside, the session goes on
// with the values it has, and the trouble is said once.
#include "platform/core/World.h"
#include "platform/services/PrefStore.h"
#include "tests/FaultyVfs.h"
#include "tests/PrefStoreSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using hc::PrefStore;
using namespace hc::test;

namespace {

// The lines a run said: open() warnings and what went to stderr.
std::vector<std::string> linesOf(const std::vector<std::string>& warnings, const std::string& err) {
    std::vector<std::string> out = warnings;
    std::istringstream in(err);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) out.push_back(line);
    return out;
}

bool recovery(const std::string& line) {
    return line.find("can be written again") != std::string::npos || line.find("is free again") != std::string::npos;
}
bool lossAtExit(const std::string& line) { return line.find("could not be written to") != std::string::npos; }

// A store holding some progress, written without faults.
void seed(const fs::path& file) {
    auto opened = PrefStore::open(file);
    ASSERT_TRUE(opened.warnings.empty());
    ASSERT_TRUE(opened.store->setInt("LevelOpen", 5));
    ASSERT_TRUE(opened.store->setInt("myCash", 1234));
}

// One write of the scripted session (nullopt: a delete).
struct Write {
    std::string key;
    std::optional<int> value;
};

// What one store of the session did.
struct Phase {
    std::vector<Write> writes;
    std::vector<bool> acked;
    std::vector<std::string> lines;
    std::string problem;  // a read that did not see the session's own write
};

Phase runPhase(const fs::path& file, const std::vector<Write>& writes) {
    Phase p;
    p.writes = writes;
    StderrCapture err;
    std::vector<std::string> warnings;
    {
        auto opened = PrefStore::open(file);
        warnings = opened.warnings;
        PrefStore& s = *opened.store;
        std::map<std::string, std::optional<int>> mine;
        for (const Write& w : writes) {
            const bool ok = w.value ? s.setInt(w.key, *w.value) : s.deleteKey(w.key);
            p.acked.push_back(ok);
            mine[w.key] = w.value;
            s.flushPending();  // as the frame does
            for (const auto& [k, v] : mine) {
                const std::optional<int> seen = s.hasKey(k) ? std::optional<int>(s.getInt(k)) : std::nullopt;
                if (seen != v && p.problem.empty())
                    p.problem = "after writing '" + w.key + "', '" + k + "' reads " +
                                (seen ? std::to_string(*seen) : "absent") + " instead of " +
                                (v ? std::to_string(*v) : "absent");
            }
        }
    }
    p.lines = linesOf(warnings, err.text());
    return p;
}

const std::vector<Write> kFirst = {{"k0", 1}, {"k1", 2}, {"k0", 3},    {"choice", 1}, {"k2", 4}, {"k1", std::nullopt},
                                   {"k0", 5}, {"k3", 6}, {"choice", 2}};
const std::vector<Write> kSecond = {{"k2", 40}, {"k3", std::nullopt}, {"k4", 7}};

// The values a key may hold after the session: its last acknowledged value,
// or one written after that (not yet acknowledged, but on its way).
std::vector<std::optional<int>> allowed(const std::vector<Phase>& phases, const std::string& key,
                                        std::optional<int> before) {
    std::vector<std::optional<int>> out{before};
    for (const Phase& p : phases)
        for (std::size_t i = 0; i < p.writes.size(); ++i) {
            if (p.writes[i].key != key) continue;
            if (p.acked[i]) out.clear();
            out.push_back(p.writes[i].value);
        }
    return out;
}

// One session with the armed fault, then everything checked without faults. Empty when all holds.
std::string sessionWithFault(FaultyVfs& vfs, FaultOp op, int err, long nth, bool sticky) {
    TempDir tmp;
    const fs::path file = tmp.path() / "prefs.sqlite";
    vfs.disarm();
    seed(file);
    vfs.arm(op, err, nth, sticky);
    std::vector<Phase> phases;
    phases.push_back(runPhase(file, kFirst));
    phases.push_back(runPhase(file, kSecond));  // close and open again, still faulty
    vfs.disarm();

    std::ostringstream fault;
    for (std::size_t i = 0; i < phases.size(); ++i) {
        const Phase& p = phases[i];
        if (!p.problem.empty()) fault << "store " << i + 1 << " unusable: " << p.problem << "\n";
        int troubles = 0, losses = 0;
        bool failedWrite = false;
        for (bool ok : p.acked) failedWrite = failedWrite || !ok;
        for (const std::string& line : p.lines) {
            if (line.find(file.string()) == std::string::npos)
                fault << "store " << i + 1 << " said a line without the path: " << line << "\n";
            if (lossAtExit(line)) ++losses;
            else if (!recovery(line))
                ++troubles;
        }
        if (troubles > 1 || losses > 1) {
            fault << "store " << i + 1 << " said the trouble more than once:\n";
            for (const std::string& line : p.lines) fault << "  " << line << "\n";
        }
        if (failedWrite && troubles + losses == 0) fault << "store " << i + 1 << ": a write failed without a word\n";
    }
    if (!asideFiles(file).empty()) fault << "the store was moved aside for an I/O fault\n";

    auto opened = PrefStore::open(file);
    if (!opened.warnings.empty()) fault << "reopened without faults: " << opened.warnings.front() << "\n";
    PrefStore& s = *opened.store;
    if (!s.persistent()) fault << "reopened without faults, the store is not on the file\n";
    const std::map<std::string, std::optional<int>> before = {{"LevelOpen", 5}, {"myCash", 1234}};
    std::map<std::string, std::optional<int>> keys = before;
    for (const Phase& p : phases)
        for (const Write& w : p.writes) keys.emplace(w.key, std::nullopt);
    for (const auto& [key, initial] : keys) {
        const std::optional<int> now = s.hasKey(key) ? std::optional<int>(s.getInt(key)) : std::nullopt;
        const auto ok = allowed(phases, key, initial);
        if (std::find(ok.begin(), ok.end(), now) == ok.end())
            fault << "'" << key << "' holds " << (now ? std::to_string(*now) : "nothing")
                  << ": an acknowledged write was lost\n";
    }
    if (!s.setInt("after", 1) || s.getInt("after") != 1) fault << "the store cannot be written afterwards\n";
    if (fault.tellp() > 0) {
        fault << "what the session said:\n";
        for (const Phase& p : phases)
            for (const std::string& line : p.lines) fault << "  " << line << "\n";
    }
    return fault.str();
}

// Every operation of each kind fails in turn, once and for good, with each errno.
class PrefStoreFaultSweep : public ::testing::TestWithParam<FaultOp> {};

TEST_P(PrefStoreFaultSweep, NoAcknowledgedWriteLostNothingMovedAsideSaidOnce) {
    const FaultOp op = GetParam();
    FaultyVfs vfs;
    // How many operations of this kind the session makes when nothing fails.
    long total = 0;
    {
        TempDir tmp;
        const fs::path file = tmp.path() / "prefs.sqlite";
        seed(file);
        vfs.arm(op, EIO, 1L << 40, false);
        runPhase(file, kFirst);
        runPhase(file, kSecond);
        total = vfs.count(op);
        vfs.disarm();
    }
    ASSERT_GT(total, 0) << "the session makes no " << faultOpName(op);
    int fired = 0;
    for (int err : {EIO, ENOSPC, EACCES})
        for (bool sticky : {false, true})
            for (long nth = 1; nth <= total; ++nth) {
                const std::string fault = sessionWithFault(vfs, op, err, nth, sticky);
                fired += vfs.fired() ? 1 : 0;
                ASSERT_EQ(fault, "") << faultOpName(op) << " #" << nth << " of " << total << " fails with "
                                     << std::strerror(err) << (sticky ? ", and every later one" : ", once");
            }
    EXPECT_GT(fired, 0);
}

INSTANTIATE_TEST_SUITE_P(EveryOperation, PrefStoreFaultSweep, ::testing::ValuesIn(kFaultOps),
                         [](const auto& info) { return std::string(faultOpName(info.param)); });

}  // namespace

namespace {

// Runs `check` in a child process as a user who is not the owner of the
// files (when the tests run as root, whom no permission stops: as "nobody").
// Returns what the check found wrong, empty when all held.
std::string asPlayer(const std::function<std::string()>& check) {
    int fds[2];
    if (pipe(fds) != 0) return "pipe failed";
    const pid_t pid = fork();
    if (pid < 0) return "fork failed";
    if (pid == 0) {
        close(fds[0]);
        std::string out;
        if (geteuid() == 0) {
            const passwd* nobody = getpwnam("nobody");
            if (!nobody || setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0) out = "cannot become nobody";
        }
        if (out.empty()) out = check();
        if (!out.empty() && write(fds[1], out.data(), out.size()) < 0) _exit(2);
        _exit(out.empty() ? 0 : 1);
    }
    close(fds[1]);
    std::string out;
    char buf[512];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<std::size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status)) return "the check crashed: " + out;
    return out;
}

std::string expectSeeded(PrefStore& s, const char* when) {
    if (s.getInt("LevelOpen") != 5 || s.getInt("myCash") != 1234)
        return std::string(when) + ": LevelOpen " + std::to_string(s.getInt("LevelOpen")) + ", myCash " +
               std::to_string(s.getInt("myCash")) + " instead of 5 and 1234\n";
    return "";
}

// Flushes as the frames do, until what waited is written (or it never is).
bool flushUntilWritten(PrefStore& s) {
    for (int frame = 0; frame < 1000; ++frame)
        if (s.flushPending()) return true;
    return false;
}

// A store this user may not write (the file, or its folder): the session
// uses the progress in it, the file is left byte for byte as it was, and the
// changes land once it can be written again.
TEST(PrefStoreReadOnly, ProgressIsUsedTheFileKeptAndChangesLandOnceWritable) {
    struct Case {
        const char* what;
        mode_t fileMode, dirMode;
    };
    for (const Case& c : {Case{"read-only file", 0444, 0755}, Case{"read-only folder", 0644, 0555}}) {
        SCOPED_TRACE(c.what);
        TempDir tmp;
        const fs::path dir = tmp.path() / "store";
        fs::create_directory(dir);
        const fs::path file = dir / "prefs.sqlite";
        seed(file);
        const std::string bytes = readFile(file);
        if (geteuid() == 0) {
            const passwd* nobody = getpwnam("nobody");
            ASSERT_NE(nobody, nullptr);
            ASSERT_EQ(chown(tmp.path().c_str(), nobody->pw_uid, nobody->pw_gid), 0);
            ASSERT_EQ(chown(dir.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
            ASSERT_EQ(chown(file.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
        }
        ASSERT_EQ(chmod(file.c_str(), c.fileMode), 0);
        ASSERT_EQ(chmod(dir.c_str(), c.dirMode), 0);
        const std::string fault = asPlayer([&] {
            std::string out;
            StderrCapture err;
            auto opened = PrefStore::open(file);
            PrefStore& s = *opened.store;
            if (opened.warnings.size() != 1) return std::string("want one warning\n");
            const std::string& w = opened.warnings.front();
            if (w.find(quotedPath(file)) == std::string::npos || w.find("writable") == std::string::npos ||
                w.find("progress saved in it is used") == std::string::npos)
                out += "the warning does not name the file, the cause and the fix: " + w + "\n";
            out += expectSeeded(s, "while it cannot be written");
            if (s.setInt("myCash", 2000)) out += "a write that cannot be saved was reported as done\n";
            if (s.getInt("myCash") != 2000) out += "the session does not see its own write\n";
            for (int frame = 0; frame < 100; ++frame) s.flushPending();
            if (readFile(file) != bytes) out += "the file was changed\n";
            if (!asideFiles(file).empty()) out += "the file was moved aside\n";
            if (!err.text().empty()) out += "said more than the warning: " + err.text();
            chmod(file.c_str(), 0644);
            chmod(dir.c_str(), 0755);
            if (!flushUntilWritten(s)) out += "the changes did not land once it was writable: " + s.lastError() + "\n";
            if (err.count("can be written again") != 1) out += "the recovery was not said once: " + err.text();
            return out;
        });
        EXPECT_EQ(fault, "");
        chmod(dir.c_str(), 0755);
        auto again = PrefStore::open(file);
        EXPECT_TRUE(again.warnings.empty());
        EXPECT_EQ(again.store->getInt("LevelOpen"), 5);
        EXPECT_EQ(again.store->getInt("myCash"), 2000);
    }
}

// Something that is not the store stands where its log or its target should
// be: the store is left where it is (never moved aside) and used once it can be.
TEST(PrefStoreBrokenPlaces, ADirectoryAtTheLogOrADanglingLinkLeavesTheStoreAlone) {
    {
        SCOPED_TRACE("a directory at the -wal");
        TempDir tmp;
        const fs::path file = tmp.path() / "p.db";
        seed(file);
        const std::string bytes = readFile(file);
        fs::create_directory(suffixed(file, "-wal"));
        StderrCapture err;
        auto opened = PrefStore::open(file);
        ASSERT_EQ(opened.warnings.size(), 1u);
        EXPECT_NE(opened.warnings.front().find(quotedPath(suffixed(file, "-wal"))), std::string::npos)
            << opened.warnings.front();
        EXPECT_EQ(expectSeeded(*opened.store, "with a directory at the log"), "");
        EXPECT_FALSE(opened.store->setInt("myCash", 50));
        EXPECT_EQ(readFile(file), bytes);
        EXPECT_TRUE(asideFiles(file).empty());
        fs::remove(suffixed(file, "-wal"));
        EXPECT_TRUE(flushUntilWritten(*opened.store)) << opened.store->lastError();
        opened.store.reset();
        EXPECT_EQ(PrefStore::open(file).store->getInt("myCash"), 50);
    }
    {
        SCOPED_TRACE("a link to a missing folder");
        TempDir tmp;
        const fs::path link = tmp.path() / "p.db";
        const fs::path target = tmp.path() / "missing" / "real.db";
        fs::create_symlink(target, link);
        auto opened = PrefStore::open(link);
        ASSERT_EQ(opened.warnings.size(), 1u);
        const std::string& w = opened.warnings.front();
        EXPECT_NE(w.find("link to " + quotedPath(target) + ", which does not exist"), std::string::npos) << w;
        EXPECT_TRUE(fs::is_symlink(link)) << "the link itself must stay";
        EXPECT_TRUE(asideFiles(link).empty());
        EXPECT_FALSE(opened.store->setInt("LevelOpen", 3));
        fs::create_directory(target.parent_path());
        EXPECT_TRUE(flushUntilWritten(*opened.store)) << opened.store->lastError();
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_EQ(PrefStore::open(target).store->getInt("LevelOpen"), 3);
    }
}

// The disk fills while the game writes every frame: said once, not once a
// frame; written when there is room again; and what is lost at exit is
// blamed on the disk, not on another program.
TEST(PrefStoreDiskFull, FillingDuringPlayIsSaidOnceAndTheExitBlamesTheDisk) {
    TempDir tmp;
    const fs::path file = tmp.path() / "prefs.sqlite";
    seed(file);
    FaultyVfs vfs;
    hc::WorldOptions options;
    options.prefsPath = file;
    auto world = std::make_unique<hc::World>(options);
    StderrCapture err;
    vfs.arm(FaultOp::Write, ENOSPC, 1, true);
    for (int frame = 0; frame < 300; ++frame) {
        world->prefs().setInt("choice", frame);
        world->frame();
    }
    EXPECT_EQ(linesOf({}, err.text()).size(), 1u) << err.text();
    EXPECT_EQ(err.count("the disk is full"), 1) << err.text();
    EXPECT_EQ(err.count("Free some disk space"), 1) << err.text();
    EXPECT_EQ(world->prefs().getInt("choice"), 299);
    vfs.disarm();
    for (int frame = 0; frame < 200 && world->prefs().hasPending(); ++frame) world->frame();
    EXPECT_FALSE(world->prefs().hasPending());
    EXPECT_EQ(err.count("can be written again"), 1) << err.text();

    vfs.arm(FaultOp::Write, ENOSPC, 1, true);
    world->prefs().setInt("myCash", 1);
    world.reset();
    EXPECT_EQ(err.count("could not be written to " + quotedPath(file) + " (the disk is full"), 1) << err.text();
    EXPECT_EQ(err.count("other program"), 0) << err.text();
    vfs.disarm();
    auto opened = PrefStore::open(file);
    EXPECT_EQ(opened.store->getInt("choice"), 299);
    EXPECT_EQ(opened.store->getInt("LevelOpen"), 5);
}

// The file is deleted or written over while the game runs: the next write
// notices, says so, and the progress the session knows reaches a file at the
// path again (what stood there is moved aside, not destroyed).
TEST(PrefStoreChangedUnderUs, DeletedReplacedOrWrittenOverIsNoticedAndWrittenAgain) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> change;
        bool garbageKept;
    };
    const Case cases[] = {
        {"deleted",
         [](const fs::path& f) {
             for (const char* s : {"", "-wal", "-shm"}) fs::remove(suffixed(f, s));
         },
         false},
        {"replaced by another file",
         [](const fs::path& f) {
             writeFile(suffixed(f, ".new"), garbage(4096, 9));
             fs::rename(suffixed(f, ".new"), f);
         },
         true},
        {"written over in place", [](const fs::path& f) { writeFile(f, garbage(4096, 9)); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir tmp;
        const fs::path file = tmp.path() / "prefs.sqlite";
        seed(file);
        {
            auto opened = PrefStore::open(file);
            PrefStore& s = *opened.store;
            ASSERT_EQ(expectSeeded(s, "before"), "");
            c.change(file);
            StderrCapture err;
            s.setInt("myCash", 77);
            EXPECT_TRUE(flushUntilWritten(s)) << s.lastError();
            EXPECT_GE(linesOf({}, err.text()).size(), 1u);
            EXPECT_NE(err.text().find(quotedPath(file)), std::string::npos) << err.text();
        }
        auto opened = PrefStore::open(file);
        EXPECT_TRUE(opened.warnings.empty()) << opened.warnings.front();
        EXPECT_EQ(opened.store->getInt("LevelOpen"), 5);
        EXPECT_EQ(opened.store->getInt("myCash"), 77);
        const auto aside = asideFiles(file);
        EXPECT_EQ(aside.size(), c.garbageKept ? 1u : 0u);
        if (c.garbageKept && aside.size() == 1) EXPECT_EQ(readFile(*aside.begin()), garbage(4096, 9));
    }
}

}  // namespace
