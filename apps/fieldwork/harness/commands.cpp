/*
 * Maps the first word of a script line to its usage text and handler, and gives the handlers their
 * argument checks. Once findCommand has picked a row, an Args pairs that row with the parsed line,
 * so a check that fails can throw a ScriptError quoting the row's own usage. Args holds both by
 * reference, so they must outlive it.
 */
#include "apps/fieldwork/harness/commands.h"

#include "apps/fieldwork/harness/errors.h"
#include "apps/fieldwork/harness/handlers.h"

namespace fw::harness {

namespace {

// Names must be unique, as the lookup takes the first match. The usage text is also what script
// errors print, so it has to change with the forms a handler accepts.
constexpr Command kCommands[] = {
    {"device",
     "device platform android|desktop | device network none|carrier|lan | "
     "device installed PACKAGE... | device screen WIDTH HEIGHT",
     &cmdDevice},
    {"pref", "pref set KEY int|float|string VALUE | pref delete KEY", &cmdPref},
    {"load", "load SCENE (name or build index)", &cmdLoad},
    {"spawn", "spawn TEMPLATE", &cmdSpawn},
    {"run", "run DURATION | run until log \"TEXT\" within DURATION", &cmdRun},
    {"timescale", "timescale VALUE", &cmdTimescale},
    {"call", "call [PATH:]TYPE.OPERATION [ARG...]", &cmdCall},
    {"set", "set [PATH:]TYPE.FIELD VALUE", &cmdSet},
    {"click", "click PATH", &cmdClick},
    {"tap", "tap \"LABEL\" | tap X Y (screen pixels from the top-left)", &cmdTap},
    {"press", "press BUTTON [DURATION]", &cmdPress},
    {"key", "key KEY [DURATION]", &cmdKey},
    {"axis", "axis NAME VALUE [DURATION]", &cmdAxis},
    {"expect",
     "expect log|nolog \"TEXT\" | expect value [PATH:]TYPE.FIELD VALUE | "
     "expect value [PATH:]TYPE.FIELD between LOW HIGH | expect pref KEY VALUE | "
     "expect event NAME | expect scene NAME|INDEX | expect active PATH true|false | "
     "expect timescale VALUE | expect position PATH [X, Y, Z]|@PATH [within D] | "
     "expect opened \"URL\"|none | expect dialog \"TITLE\" [\"TEXT\"]|none | "
     "expect trace PLACEMENT [shown KEY|fallback WHAT] | expect loaded NAME|INDEX true|false | "
     "expect layout ok",
     &cmdExpect},
    {"dump", "dump FILE", &cmdDump},
    {"ads",
     "ads admob|fb|unityad UNIT|* fill | ... nofill [\"TEXT\"] | ... latency DURATION | "
     "... answer close|click|complete|skip [DURATION]",
     &cmdAds},
    {"dialog", "dialog ok|cancel|back | dialog default ok|cancel|back|none [DURATION]", &cmdDialog},
    {"autoplay", "autoplay [within DURATION]", &cmdAutoplay},
};

}  // namespace

std::span<const Command> commands() {
    return kCommands;
}

const Command* findCommand(std::string_view name) {
    for (const Command& c : kCommands)
        if (c.name == name) return &c;
    return nullptr;
}

// Index 0 is the first word after the command name, hence the + 1 into words. usageError does not
// return, so a bad index never reaches the vector.
const Token& Args::operator[](std::size_t i) const {
    if (i >= size()) usageError("missing argument");
    return line_.words[i + 1];
}

// A missing word gives false, not an error, so handlers can probe for a form before calling count.
bool Args::is(std::size_t i, std::string_view keyword) const {
    return i < size() && !line_.words[i + 1].quoted && line_.words[i + 1].text == keyword;
}

// Both bounds are inclusive and leave out the command name: count(1, 2) accepts "press A" and
// "press A 1".
void Args::count(std::size_t min, std::size_t max) const {
    if (size() < min) usageError("missing argument");
    if (size() > max) usageError("too many arguments");
}

// With a reason the message reads "missing argument; usage: press BUTTON [DURATION]"; without one
// it starts at "usage:".
void Args::usageError(const std::string& why) const {
    std::string m = why.empty() ? std::string() : why + "; ";
    throw ScriptError{m + "usage: " + std::string(command_.usage)};
}

}  // namespace fw::harness
