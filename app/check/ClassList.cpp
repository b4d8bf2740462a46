/*
 * Turns the class and flag registries into aligned plain text. The entry point makes a world,
 * picks one class or all of them, and prints what the describing method returns. That method
 * builds a throwaway instance to read field defaults from, then writes fields, companions,
 * operations, sequences and flags in that order, leaving out the heading of a section with no
 * entries.
 */
#include "app/check/ClassList.h"

#include <algorithm>
#include <sstream>

#include "platform/core/ClassRegistry.h"
#include "platform/core/FlagRegistry.h"
#include "platform/core/World.h"

namespace hc {

namespace {

// A component reference, or a list of them, gains " to a " and its target class. The target comes
// from a callback, which may be unset or return an empty name; the kind then stands alone.
std::string kindText(FieldKind kind, FieldKind element, const std::function<std::string()>& refClass) {
    std::string s;
    if (kind == FieldKind::List) s = std::string("list of ") + kindName(element);
    else
        s = kindName(kind);
    const bool ref = kind == FieldKind::ComponentRef || (kind == FieldKind::List && element == FieldKind::ComponentRef);
    if (ref && refClass) {
        const std::string target = refClass();
        if (!target.empty()) s += " to a " + target;
    }
    return s;
}

// Names come out in the order of the add calls below, whatever the bit values: start and frame
// together give "start, frame". With none of these bits set the result is empty, and describe()
// then drops the "runs on" note.
std::string hooksText(std::uint32_t hooks) {
    std::string s;
    const auto add = [&](std::uint32_t bit, const char* name) {
        if (hooks & bit) s += (s.empty() ? "" : ", ") + std::string(name);
    };
    add(HookStart, "start");
    add(HookPhysics, "physics step");
    add(HookFrame, "frame");
    add(HookAfterFrame, "after frame");
    add(HookGui, "gui");
    return s;
}

std::string paramsText(const std::vector<FieldKind>& params) {
    std::string s = "(";
    for (std::size_t i = 0; i < params.size(); ++i) s += (i ? ", " : "") + std::string(kindName(params[i]));
    return s + ")";
}

// Text as wide as the column or wider still gets two spaces, so neighbouring columns never run
// together.
std::string padded(const std::string& s, std::size_t width) {
    return s.size() >= width ? s + "  " : s + std::string(width - s.size(), ' ');
}

}  // namespace

std::string ClassList::describe(const ClassInfo& info) {
    std::ostringstream out;
    const std::string hooks = hooksText(info.hooks);
    out << info.name << (hooks.empty() ? "" : "  (runs on: " + hooks + ")") << "\n";
    // A fresh instance holds the defaults content starts from.
    const std::unique_ptr<Component> fresh = info.create ? info.create() : nullptr;
    if (!info.fields.empty()) {
        out << "  fields:\n";
        // The first pass only measures, since each column's width depends on its longest entry.
        // The 2 added is the gap: a longest name of 6 gives a width of 8, so a name of 4 is
        // followed by 4 spaces. The kind texts are kept for the second pass.
        std::size_t nameW = 0, kindW = 0;
        std::vector<std::string> kinds;
        for (const FieldInfo& f : info.fields) {
            kinds.push_back(kindText(f.kind, f.element, f.refClass));
            nameW = std::max(nameW, f.name.size() + 2);
            kindW = std::max(kindW, kinds.back().size() + 2);
        }
        for (std::size_t i = 0; i < info.fields.size(); ++i) {
            const FieldInfo& f = info.fields[i];
            // Without an instance to read from, the default is shown as "?".
            std::string def = fresh ? f.get(*fresh).toString() : "?";
            // Quotes keep an empty string default visible in the listing.
            if (f.kind == FieldKind::String) def = "\"" + def + "\"";
            out << "    " << padded(f.name, nameW) << padded(kinds[i], kindW) << "default " << def;
            // A field needed for several reasons gets a line for each after the first.
            for (std::size_t k = 0; k < f.needs.size(); ++k) {
                const FieldNeed& need = f.needs[k];
                out << (k ? "\n      " : "  ") << "required: " << need.what;
                if (!need.carries.empty()) out << "; carries a " << need.carries;
                if (!need.scenes.text.empty()) out << "; " << need.scenes.text;
            }
            out << "\n";
        }
    }
    if (!info.companions.empty()) out << "  companions:\n";
    for (const CompanionNeed& need : info.companions)
        out << "    beside every " << need.host << ": " << need.companion << " (" << need.why << ")"
            << (need.scenes.text.empty() ? "" : " " + need.scenes.text) << "\n";
    // Called once for instance operations and once for class-level ones; the title waits for the
    // first match, so a group without operations prints nothing.
    const auto ops = [&](bool isStatic, const char* title) {
        bool any = false;
        for (const OperationInfo& o : info.operations) {
            if (o.isStatic != isStatic) continue;
            if (!any) out << "  " << title << ":\n";
            any = true;
            out << "    " << o.name << paramsText(o.params) << "\n";
        }
    };
    ops(false, "operations");
    ops(true, "class-level operations");
    if (!info.sequences.empty()) {
        out << "  sequences:\n";
        for (const SequenceInfo& s : info.sequences) out << "    " << s.name << "\n";
    }
    std::vector<const FlagInfo*> flags;
    std::size_t nameW = 0, kindW = 0;
    for (const FlagInfo* f : FlagRegistry::instance().all()) {
        // Flags belong to a class by name prefix. The dot is part of the test, so a class "Bot"
        // does not pick up "BotTank.speed". The widths below count only the flags kept here.
        if (f->name.rfind(info.name + ".", 0) != 0) continue;
        flags.push_back(f);
        nameW = std::max(nameW, f->name.size() + 2);
        kindW = std::max(kindW, std::string(kindName(f->kind)).size() + 2);
    }
    if (!flags.empty()) out << "  flags (one value for the whole program):\n";
    for (const FlagInfo* f : flags)
        out << "    " << padded(f->name, nameW) << padded(kindName(f->kind), kindW) << "at start "
            << f->loadValue.toString() << "\n";
    return out.str();
}

// Returns the exit status: 0 after printing, 2 for an unknown name, in which case nothing goes to
// `out`.
int ClassList::run(const std::string& name, std::ostream& out, std::ostream& err) {
    // Must be made before describe() creates any instance, and it outlives them all because it
    // lasts until the return.
    World world;  // some classes reach services while they are made
    const ClassRegistry& registry = ClassRegistry::instance();
    if (!name.empty()) {
        const ClassInfo* info = registry.find(name);
        if (!info) {
            const std::string guess = registry.suggest(name);
            err << "herocity classes: no component class named \"" << name << "\""
                << (guess.empty() ? std::string(" (herocity classes lists them all)")
                                  : " (did you mean \"" + guess + "\"?)")
                << "\n";
            return 2;
        }
        out << describe(*info);
        return 0;
    }
    const auto all = registry.all();
    // Each description already ends in a newline, so the extra one leaves a blank line between
    // classes and none before the first.
    for (std::size_t i = 0; i < all.size(); ++i) out << (i ? "\n" : "") << describe(*all[i]);
    return 0;
}

}  // namespace hc
