#pragma once
// Writes the preference changes that had to wait in memory (the store was
// locked by another process) once the lock is free: one non-blocking attempt
// at the end of every frame in which changes wait.
#include "platform/core/Service.h"

namespace hc {

class PrefWriter : public Service {
public:
    explicit PrefWriter(World&) {}
    void endFrame(World& world) override;
};

}  // namespace hc
