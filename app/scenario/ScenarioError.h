#pragma once
// A scenario line that cannot run: thrown inside the runner, caught per line
// and printed as "FILE:LINE: error: <what>".
#include <stdexcept>
#include <string>

namespace hc {

class ScenarioError : public std::runtime_error {
public:
    // `why` is the whole message shown after "error: ".
    explicit ScenarioError(const std::string& why) : std::runtime_error(why) {}
};

}  // namespace hc
