/*
 * Shows banners, counters, machine indicators, the vehicle choice and the damage flash by writing
 * to the referenced texts, images and animators. Banner and counter calls start routines that wait
 * for a slide, and each slot's used flag carries its state between calls. The damage flash runs on
 * the damaged flag, which EnableDamageSprite sets and the per-frame update consumes. Missing
 * texts, images and animators are skipped, so a partly wired HUD still runs.
 */
#include "presentation/hud/vhud_controller.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/game_object.h"
#include "platform/core/register.h"
#include "platform/core/world.h"

namespace {

constexpr const char* kAnimate = "Animate";
constexpr const char* kDone = "DONE";

// Returns a pointer into the list, or null for a bad index. Resizing the list can invalidate it,
// so the routines look the slot up again after a wait.
Message* slot(std::vector<Message>& list, std::int32_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return nullptr;
    return &list[static_cast<std::size_t>(index)];
}

void animate(Message& m, bool on) {
    if (fw::Animator* a = m.anim.get()) a->SetBool(kAnimate, on);
}

void write(Message& m, const std::string& text) {
    if (fw::Text* t = m.msg.get()) t->text = text;
}

// Pads but never cuts: 3 gives "03", 12 gives "12" and 120 gives "120".
std::string twoDigits(std::int32_t n) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", static_cast<int>(n));
    return buf;
}

}  // namespace

FW_REGISTER(vHUDController, "vHUDController") {
    r.field("banners", &vHUDController::banners);
    r.field("counter", &vHUDController::counter);
    r.field("machineReady", &vHUDController::machineReady);
    r.field("machineMounted", &vHUDController::machineMounted);
    r.field("changeVehicle", &vHUDController::changeVehicle);
    r.field("vehicleSelection", &vHUDController::vehicleSelection);
    r.field("vehicleSprites", &vHUDController::vehicleSprites);
    r.field("damageImage", &vHUDController::damageImage);
    r.field("flashSpeed", &vHUDController::flashSpeed);
    r.field("flashColour", &vHUDController::flashColour);
    r.field("damaged", &vHUDController::damaged);
    r.field("cinematicsBorder", &vHUDController::cinematicsBorder);
    r.field("hudCanvasGroup", &vHUDController::hudCanvasGroup);
    r.op("SetMessage", &vHUDController::SetMessage);
    r.op("ClearMessage", &vHUDController::ClearMessage);
    r.op("ShowCount", &vHUDController::ShowCount);
    r.op("ClearAll_Count", &vHUDController::ClearAll_Count);
    r.op("MachineReady", &vHUDController::MachineReady);
    r.op("MachineMounted", &vHUDController::MachineMounted);
    r.op("VehicleSelection_Pressed", &vHUDController::VehicleSelection_Pressed);
    r.op("EnableDamageSprite", &vHUDController::EnableDamageSprite);
    r.op("ShowDamageSprite", &vHUDController::ShowDamageSprite);
    r.op("StartCinematics", &vHUDController::StartCinematics);
    r.op("EndCinematics", &vHUDController::EndCinematics);
    r.op("Disable_Hud", &vHUDController::Disable_Hud);
    r.op("Enable_Hud", &vHUDController::Enable_Hud);
    r.routine("ShowMessage", &vHUDController::ShowMessage);
    r.routine("Count", &vHUDController::Count);
    r.classState("instance_", &vHUDController::instance_);
}

fw::Ref<vHUDController> vHUDController::instance() {
    if (instance_) return instance_;
    fw::World* w = fw::World::currentOrNull();
    if (!w) return {};
    vHUDController* found = w->findObjectOfType<vHUDController>();
    // Tried only when the plain search finds none. If this fails too, the cache stays empty and
    // the next call searches again.
    if (!found) found = w->findObjectOfType<vHUDController>(true);
    instance_ = found;
    return instance_;
}

void vHUDController::onStart() {
    VehicleSelection_Pressed(0);
}

void vHUDController::onUpdate() {
    ShowDamageSprite();
}

void vHUDController::SetMessage(std::string msg, std::int32_t index) {
    Message* banner = slot(banners, index);
    if (!banner) return;
    // The delay in ShowMessage leaves this withdrawal one second to play before the slot slides in
    // again.
    if (banner->used) {
        ClearAll_Count();
        ClearMessage(index);
    }
    startRoutine(ShowMessage(std::move(msg), index), "ShowMessage");
}

// Both parameters are by value, so the coroutine owns the text during the wait.
fw::Routine vHUDController::ShowMessage(std::string msg, std::int32_t index) {
    co_await fw::wait::seconds(kSlideDelay);
    Message* banner = slot(banners, index);
    if (!banner) co_return;
    write(*banner, msg);
    animate(*banner, true);
    banner->used = true;
}

