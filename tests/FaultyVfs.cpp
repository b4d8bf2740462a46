/*
 * Sits between SQLite and its default VFS. Opens, reads, writes, syncs and lock requests first
 * pass through strike(), which counts them and may answer with an error; the rest goes straight to
 * the default VFS, but for sleeps. SQLite's callbacks are plain functions, so the counts, the
 * armed fault and the default VFS's pointer live in the one global g, which the FaultyVfs methods
 * set and read. vOpen wraps each file in a File whose method table leads its later calls back
 * here. Databases must be closed before the FaultyVfs goes, because its destructor clears g.
 */
#include "tests/FaultyVfs.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace hc::test {
namespace {

struct State {
    // Non-null exactly while a FaultyVfs exists, so the constructor also reads it as the "already
    // in use" mark.
    sqlite3_vfs* real = nullptr;
    // SQLite keeps the address it is given at registration, so this must not move while
    // registered.
    sqlite3_vfs vfs{};
    std::array<long, kFaultOps.size()> counts{};
    bool armed = false;
    FaultOp op = FaultOp::Open;
    int err = 0;
    long nth = 0;
    bool sticky = false;
    bool fired = false;
};
State g;

// Counts one operation; true when it is to fail (errno is then set, as the
// VFS's xGetLastError reports it).
bool strike(FaultOp op) {
    // Counted before the armed check, so an unarmed run tells how many operations there are to
    // fail.
    const long n = ++g.counts[static_cast<std::size_t>(op)];
    // With nth = 3, operations 1 and 2 pass and 3 fails; 4 and later pass again unless sticky is
    // set, when they fail too.
    if (!g.armed || op != g.op || n < g.nth || (n > g.nth && !g.sticky)) return false;
    g.fired = true;
    errno = g.err;
    return true;
}

// SQLite sees only base, which must stay the first member: the sqlite3_file pointer it hands back
// is cast to File.
struct File {
    sqlite3_file base;
    sqlite3_file* real;  // the default VFS's file, right after this struct
};
sqlite3_file* realOf(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

// Closes the default VFS's file but frees nothing, since both structs lie in the one block SQLite
// allocated.
int fClose(sqlite3_file* f) { return realOf(f)->pMethods->xClose(realOf(f)); }
int fRead(sqlite3_file* f, void* buf, int n, sqlite3_int64 at) {
    if (strike(FaultOp::Read)) return SQLITE_IOERR_READ;
    return realOf(f)->pMethods->xRead(realOf(f), buf, n, at);
}
int fWrite(sqlite3_file* f, const void* buf, int n, sqlite3_int64 at) {
    // A full disk has a result code of its own in SQLite, so ENOSPC must not come back as a plain
    // write error.
    if (strike(FaultOp::Write)) return g.err == ENOSPC ? SQLITE_FULL : SQLITE_IOERR_WRITE;
    return realOf(f)->pMethods->xWrite(realOf(f), buf, n, at);
}
int fTruncate(sqlite3_file* f, sqlite3_int64 size) { return realOf(f)->pMethods->xTruncate(realOf(f), size); }
int fSync(sqlite3_file*, int) { return strike(FaultOp::Sync) ? SQLITE_IOERR_FSYNC : SQLITE_OK; }
int fFileSize(sqlite3_file* f, sqlite3_int64* size) { return realOf(f)->pMethods->xFileSize(realOf(f), size); }
int fLock(sqlite3_file* f, int level) {
    // A lock refused for want of permission reads as busy, as the default VFS reports it.
    if (strike(FaultOp::Lock)) return g.err == EACCES ? SQLITE_BUSY : SQLITE_IOERR_LOCK;
    return realOf(f)->pMethods->xLock(realOf(f), level);
}
int fUnlock(sqlite3_file* f, int level) { return realOf(f)->pMethods->xUnlock(realOf(f), level); }
int fCheckReserved(sqlite3_file* f, int* out) { return realOf(f)->pMethods->xCheckReservedLock(realOf(f), out); }
int fFileControl(sqlite3_file* f, int op, void* arg) { return realOf(f)->pMethods->xFileControl(realOf(f), op, arg); }
int fSectorSize(sqlite3_file* f) { return realOf(f)->pMethods->xSectorSize(realOf(f)); }
int fDevice(sqlite3_file* f) { return realOf(f)->pMethods->xDeviceCharacteristics(realOf(f)); }
int fShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
    return realOf(f)->pMethods->xShmMap(realOf(f), page, size, extend, out);
}
int fShmLock(sqlite3_file* f, int offset, int n, int flags) {
    // Only requests to take a shared-memory lock count, together with those of fLock; releases
    // pass through and never fail here.
    if ((flags & SQLITE_SHM_LOCK) && strike(FaultOp::Lock)) return g.err == EACCES ? SQLITE_BUSY : SQLITE_IOERR_SHMLOCK;
    return realOf(f)->pMethods->xShmLock(realOf(f), offset, n, flags);
}
void fShmBarrier(sqlite3_file* f) { realOf(f)->pMethods->xShmBarrier(realOf(f)); }
int fShmUnmap(sqlite3_file* f, int del) { return realOf(f)->pMethods->xShmUnmap(realOf(f), del); }
// Pages reached through a memory map do not come through fRead, so they are not counted as reads.
int fFetch(sqlite3_file* f, sqlite3_int64 at, int n, void** out) {
    return realOf(f)->pMethods->xFetch(realOf(f), at, n, out);
}
int fUnfetch(sqlite3_file* f, sqlite3_int64 at, void* p) { return realOf(f)->pMethods->xUnfetch(realOf(f), at, p); }

// Filled by position, in the order sqlite3_io_methods declares its members. Version 3 tells SQLite
// that the table reaches as far as xFetch and xUnfetch.
const sqlite3_io_methods kMethods = {3,         fClose,  fRead,    fWrite,         fTruncate,    fSync,
                                     fFileSize, fLock,   fUnlock,  fCheckReserved, fFileControl, fSectorSize,
                                     fDevice,   fShmMap, fShmLock, fShmBarrier,    fShmUnmap,    fFetch,
                                     fUnfetch};

int vOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    auto* file = reinterpret_cast<File*>(f);
    // SQLite closes a file after a failed open only if pMethods is set, so it must be null before
    // the early return below.
    file->base.pMethods = nullptr;
    // The default VFS's file starts right behind File, in the extra room the constructor asks for
    // through szOsFile.
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    if (strike(FaultOp::Open)) {
        // Refused for want of permission, a file meant for writing is opened
        // read-only instead, as the default VFS does.
        if (g.err != EACCES || !(flags & SQLITE_OPEN_READWRITE)) return SQLITE_CANTOPEN;
        // CREATE has to go along with READWRITE, as SQLite allows it only for files open for
        // writing. The open may then succeed, though the fault counts as fired.
        flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    }
    const int rc = g.real->xOpen(g.real, name, file->real, flags, outFlags);
    // Follows the default VFS's pMethods and not rc: if a failed open still set them, SQLite must
    // call xClose, and fClose passes that on.
    if (file->real->pMethods) file->base.pMethods = &kMethods;
    return rc;
}
int vDelete(sqlite3_vfs*, const char* name, int sync) { return g.real->xDelete(g.real, name, sync); }
int vAccess(sqlite3_vfs*, const char* name, int flags, int* out) { return g.real->xAccess(g.real, name, flags, out); }
int vFullPathname(sqlite3_vfs*, const char* name, int n, char* out) {
    return g.real->xFullPathname(g.real, name, n, out);
}
void* vDlOpen(sqlite3_vfs*, const char* name) { return g.real->xDlOpen(g.real, name); }
void vDlError(sqlite3_vfs*, int n, char* out) { g.real->xDlError(g.real, n, out); }
void (*vDlSym(sqlite3_vfs*, void* h, const char* sym))(void) { return g.real->xDlSym(g.real, h, sym); }
void vDlClose(sqlite3_vfs*, void* h) { g.real->xDlClose(g.real, h); }
int vRandomness(sqlite3_vfs*, int n, char* out) { return g.real->xRandomness(g.real, n, out); }
// Reports the whole time as slept without waiting, so SQLite's busy retries run through their time
// limit at once.
int vSleep(sqlite3_vfs*, int micros) { return micros; }
int vCurrentTime(sqlite3_vfs*, double* out) { return g.real->xCurrentTime(g.real, out); }
int vGetLastError(sqlite3_vfs*, int n, char* out) { return g.real->xGetLastError(g.real, n, out); }
int vCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) { return g.real->xCurrentTimeInt64(g.real, out); }

}  // namespace

