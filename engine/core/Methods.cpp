/*
 * Keeps a process-wide table from method name to registrations and calls the first one whose type
 * test accepts the target. That test must pass before the invoker runs, because the invoker casts
 * the target without checking.
 */
#include "engine/core/Methods.h"

#include "engine/core/Behaviour.h"

#include <map>
#include <vector>

namespace engine {
namespace {

struct Entry {
    Methods::FitsFn fits;
    Methods::Invoker invoke;
};

std::map<std::string, std::vector<Entry>, std::less<>>& Table() {
    static std::map<std::string, std::vector<Entry>, std::less<>> table;
    return table;
}

const Entry* Find(const Behaviour& target, std::string_view name) {
    auto it = Table().find(name);
    if (it == Table().end()) return nullptr;
    // Registration order decides: a base class method added before a derived one of the same name
    // wins, even for derived targets.
    for (const Entry& e : it->second)
        if (e.fits(target)) return &e;
    return nullptr;
}

}  // namespace

void Methods::Add(std::string name, FitsFn fits, Invoker invoker) {
    Table()[std::move(name)].push_back(Entry{fits, std::move(invoker)});
}

bool Methods::Call(Behaviour& target, std::string_view name, const MethodArg& arg) {
    const Entry* e = Find(target, name);
    if (!e) return false;
    e->invoke(target, arg);
    return true;
}

bool Methods::Has(const Behaviour& target, std::string_view name) {
    return Find(target, name) != nullptr;
}

}  // namespace engine
