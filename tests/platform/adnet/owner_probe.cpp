/*
 * Registers the component that tests use as callback owner.
 */
#include "platform/core/register.h"
#include "tests/platform/adnet/adnet_fixture.h"

namespace fw::adnet {

FW_REGISTER(AdOwnerProbe, "AdOwnerProbe") {}

}  // namespace fw::adnet