void vHUDController::ClearMessage(std::int32_t index) {
    // A negative index clears banner 0 here, whereas SetMessage ignores it.
    Message* banner = slot(banners, std::max(index, 0));
    if (!banner) return;
    write(*banner, kDone);
    animate(*banner, false);
    banner->used = false;
}

void vHUDController::ShowCount(std::int32_t /*id*/, std::int32_t count, std::int32_t totalCount,
                               std::int32_t index, bool show) {
    Message* c = slot(counter, index);
    if (!c) return;
    if (!show) {
        if (c->used) {
            c->used = false;
            animate(*c, false);
        }
        return;
    }
    startRoutine(Count(count, totalCount, index), "Count");
}

fw::Routine vHUDController::Count(std::int32_t count, std::int32_t totalCount, std::int32_t index) {
    Message* c = slot(counter, index);
    if (!c) co_return;
    // Only a free slot slides in and waits; for a slot in use the new numbers are written at once.
    if (!c->used) {
        if (fw::Animator* a = c->anim.get()) a->gameObject().setActive(true);
        animate(*c, true);
        // Marked before the wait, so a second count arriving meanwhile writes its text directly
        // instead of starting another slide.
        c->used = true;
        co_await fw::wait::seconds(kSlideDelay);
        // The harness may have re-authored the list meanwhile: look the slot up again.
        c = slot(counter, index);
        if (!c) co_return;
    }
    write(*c, twoDigits(count) + "/" + twoDigits(totalCount));
    // With 10 of 10 the text reads "10/10" and the slot is freed before the wait. If another count
    // takes it during that second, used is true again and the slide out is skipped. A slot
    // withdrawn during the first wait does not enter here.
    if (count >= totalCount && c->used) {
        c->used = false;
        co_await fw::wait::seconds(kSlideDelay);
        c = slot(counter, index);
        if (c && !c->used) animate(*c, false);
    }
}

void vHUDController::ClearAll_Count() {
    for (Message& c : counter) {
        if (!c.used) continue;
        animate(c, false);
        c.used = false;
    }
}

void vHUDController::MachineReady(bool isReady) {
    setActive(machineReady, isReady);
}

void vHUDController::MachineMounted(bool isMounted) {
    setActive(machineMounted, isMounted);
}

void vHUDController::VehicleSelection_Pressed(std::int32_t j) {
    // Highlights change before the sprite check, so a j of -1 hides them all and leaves the button
    // image as it was.
    for (std::size_t i = 0; i < vehicleSelection.size(); ++i)
        setActive(vehicleSelection[i], static_cast<std::int32_t>(i) == j);
    if (j < 0 || static_cast<std::size_t>(j) >= vehicleSprites.size()) return;
    fw::GameObject* button = changeVehicle.get();
    fw::Image* image = button ? button->getComponent<fw::Image>() : nullptr;
    if (image) image->setSprite(nullptr, vehicleSprites[static_cast<std::size_t>(j)]);
}

void vHUDController::EnableDamageSprite() {
    if (fw::Image* image = damageImage.get()) image->setEnabled(true);
    damaged = true;
}

void vHUDController::ShowDamageSprite() {
    fw::Image* image = damageImage.get();
    // The flash frame shows flashColour unfaded; fading starts on the next call. The flag is
    // consumed even without an image.
    if (damaged) {
        damaged = false;
        if (image) image->color = flashColour;
        return;
    }
    if (!image) return;
    // The share of the colour removed this frame: flashSpeed 5 and a 0.02 s frame give 0.1, so
    // alpha 0.1 drops to 0.09. At that speed, frames of 0.2 s or longer are clamped to 1 and clear
    // it at once.
    const float t =
        std::clamp(flashSpeed * static_cast<float>(world().time().deltaTime), 0.0f, 1.0f);
    fw::Color& c = image->color;
    c = fw::Color{fw::lerpf(c.r, 0, t), fw::lerpf(c.g, 0, t), fw::lerpf(c.b, 0, t),
                  fw::lerpf(c.a, 0, t)};
}

void vHUDController::StartCinematics() {
    if (fw::Animator* a = cinematicsBorder.get()) a->SetBool(kAnimate, true);
}

void vHUDController::EndCinematics() {
    if (fw::Animator* a = cinematicsBorder.get()) a->SetBool(kAnimate, false);
}

void vHUDController::Disable_Hud() {
    if (fw::CanvasGroup* g = hudCanvasGroup.get()) g->alpha = 0;
}

void vHUDController::Enable_Hud() {
    if (fw::CanvasGroup* g = hudCanvasGroup.get()) g->alpha = 1;
}
