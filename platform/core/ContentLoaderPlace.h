#pragma once
// A place inside a content file, kept as a chain of steps on the loader's
// stack and spelled out as a JSON pointer ("/objects/0/children/2") only
// when a problem is reported: building the text at every level would cost
// time and memory growing with the square of the nesting depth.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace hc {

class Place {
public:
    Place() = default;  // the top of the file

    // One step further down; the result refers to this place and to `key`,
    // so it must not outlive either (use it within the call it is made for).
    [[nodiscard]] Place key(std::string_view key) const { return Place(this, Kind::Key, key, 0); }
    [[nodiscard]] Place index(std::size_t i) const { return Place(this, Kind::Index, {}, i); }
    // A pointer tail already spelled out ("/2"), as value readers report it.
    [[nodiscard]] Place append(std::string_view tail) const { return Place(this, Kind::Raw, tail, 0); }

    // The JSON pointer of this place ("" for the top).
    [[nodiscard]] std::string str() const {
        std::vector<const Place*> chain;
        for (const Place* p = this; p && p->kind_ != Kind::Top; p = p->up_) chain.push_back(p);
        std::string out;
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            const Place& p = **it;
            if (p.kind_ == Kind::Index) {
                out += "/" + std::to_string(p.index_);
            } else if (p.kind_ == Kind::Raw) {
                out += p.key_;
            } else {
                out += '/';
                for (char c : p.key_) {
                    if (c == '~') out += "~0";
                    else if (c == '/')
                        out += "~1";
                    else
                        out += c;
                }
            }
        }
        return out;
    }

private:
    enum class Kind { Top, Key, Index, Raw };
    Place(const Place* up, Kind kind, std::string_view key, std::size_t index)
        : up_(up), kind_(kind), key_(key), index_(index) {}
    const Place* up_ = nullptr;
    Kind kind_ = Kind::Top;
    std::string_view key_;
    std::size_t index_ = 0;
};

}  // namespace hc
