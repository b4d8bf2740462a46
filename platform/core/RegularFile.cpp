/*
 * Reads a whole file into a string, or gives a one-sentence reason why it cannot be read. The
 * reader opens the path first and then judges the open descriptor, so the kind and size it checks
 * belong to the very file it goes on to read, even if the path is replaced meanwhile. The check by
 * path alone opens nothing; it also words the error when an open finds nothing there.
 */
#include "platform/core/RegularFile.h"

#include <cerrno>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace hc {

namespace {

std::string quoted(const fs::path& p) { return "'" + p.string() + "'"; }

fs::file_type typeOf(mode_t mode) {
    if (S_ISREG(mode)) return fs::file_type::regular;
    if (S_ISDIR(mode)) return fs::file_type::directory;
    if (S_ISFIFO(mode)) return fs::file_type::fifo;
    if (S_ISCHR(mode)) return fs::file_type::character;
    if (S_ISBLK(mode)) return fs::file_type::block;
    if (S_ISSOCK(mode)) return fs::file_type::socket;
    return fs::file_type::unknown;
}

std::string notRegular(const fs::path& file, fs::file_type type, std::string_view what) {
    return quoted(file) + " is " + RegularFile::kindOf(type) + "; " + std::string(what) + " must be a regular file";
}

// Closes the descriptor on every return path of read; a failed open leaves -1 here, which is
// skipped.
struct FdCloser {
    int fd;
    ~FdCloser() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

std::string RegularFile::kindOf(fs::file_type type) {
    switch (type) {
        case fs::file_type::regular: return "a regular file";
        case fs::file_type::directory: return "a directory";
        case fs::file_type::fifo: return "a named pipe";
        case fs::file_type::character: return "a character device";
        case fs::file_type::block: return "a block device";
        case fs::file_type::socket: return "a socket";
        case fs::file_type::not_found: return "missing";
        default: return "not a regular file";
    }
}

std::string RegularFile::problem(const fs::path& file, std::string_view what) {
    std::error_code ec;
    const fs::file_status st = fs::status(file, ec);
    // Tested before ec, because status can set ec for a missing path as well.
    if (st.type() == fs::file_type::not_found) {
        // status follows links, so a dangling link also comes out as not found; symlink_status
        // looks at the link itself.
        if (fs::is_symlink(fs::symlink_status(file, ec)))
            return quoted(file) + " is a link to " + quoted(fs::read_symlink(file, ec)) + ", which does not exist";
        return quoted(file) + " does not exist";
    }
    if (ec) return quoted(file) + " cannot be read (" + ec.message() + ")";
    if (st.type() != fs::file_type::regular) return notRegular(file, st.type(), what);
    return {};
}

std::optional<std::string> RegularFile::read(const fs::path& file, std::string_view what, std::string& error,
                                             std::size_t maxBytes) {
    // Not blocking: opening a named pipe must not wait for a writer.
    const FdCloser f{::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
    if (f.fd < 0) {
        // Saved at once, since the calls inside problem may change errno.
        const int err = errno;
        error = err == ENOENT ? problem(file, what) : quoted(file) + " cannot be read (" + std::strerror(err) + ")";
        // problem returns empty if a regular file appeared at the path after the failed open; the
        // saved errno then still gives a reason.
        if (error.empty()) error = quoted(file) + " cannot be read (" + std::strerror(err) + ")";
        return std::nullopt;
    }
    struct stat st {};
    if (::fstat(f.fd, &st) != 0) {
        error = quoted(file) + " cannot be read (" + std::strerror(errno) + ")";
        return std::nullopt;
    }
    if (!S_ISREG(st.st_mode)) {
        error = notRegular(file, typeOf(st.st_mode), what);
        return std::nullopt;
    }
    // Refused before the reserve below, so an oversized file costs no memory; a file of exactly
    // maxBytes passes.
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        error = quoted(file) + " is larger than " + std::to_string(maxBytes >> 20) + " MB; " + std::string(what) +
                " is never that large (name the right file)";
        return std::nullopt;
    }
    std::string text;
    text.reserve(static_cast<std::size_t>(st.st_size));
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(f.fd, buf, sizeof buf);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            error = quoted(file) + " cannot be read (" + std::strerror(errno) + ")";
            return std::nullopt;
        }
        text.append(buf, static_cast<std::size_t>(n));
        // Tested after each block, so text outgrows maxBytes by at most one buffer of 65536 bytes.
        if (text.size() > maxBytes) {  // it grew while being read
            error = quoted(file) + " is larger than " + std::to_string(maxBytes >> 20) + " MB; " + std::string(what) +
                    " is never that large (name the right file)";
            return std::nullopt;
        }
    }
    return text;
}

}  // namespace hc
