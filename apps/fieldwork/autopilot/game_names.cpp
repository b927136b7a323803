/*
 * Ties the autopilot's enumerators to the strings under which the game registers its classes,
 * fields, class-wide fields and operations, and checks those strings against the Registry. The
 * tables are indexed directly by enumerator value, which compile-time checks on their order and
 * length make possible. gameNames() flattens the tables into one list of expectations,
 * missingNames() looks each one up and describes what is absent, and missingGameNames() does this
 * for the whole list once and keeps the answer.
 */
#include "apps/fieldwork/autopilot/game_names.h"

#include <algorithm>
#include <cstddef>

#include "platform/core/registry.h"

namespace fw::autopilot {

namespace {

// A non-empty base is a promise about inheritance that missingNames() verifies, since fields owned
// by the base are read through objects of the derived class.
struct ClassEntry {
    GameClass id;
    std::string_view name;
    std::string_view base;  // Empty: any.
};

// The owner is the class whose type is asked for the field. A name alone is not unique: "done"
// appears under two owners and "_machineType" under three.
struct FieldEntry {
    GameField id;
    GameClass owner;
    std::string_view name;
};

// Kept apart from FieldEntry because these names are looked up with staticField() on the type, not
// with field().
struct StaticEntry {
    GameStatic id;
    GameClass owner;
    std::string_view name;
};

// The name is also what the autopilot compares with the operation of a button's binding, so it has
// to equal that string exactly.
struct OpEntry {
    GameOp id;
    GameClass owner;
    std::string_view name;
};

using C = GameClass;
using F = GameField;
using S = GameStatic;

// In the order of the enumerations (checked below), so an enumerator indexes its entry.
constexpr ClassEntry kClasses[] = {
    {C::LevelManager, "Level_Manager", ""},
    {C::LevelChanger, "Level_Changer", ""},
    {C::LevelScript, "Level_Script", ""},
    {C::FieldScript, "Field_Script", "Level_Script"},
    {C::DefaultScript, "Default_Script", "Field_Script"},
    {C::L1Script, "L1_Script", "Field_Script"},
    {C::L2Script, "L2_Script", "Level_Script"},
    {C::L7Script, "L7_Script", "Field_Script"},
    {C::L10Script, "L10_Script", "Level_Script"},
    {C::TutorialScript, "Tutorial_Script", "Field_Script"},
    {C::TractorTutorialScript, "Tractor_Tutorial_Script", "Field_Script"},
    {C::FarmingMachinery, "FarmingMachinery", ""},
    {C::FarmingMachineryPart, "FarmingMachineryPart", ""},
    {C::FarmingTrigger, "FarmingTrigger", ""},
    {C::FieldManager, "Field_Manager", ""},
    {C::CropEntity, "Crop_Entity", ""},
    {C::DetectTrigger, "DetectTrigger", ""},
    {C::DetectTriggerTag, "DetectTriggerTag", ""},
    {C::HudController, "vHUDController", ""},
};

// The strings are lookup keys and must match the registered names letter for letter,
// "enterTransfrom" included; tidying a spelling here would break the lookup.
constexpr FieldEntry kFields[] = {
    {F::PlayerVehicles, C::LevelManager, "playerVehicles"},
    {F::PlayerTools, C::LevelManager, "playerTools"},
    {F::Panels, C::LevelChanger, "panels"},
    {F::LevelTime, C::LevelChanger, "levelTime"},
    {F::NextButton, C::LevelChanger, "Next"},
    {F::LevelComplete, C::LevelScript, "levelComplete"},
    {F::Objectives, C::LevelScript, "Objectives"},
    {F::Activities, C::LevelScript, "Activities"},
    {F::CheckWheat, C::FieldScript, "checkWheat"},
    {F::WheatField, C::FieldScript, "_wheatField"},
    {F::CheckCorn, C::FieldScript, "checkCorn"},
    {F::CornField, C::FieldScript, "_cornField"},
    {F::L1Machine, C::L1Script, "_machineType"},
    {F::TutorialMachine, C::TractorTutorialScript, "_machineType"},
    {F::MachineType, C::FarmingMachinery, "_machineType"},
    {F::IsMounted, C::FarmingMachinery, "isMounted"},
    {F::IsReady, C::FarmingMachinery, "isReady"},
    {F::InTrigger, C::FarmingMachineryPart, "inTrigger"},
    {F::EnterTransform, C::FarmingMachineryPart, "enterTransfrom"},
    {F::CurrentProgress, C::FieldManager, "CurrentProgress"},
    {F::CropStatus, C::FieldManager, "cropStatus"},
    {F::FarmType, C::FieldManager, "farmType"},
    {F::TriggerDone, C::DetectTrigger, "done"},
    {F::TagDone, C::DetectTriggerTag, "done"},
    {F::TagMachine, C::DetectTriggerTag, "machineType"},
    {F::ChangeVehicle, C::HudController, "changeVehicle"},
};

constexpr StaticEntry kStatics[] = {
    {S::Levels, C::LevelManager, "levels"},
    {S::Money, C::LevelManager, "money"},
    {S::Time, C::LevelManager, "time"},
};

constexpr OpEntry kOps[] = {
    {GameOp::ConfirmObjective, C::LevelChanger, "OK_run"},
    {GameOp::ActivateMachine, C::LevelManager, "ActivateMachine"},
    {GameOp::CycleVehicles, C::LevelManager, "CycleVehicles"},
};

// True when entry i carries the enumerator of value i. Swapping the first two entries puts value 1
// at index 0 and fails the build. The enumerators therefore have to count up from zero without
// gaps.
template <class Entry, std::size_t N>
constexpr bool inEnumerationOrder(const Entry (&entries)[N]) {
    for (std::size_t i = 0; i < N; ++i)
        if (static_cast<std::size_t>(entries[i].id) != i) return false;
    return true;
}
// The order check alone would pass a table that stops early, so the length is compared with the
// last enumerator as well. An enumerator added after HudController needs both a table entry and a
// new last name here, or the check would not notice it.
static_assert(inEnumerationOrder(kClasses) &&
              std::size(kClasses) == 1 + std::size_t(C::HudController));
static_assert(inEnumerationOrder(kFields) &&
              std::size(kFields) == 1 + std::size_t(F::ChangeVehicle));
static_assert(inEnumerationOrder(kStatics) && std::size(kStatics) == 1 + std::size_t(S::Time));
static_assert(inEnumerationOrder(kOps) &&
              std::size(kOps) == 1 + std::size_t(GameOp::CycleVehicles));

// No range check: the index is valid for the listed enumerators because of the assertions above.
// The view points at a string literal, so it stays valid for the whole run.
std::string_view classOf(GameClass c) {
    return kClasses[static_cast<std::size_t>(c)].name;
}

}  // namespace

std::string_view nameOf(GameClass c) {
    return classOf(c);
}

std::string_view nameOf(GameOp o) {
    return kOps[static_cast<std::size_t>(o)].name;
}

std::string_view nameOf(GameField f) {
    return kFields[static_cast<std::size_t>(f)].name;
}

std::string_view nameOf(GameStatic s) {
    return kStatics[static_cast<std::size_t>(s)].name;
}

// A class-wide field is found through its class rather than an object, so a reader needs this name
// along with nameOf().
std::string_view ownerOf(GameStatic s) {
    return classOf(kStatics[static_cast<std::size_t>(s)].owner);
}

// Only class entries carry a base, and their member name is left empty. The views point into the
// constant tables, so the list can outlive this call's locals.
std::vector<ExpectedName> gameNames() {
    std::vector<ExpectedName> names;
    using K = ExpectedName::Kind;
    for (const ClassEntry& c : kClasses) names.push_back({K::Class, c.name, {}, c.base});
    for (const FieldEntry& f : kFields) names.push_back({K::Field, classOf(f.owner), f.name});
    for (const StaticEntry& s : kStatics) names.push_back({K::ClassWide, classOf(s.owner), s.name});
    for (const OpEntry& o : kOps) names.push_back({K::Operation, classOf(o.owner), o.name});
    return names;
}

// Returns one line with the problems joined by "; ", or an empty string when everything is found.
// It goes on after a failure, so one run shows the full list.
std::string missingNames(std::span<const ExpectedName> names) {
    std::string out;
    std::vector<std::string_view> missingClasses;
    auto add = [&](const std::string& line) { out += (out.empty() ? "" : "; ") + line; };
    for (const ExpectedName& n : names) {
        const TypeInfo* type = Registry::get().find(n.type);
        // An unregistered class is reported once and its members are skipped, as they could not be
        // found either. Without Level_Manager, one message stands for the class and its two
        // fields, three class-wide fields and two operations.
        if (!type) {
            if (std::find(missingClasses.begin(), missingClasses.end(), n.type) !=
                missingClasses.end())
                continue;
            missingClasses.push_back(n.type);
            add("the autopilot reads class " + std::string(n.type) +
                ", which this build does not register");
            continue;
        }
        std::string member = std::string(n.type) + "." + std::string(n.member);
        switch (n.kind) {
            case ExpectedName::Kind::Class: {
                const TypeInfo* base = n.base.empty() ? nullptr : Registry::get().find(n.base);
                // A base that is itself unregistered counts as not derived from, so it gives this
                // message for the derived class too.
                if (!n.base.empty() && (!base || !type->isA(*base)))
                    add("the autopilot reads " + std::string(n.type) + " as a " +
                        std::string(n.base) + ", which it does not derive from in this build");
                break;
            }
            case ExpectedName::Kind::Field:
                if (!type->field(n.member))
                    add("the autopilot reads " + member + ", which this build does not register");
                break;
            case ExpectedName::Kind::ClassWide:
                if (!type->staticField(n.member))
                    add("the autopilot reads the class-wide " + member +
                        ", which this build does not register");
                break;
            case ExpectedName::Kind::Operation:
                if (!type->op(n.member))
                    add("the autopilot taps buttons bound to " + member +
                        ", which this build does not register");
                break;
        }
    }
    return out;
}

const std::string& missingGameNames() {
    // Worked out on the first call and kept, so that call has to come after the game's types are
    // registered; later registrations do not change the answer.
    static const std::string missing = [] {
        auto names = gameNames();
        return missingNames(names);
    }();
    return missing;
}

}  // namespace fw::autopilot
