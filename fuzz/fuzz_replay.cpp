// Fuzzes `herocity replay`: the input is a session record, read as replay
// reads it and, when it is whole and short, replayed headless. Every input
// must be refused with its line or replayed to a digest; never a crash, a
// hang or a sanitizer report.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/Replay.h"
#include "app/session/Record.h"
#include "platform/core/World.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fs::path file = [] {
        std::string t = (fs::temp_directory_path() / "herocity-fuzz-replay-XXXXXX").string();
        const int fd = ::mkstemp(t.data());
        if (fd < 0) std::abort();
        ::close(fd);
        return fs::path(t);
    }();
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    std::string error;
    const std::optional<hc::SessionRecord> record = hc::SessionRecord::read(file, error);
    // A replay loads a scene and runs its frames: only short records, to keep the runs many.
    if (!record || record->steps.size() > 120) return 0;
    long long frames = 0;
    (void)hc::Replay::replay(*record, frames, error);
    return 0;
}
