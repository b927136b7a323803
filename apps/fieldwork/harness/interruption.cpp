/*
 * Keeps one process-wide check, which each poll runs once and turns into a thrown Interrupted when
 * its status is not 0.
 */
#include "apps/fieldwork/harness/interruption.h"

namespace fw::harness {

namespace {

std::function<Interruption()>& installed() {
    static std::function<Interruption()> check;
    return check;
}

}  // namespace

void setInterruption(std::function<Interruption()> check) {
    installed() = std::move(check);
}

void pollInterruption() {
    // Calling an empty std::function would throw std::bad_function_call.
    if (!installed()) return;
    Interruption i = installed()();
    if (i.status != 0) throw Interrupted{i.status, i.why};
}

}  // namespace fw::harness
