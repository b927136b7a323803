// pref set|delete: the stored preferences, as a previous run of the game left them.

#include <charconv>
#include <climits>

#include "apps/fieldwork/harness/commands.h"
#include "apps/fieldwork/harness/errors.h"
#include "apps/fieldwork/harness/handlers.h"
#include "apps/fieldwork/harness/session.h"
#include "platform/core/world.h"
#include "platform/prefs/preferences.h"

namespace fw::harness {

// Changes one stored preference directly and advances no frame, so the next command already finds
// it. The form is chosen before the words are counted: a first word that is missing or is neither
// delete nor set gets the bare usage line.
void cmdPref(Session& session, const Args& args) {
    Preferences& prefs = session.world().prefs();
    if (args.is(0, "delete")) {
        args.count(2, 2);
        prefs.deleteKey(args.text(1));
        return;
    }
    if (!args.is(0, "set")) args.usageError();
    args.count(4, 4);
    const std::string& key = args.text(1);
    const Token& value = args[3];
    if (args.is(2, "string")) {
        prefs.setString(key, value.text);
        return;
    }
    // Quotes make a value text: "5" in quotes is refused for int and float but stored as it stands
    // for string.
    auto n = value.quoted ? std::nullopt : parseNumber(value.text);
    if (args.is(2, "int")) {
        // The range is tested before the cast narrows to int: -2147483648 passes and 2147483648 is
        // a script error.
        if (!n || !n->is<std::int64_t>() || n->number() < INT_MIN || n->number() > INT_MAX)
            args.usageError("'" + value.text + "' is not a 32-bit integer");
        prefs.setInt(key, static_cast<int>(*n->as<std::int64_t>()));
    } else if (args.is(2, "float")) {
        if (!n) args.usageError("'" + value.text + "' is not a number");
        prefs.setFloat(key, static_cast<float>(n->number()));
    } else {
        args.usageError("unknown preference type '" + args.text(2) + "'");
    }
}

}  // namespace fw::harness
