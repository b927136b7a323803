/*
 * Registers the shared test components under the type names that scene files use, along with their
 * fields and named operations, and defines the journal and the Wait routine, which adds its note
 * only after its delay.
 */
#include "tests/platform/core/test_components.h"

#include "platform/core/register.h"

namespace fw::test {

std::vector<std::string>& journal() {
    // Created on first use, so it does not depend on the order in which other statics are set up.
    static std::vector<std::string> j;
    return j;
}

Routine Probe::Wait(double seconds) {
    co_await wait::seconds(seconds);
    note("waited");
}

FW_REGISTER(Probe, "Probe") {
    r.field("label", &Probe::label);
    r.field("counter", &Probe::counter);
    r.field("other", &Probe::other);
    r.field("peer", &Probe::peer);
    r.field("list", &Probe::list);
    r.op("Bump", &Probe::Bump);
    r.op("Add", &Probe::Add);
    r.op("Say", &Probe::Say);
    r.routine("Wait", &Probe::Wait);
}

FW_REGISTER(Stepper, "Stepper") {
    r.base<Probe>();
}

FW_REGISTER(Quiet, "Quiet") {
    r.field("value", &Quiet::value);
    r.op("Bump", &Quiet::Bump);
}

}  // namespace fw::test
