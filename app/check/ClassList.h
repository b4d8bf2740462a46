#pragma once
// `herocity classes [NAME]`: what a content author may write for each
// registered component class — its fields with their kind and default, its
// operations with their parameter kinds, its timed sequences and its
// class-level flags — without reading any C++.
#include <ostream>
#include <string>

namespace hc {

struct ClassInfo;

class ClassList {
public:
    // Prints every class (NAME empty) or the one named; an unknown name is
    // reported on `err` with the closest name, exit status 2.
    static int run(const std::string& name, std::ostream& out, std::ostream& err);
    // The description of one class, as `run` prints it.
    [[nodiscard]] static std::string describe(const ClassInfo& info);
};

}  // namespace hc
