// dump FILE: the state at this point of the script as JSON (see state_dump.h).

#include "apps/fieldwork/harness/commands.h"
#include "apps/fieldwork/harness/errors.h"
#include "apps/fieldwork/harness/handlers.h"
#include "apps/fieldwork/harness/session.h"
#include "apps/fieldwork/harness/state_dump.h"

namespace fw::harness {

void cmdDump(Session& session, const Args& args) {
    args.count(1, 1);
    std::string error;
    if (!writeState(session.world(), args.text(0), error)) throw ScriptError{error};
}

}  // namespace fw::harness
