#include "vehicles/chunks.h"

#include "platform/core/ClassRegistry.h"

namespace hc {
namespace {

// The same members for every class of the family.
template <int N>
void describe(ClassBuilder<ChunksFamily<N>>& c) {
    c.flag("chunkschk", &ChunksFamily<N>::chunkschk);
}

const Registration<chunks> registration("chunks", describe<0>);
const Registration<chunks1> registration1("chunks1", describe<1>);
const Registration<chunks2> registration2("chunks2", describe<2>);
const Registration<chunks3> registration3("chunks3", describe<3>);
const Registration<chunks4> registration4("chunks4", describe<4>);
const Registration<chunks5> registration5("chunks5", describe<5>);
const Registration<chunks6> registration6("chunks6", describe<6>);
const Registration<chunks7> registration7("chunks7", describe<7>);
const Registration<chunks8> registration8("chunks8", describe<8>);
const Registration<chunks35> registration35("chunks35", describe<35>);
const Registration<chunks36> registration36("chunks36", describe<36>);
const Registration<chunks37> registration37("chunks37", describe<37>);
const Registration<chunks38> registration38("chunks38", describe<38>);
const Registration<chunks39> registration39("chunks39", describe<39>);
const Registration<chunks40> registration40("chunks40", describe<40>);

}  // namespace
}  // namespace hc
