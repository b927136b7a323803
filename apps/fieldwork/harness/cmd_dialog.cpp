// dialog: the player's answer to the native dialog on screen, and the answer nobody gives.

#include <optional>
#include <string>

#include "apps/fieldwork/harness/commands.h"
#include "apps/fieldwork/harness/errors.h"
#include "apps/fieldwork/harness/handlers.h"
#include "apps/fieldwork/harness/session.h"
#include "apps/fieldwork/harness/values.h"
#include "platform/dialog/dialog_plugin.h"

namespace fw::harness {

void cmdDialog(Session& session, const Args& args) {
    // Covers both forms; each narrows it again below, since only the default form takes more than
    // one argument.
    args.count(1, 3);
    dialog::DialogPlugin& plugin = dialog::plugin(session.world());
    if (args.is(0, "default")) {
        args.count(2, 3);
        // Left empty for "none", which is how the plugin is told that there is no default answer.
        std::optional<dialog::Answer> answer;
        if (!args.is(1, "none")) {
            answer = dialog::answerFromName(args.text(1));
            if (!answer || args[1].quoted) args.usageError("unknown answer '" + args.text(1) + "'");
        }
        // Starts from the delay now in force, so a command without a duration changes the answer
        // and keeps the timing.
        double after = plugin.defaultAfterSeconds();
        if (args.size() > 2) {
            std::string why;
            auto d = parseDuration(args.text(2), why);
            if (!d) args.usageError(why);
            if (d->inFrames) args.usageError("'" + args.text(2) + "': give seconds, not frames");
            after = d->seconds;
        }
        plugin.setDefault(answer, after);
        return;
    }
    args.count(1, 1);
    auto answer = dialog::answerFromName(args.text(0));
    if (!answer || args[0].quoted) args.usageError("unknown answer '" + args.text(0) + "'");
    // The plugin reports whether there was a dialog to answer. Without one the script fails as an
    // unmet expectation, not as a usage error.
    if (!plugin.answer(*answer))
        throw ExpectFailure{"a native dialog on screen to answer " + args.text(0),
                            "no dialog on screen"};
}

}  // namespace fw::harness
