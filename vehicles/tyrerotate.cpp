/*
 * Registers the wheel spinner classes by name so that content can use them; the turning itself is
 * in the header's template.
 */
#include "vehicles/tyrerotate.h"

#include "platform/core/ClassRegistry.h"

namespace hc {
namespace {

// Empty because a spinner has no settings: its turn is fixed at compile time by Kind, so changing
// it means editing wheelTurn.
template <WheelSpin Kind>
void describe(ClassBuilder<WheelSpinner<Kind>>&) {}

const Registration<tyrerotate> registration("tyrerotate", describe<WheelSpin::tyrerotate>);
const Registration<tyrerotate1> registration1("tyrerotate1", describe<WheelSpin::tyrerotate1>);
const Registration<tyrerotate2> registration2("tyrerotate2", describe<WheelSpin::tyrerotate2>);
const Registration<tyrerotate3> registration3("tyrerotate3", describe<WheelSpin::tyrerotate3>);
const Registration<tyrerotate4> registration4("tyrerotate4", describe<WheelSpin::tyrerotate4>);
const Registration<tirerotate> registration5("tirerotate", describe<WheelSpin::tirerotate>);
const Registration<tireroatehummer> registration6("tireroatehummer", describe<WheelSpin::tireroatehummer>);

}  // namespace
}  // namespace hc
