#pragma once
// A SQLite VFS laid over the default one, made the default while it exists.
// It counts the file operations of each kind (opens, reads, writes, syncs,
// lock requests) and, when armed, makes the Nth of one kind fail (or the Nth
// and every later one) the way the operating system fails it with the given
// errno, mapped to SQLite's codes as the default VFS maps them. Syncs are
// counted but not passed on, and sleeps return at once: a sweep over every N
// stays fast. One at a time; not thread-safe.
#include <array>
#include <cstddef>

struct sqlite3_vfs;

namespace hc::test {

enum class FaultOp { Open, Read, Write, Sync, Lock };
inline constexpr std::array<FaultOp, 5> kFaultOps = {FaultOp::Open, FaultOp::Read, FaultOp::Write, FaultOp::Sync,
                                                     FaultOp::Lock};
const char* faultOpName(FaultOp op);

class FaultyVfs {
public:
    FaultyVfs();
    ~FaultyVfs();
    FaultyVfs(const FaultyVfs&) = delete;
    FaultyVfs& operator=(const FaultyVfs&) = delete;

    // Fails the `nth` (1-based, counted from now) operation of kind `op` with
    // `err` (EIO, ENOSPC, EACCES ...); with `sticky` every later one of that
    // kind fails too, until disarm().
    void arm(FaultOp op, int err, long nth, bool sticky);
    void disarm();
    // Operations of each kind since the last arm() or resetCounts().
    [[nodiscard]] long count(FaultOp op) const;
    void resetCounts();
    // Whether the armed fault has fired.
    [[nodiscard]] bool fired() const;
};

}  // namespace hc::test
