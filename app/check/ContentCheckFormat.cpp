/*
 * Parses JSON text into a tree that keeps key order, prints that tree in one fixed layout, and
 * swaps the result onto disk. rewrite() and unformatted() both read a file, pass it through
 * format() and compare the two texts; only rewrite() goes on to replaceFile(). format() has to
 * measure the nesting before it prints, because the printing helpers call themselves once per
 * level. Failures come back as false or an empty optional with `error` filled in, so one bad file
 * does not stop a batch.
 */
#include "app/check/ContentCheckFormat.h"

#include <unistd.h>
#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/RegularFile.h"

namespace hc {

using ojson = nlohmann::ordered_json;

namespace {

constexpr int kMaxDepth = 200;  // deeper than any sound content file

// The root is level 1 and scalars count as a level too, so `[[1]]` has depth 3.
int depthOf(const ojson& j, int limit) {
    // Iterative: a hostile file must not exhaust the stack here either.
    std::vector<std::pair<const ojson*, int>> todo{{&j, 1}};
    int deepest = 0;
    while (!todo.empty()) {
        // Taken by value: the pop and the later emplace_back would leave a reference dangling.
        auto [node, d] = todo.back();
        todo.pop_back();
        deepest = std::max(deepest, d);
        // Past the limit the exact depth is of no use to format(), so the walk ends at limit + 1.
        if (deepest > limit) return deepest;
        if (node->is_structured())
            for (const auto& child : *node) todo.emplace_back(&child, d + 1);
    }
    return deepest;
}

// With the strict handler dump() throws on a string that is not valid UTF-8; format() catches that
// and reports it. Keys pass through here as well, wrapped as JSON strings, so that they are quoted
// and escaped like values.
std::string scalar(const ojson& j) { return j.dump(-1, ' ', false, ojson::error_handler_t::strict); }

bool numbersOnly(const ojson& j) {
    return j.is_array() && std::all_of(j.begin(), j.end(), [](const ojson& e) { return e.is_number(); });
}

// The value on one line.
std::string oneLine(const ojson& j) {
    if (j.is_object()) {
        if (j.empty()) return "{}";
        std::string s = "{";
        bool first = true;
        for (auto it = j.begin(); it != j.end(); ++it) {
            s += (first ? "" : ", ") + scalar(ojson(it.key())) + ": " + oneLine(it.value());
            first = false;
        }
        return s + "}";
    }
    if (j.is_array()) {
        if (j.empty()) return "[]";
        std::string s = "[";
        for (std::size_t i = 0; i < j.size(); ++i) s += (i ? ", " : "") + oneLine(j[i]);
        return s + "]";
    }
    return scalar(j);
}

// Writes `j` starting at column `column` (where its first character goes),
// nested `indent` levels; `tail` is what follows it on the line (a comma).
void write(const ojson& j, std::string& out, std::size_t indent, std::size_t column, std::size_t tail, bool expand) {
    // Scalars, empty containers and lists of numbers stay on one line even when they run past
    // kWidth, and even when `expand` is set.
    if (!j.is_structured() || j.empty() || numbersOnly(j)) {
        out += oneLine(j);
        return;
    }
    if (!expand) {
        const std::string line = oneLine(j);
        // The limit is inclusive: at column 20 with a comma to follow, a 99-character value still
        // fits (20 + 99 + 1 = 120) and a 100-character one is broken up.
        if (column + line.size() + tail <= ContentFormat::kWidth) {
            out += line;
            return;
        }
    }
    const std::string pad((indent + 1) * 2, ' ');
    const bool object = j.is_object();
    out += object ? "{\n" : "[\n";
    std::size_t i = 0;
    for (auto it = j.begin(); it != j.end(); ++it, ++i) {
        out += pad;
        std::size_t col = pad.size();
        if (object) {
            const std::string key = scalar(ojson(it.key())) + ": ";
            out += key;
            col += key.size();
        }
        const bool last = i + 1 == j.size();
        // `expand` is not handed down: each child gets its own chance to fit on one line.
        write(it.value(), out, indent + 1, col, last ? 0 : 1, false);
        out += last ? "\n" : ",\n";
    }
    out += std::string(indent * 2, ' ') + (object ? "}" : "]");
}

bool readFile(const std::filesystem::path& p, std::string& text, std::string& error) {
    std::optional<std::string> read = RegularFile::read(p, "a content file", error);
    if (read) text = std::move(*read);
    return read.has_value();
}

// Replaces `file` by `text` through a temporary file in the same folder. A
// link is written through: its target gets the text, the link stays a link.
bool replaceFile(const std::filesystem::path& file, const std::string& text, std::string& error) {
    std::error_code ec;
    // Renaming over a link would replace the link itself, so the path is resolved first and the
    // temporary file is made beside the real target.
    const std::filesystem::path p = std::filesystem::is_symlink(std::filesystem::symlink_status(file, ec))
                                        ? std::filesystem::canonical(file, ec)
                                        : file;
    if (ec) {
        error = "the link's target cannot be found (" + ec.message() + "); it is unchanged";
        return false;
    }
    // It must share the target's folder, since a rename is atomic only within one file system. A
    // leftover ends in the random suffix and not in .json, so contentFiles() does not pick it up.
    std::string tmp = (p.parent_path() / ("." + p.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(tmp.data());
    if (fd < 0) {
        error = "cannot write next to it";
        return false;
    }
    const char* data = text.data();
    std::size_t left = text.size();
    bool ok = true;
    // write() may take only part of the data, so the loop moves on by what was accepted; zero or
    // an error ends it as a failure.
    while (left > 0 && ok) {
        const ssize_t n = ::write(fd, data, left);
        ok = n > 0;
        if (ok) {
            data += n;
            left -= static_cast<std::size_t>(n);
        }
    }
    // `ok` stands last so that fsync and close run even after a failed write; otherwise the
    // descriptor would leak.
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    if (ok) {
        // mkstemp creates the file for its owner only, so the old file's permissions are copied
        // before the rename puts it in place.
        std::filesystem::permissions(tmp, std::filesystem::status(p, ec).permissions(), ec);
        std::filesystem::rename(tmp, p, ec);
        ok = !ec;
    }
    if (!ok) {
        std::filesystem::remove(tmp, ec);
        error = "could not replace the file; it is unchanged";
    }
    return ok;
}

}  // namespace

// The layout depends on the parsed tree alone, not on the old spacing, which is why callers can
// tell an unformatted file by comparing texts.
std::optional<std::string> ContentFormat::format(std::string_view text, std::string& error) {
    ojson doc;
    try {
        doc = ojson::parse(text.begin(), text.end());
    } catch (const ojson::exception& e) {
        error = std::string("not valid JSON: ") + e.what();
        return std::nullopt;
    }
    if (depthOf(doc, kMaxDepth) > kMaxDepth) {
        error = "nested deeper than " + std::to_string(kMaxDepth) + " levels";
        return std::nullopt;
    }
    std::string out;
    try {
        // The top level and its lists stay spread out: one entry a line.
        if (doc.is_object() && !doc.empty()) {
            out += "{\n";
            std::size_t i = 0;
            for (auto it = doc.begin(); it != doc.end(); ++it, ++i) {
                const std::string key = "  " + scalar(ojson(it.key())) + ": ";
                out += key;
                const bool last = i + 1 == doc.size();
                // A list directly under the root is forced open, one entry a line, while an object
                // there may still fold up. key.size() includes the two-space indent, so it is the
                // column where the value starts.
                write(it.value(), out, 1, key.size(), last ? 0 : 1, it.value().is_array());
                out += last ? "\n" : ",\n";
            }
            out += "}";
        } else {
            write(doc, out, 0, 0, 0, true);
        }
    } catch (const ojson::exception& e) {
        error = std::string("cannot be written back: ") + e.what();
        return std::nullopt;
    }
    return out + "\n";
}

std::vector<std::filesystem::path> ContentFormat::contentFiles(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> out;
    std::error_code ec;
    for (const char* file : {"catalogue.json", "materials.json"})
        if (std::filesystem::is_regular_file(dir / file, ec)) out.push_back(dir / file);
    // A missing folder only sets `ec` and yields no files. Directory order is unspecified, so each
    // folder is sorted to keep reports stable.
    for (const char* sub : {"scenes", "templates", "animators"}) {
        std::vector<std::filesystem::path> files;
        for (const auto& f : std::filesystem::directory_iterator(dir / sub, ec))
            if (f.path().extension() == ".json" && f.is_regular_file(ec)) files.push_back(f.path());
        std::sort(files.begin(), files.end());
        out.insert(out.end(), files.begin(), files.end());
    }
    return out;
}

int ContentFormat::rewrite(const std::vector<std::filesystem::path>& files, std::ostream& out) {
    int changed = 0, failed = 0;
    for (const auto& f : files) {
        std::string text, error;
        if (!readFile(f, text, error)) {
            out << f.string() << ": cannot read the file: " << error << " (fix: name a readable content file)\n";
            ++failed;
            continue;
        }
        const std::optional<std::string> formatted = format(text, error);
        if (!formatted) {
            out << f.string() << ": left as it is: " << error << " (fix: correct it, then format again)\n";
            ++failed;
            continue;
        }
        // A file already in style is not written at all, and gets no line in the report.
        if (*formatted == text) continue;
        if (!replaceFile(f, *formatted, error)) {
            out << f.string() << ": " << error << "\n";
            ++failed;
            continue;
        }
        out << f.string() << ": formatted\n";
        ++changed;
    }
    out << "formatted " << files.size() << " file(s): " << changed << " changed";
    if (failed) out << ", " << failed << " left as they were";
    out << "\n";
    return failed == 0 ? 0 : 1;
}

std::vector<std::filesystem::path> ContentFormat::unformatted(const std::vector<std::filesystem::path>& files) {
    std::vector<std::filesystem::path> out;
    for (const auto& f : files) {
        std::string text, error;
        // Files that cannot be read or parsed are skipped here, so the result holds only files
        // that have a house-style version to differ from.
        if (!readFile(f, text, error)) continue;
        const auto formatted = format(text, error);
        if (formatted && *formatted != text) out.push_back(f);
    }
    return out;
}

}  // namespace hc