const char* faultOpName(FaultOp op) {
    switch (op) {
        case FaultOp::Open: return "open";
        case FaultOp::Read: return "read";
        case FaultOp::Write: return "write";
        case FaultOp::Sync: return "sync";
        case FaultOp::Lock: return "lock";
    }
    return "?";
}

FaultyVfs::FaultyVfs() {
    if (g.real) throw std::logic_error("one FaultyVfs at a time");
    sqlite3_initialize();
    // Clears the counts and any fault left from before; it must come before g.real is set, or it
    // would wipe it.
    g = State{};
    g.real = sqlite3_vfs_find(nullptr);
    sqlite3_vfs& v = g.vfs;
    // Version 2 makes SQLite use xCurrentTimeInt64; the system-call members of version 3 are left
    // unset.
    v.iVersion = 2;
    // SQLite allocates this many bytes for each file. If File took 16 and the default VFS 120, it
    // would be 136.
    v.szOsFile = static_cast<int>(sizeof(File)) + g.real->szOsFile;
    v.mxPathname = g.real->mxPathname;
    v.zName = "herocity-faulty";
    v.xOpen = vOpen;
    v.xDelete = vDelete;
    v.xAccess = vAccess;
    v.xFullPathname = vFullPathname;
    v.xDlOpen = vDlOpen;
    v.xDlError = vDlError;
    v.xDlSym = vDlSym;
    v.xDlClose = vDlClose;
    v.xRandomness = vRandomness;
    v.xSleep = vSleep;
    v.xCurrentTime = vCurrentTime;
    v.xGetLastError = vGetLastError;
    v.xCurrentTimeInt64 = vCurrentTimeInt64;
    sqlite3_vfs_register(&v, 1);
}

FaultyVfs::~FaultyVfs() {
    sqlite3_vfs_unregister(&g.vfs);
    // Registering an already known VFS again with 1 just makes it the default once more.
    sqlite3_vfs_register(g.real, 1);
    g = State{};
}

void FaultyVfs::arm(FaultOp op, int err, long nth, bool sticky) {
    // Makes nth count from this call. As the first count is 1, an nth of 0 never fires unless
    // sticky, when every operation of that kind fails.
    resetCounts();
    g.armed = true;
    g.op = op;
    g.err = err;
    g.nth = nth;
    g.sticky = sticky;
    g.fired = false;
}

// Counting goes on, and fired() keeps its answer until the next arm().
void FaultyVfs::disarm() { g.armed = false; }
long FaultyVfs::count(FaultOp op) const { return g.counts[static_cast<std::size_t>(op)]; }
// Leaves an armed fault armed, so its nth is then counted afresh and a fault that has already
// fired can fire again.
void FaultyVfs::resetCounts() { g.counts = {}; }
bool FaultyVfs::fired() const { return g.fired; }

}  // namespace hc::test
