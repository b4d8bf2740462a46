/*
 * Holds the program's single list of service entries, re-sorted on each add; the stable sort keeps
 * equal orders in registration order.
 */
#include "platform/core/Service.h"

#include <algorithm>

namespace hc {

ServiceRegistry& ServiceRegistry::instance() {
    static ServiceRegistry registry;
    return registry;
}

void ServiceRegistry::add(ServiceEntry e) {
    entries_.push_back(std::move(e));
    std::stable_sort(entries_.begin(), entries_.end(),
                     [](const ServiceEntry& a, const ServiceEntry& b) { return a.order < b.order; });
}

}  // namespace hc
