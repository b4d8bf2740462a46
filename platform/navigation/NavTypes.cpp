/*
 * Checks movement parameters in a fixed order and returns a message for the first one that fails,
 * giving its value and the accepted range; an empty string means all five passed.
 */
#include "platform/navigation/NavTypes.h"

#include <cmath>

namespace hc {

namespace {

bool finite(float v) { return std::isfinite(v); }

}  // namespace

std::string AgentParams::validate() const {
    // The finite test is needed because NaN < 0 is false, so the range test alone would accept
    // NaN.
    if (!finite(maxSpeed) || maxSpeed < 0.0f)
        return "AgentParams.maxSpeed " + std::to_string(maxSpeed) + " m/s is invalid; use a speed >= 0";
    if (!finite(maxAcceleration) || maxAcceleration < 0.0f)
        return "AgentParams.maxAcceleration " + std::to_string(maxAcceleration) +
               " m/s² is invalid; use an acceleration >= 0";
    if (!finite(radius) || radius <= 0.0f)
        return "AgentParams.radius " + std::to_string(radius) + " m is invalid; use a radius > 0";
    if (!finite(height) || height <= 0.0f)
        return "AgentParams.height " + std::to_string(height) + " m is invalid; use a height > 0";
    if (!finite(stoppingDistance) || stoppingDistance < 0.0f)
        return "AgentParams.stoppingDistance " + std::to_string(stoppingDistance) +
               " m is invalid; use a distance >= 0";
    return {};
}

}  // namespace hc
