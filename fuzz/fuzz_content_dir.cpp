// Fuzzes a whole content folder: the input is a set of files, each after a
// line "=== PATH" (catalogue.json, scenes/NAME.json, templates/NAME.json,
// animators/NAME.json), written to a scratch folder and checked as
// `herocity check --content` checks one: catalogue, scenes, the templates
// they include, animators. Every input must end in a list of problems, never
// a crash, a hang, running out of memory or a sanitizer report.
#include <unistd.h>

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/check/ContentCheck.h"

namespace fs = std::filesystem;

namespace {

// A path the folder may hold; anything else is skipped (never outside the folder).
bool allowed(const std::string& path) {
    if (path == "catalogue.json") return true;
    const auto slash = path.find('/');
    if (slash == std::string::npos) return false;
    const std::string dir = path.substr(0, slash), name = path.substr(slash + 1);
    if (dir != "scenes" && dir != "templates" && dir != "animators") return false;
    if (name.size() < 6 || name.size() > 64 || name.compare(name.size() - 5, 5, ".json") != 0) return false;
    for (std::size_t i = 0; i + 5 < name.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(name[i])) && name[i] != '_' && name[i] != '-') return false;
    return true;
}

const fs::path& scratch() {
    static const fs::path dir = [] {
        std::string t = (fs::temp_directory_path() / "herocity-fuzz-content-XXXXXX").string();
        if (!::mkdtemp(t.data())) std::abort();
        return fs::path(t);
    }();
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path& dir = scratch();
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec)) fs::remove_all(e.path(), ec);
    for (const char* sub : {"scenes", "templates", "animators"}) fs::create_directory(dir / sub, ec);

    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::string line, path, text;
    const auto flush = [&] {
        if (!path.empty() && allowed(path)) std::ofstream(dir / path, std::ios::binary) << text;
        text.clear();
    };
    while (std::getline(in, line)) {
        if (line.rfind("=== ", 0) == 0) {
            flush();
            path = line.substr(4);
            continue;
        }
        text += line + "\n";
    }
    flush();
    (void)hc::ContentCheck(dir, "fuzz").problems();
    return 0;
}
