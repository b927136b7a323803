#pragma once
// The in-play HUD of the gameplay scene: two objective banners, counter slots (03/10), the
// machine indicators, the vehicle switcher, the red damage flash, the cinematic border and the
// whole HUD's opacity. The level scripts and the machinery drive it through instance().
//
// A banner or counter index outside its list is ignored. The switcher starts on choice 0 and
// the damage flash is faded every frame (ShowDamageSprite), so scene events only enable it.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/math.h"
#include "platform/core/anim/animator.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/routine.h"
#include "platform/core/ui/canvas_group.h"
#include "platform/core/ui/image.h"
#include "presentation/hud/message.h"

class vHUDController : public fw::Component {
  public:
    static constexpr double kSlideDelay = 1;  // Seconds between a slot's slide and its text.

    std::vector<Message> banners;  // The level scripts use 0 and 1.
    std::vector<Message> counter;
    fw::ObjectRef machineReady;    // Shown while the implement is lowered.
    fw::ObjectRef machineMounted;  // Shown while an implement is mounted.
    fw::ObjectRef changeVehicle;   // Its Image shows the selected vehicle.
    std::vector<fw::ObjectRef> vehicleSelection;
    std::vector<std::string> vehicleSprites;  // Sprite names, one per vehicle choice.
    fw::Ref<fw::Image> damageImage;
    float flashSpeed = 5;
    fw::Color flashColour{1, 0, 0, 0.1f};
    bool damaged = false;  // Own: a flash is pending.
    fw::Ref<fw::Animator> cinematicsBorder;
    fw::Ref<fw::CanvasGroup> hudCanvasGroup;

    // The cached controller; re-found in the loaded scenes once it reads empty. Empty when none.
    static fw::Ref<vHUDController> instance();

    void onStart() override;   // VehicleSelection_Pressed(0).
    void onUpdate() override;  // ShowDamageSprite().

    // A used banner first withdraws every counter and reads "DONE"; `msg` slides in 1 s later.
    void SetMessage(std::string msg, std::int32_t index);
    // Banner max(index, 0): "DONE", slides out, free.
    void ClearMessage(std::int32_t index);
    // show: slides counter `index` in (when free), writes "count/total" with two digits at least
    // and, once count >= total, slides it out 1 s later; !show: withdraws it when used.
    void ShowCount(std::int32_t id, std::int32_t count, std::int32_t totalCount, std::int32_t index,
                   bool show);
    void ClearAll_Count();                // Every used counter slides out and is free.
    void MachineReady(bool isReady);      // machineReady shown exactly when isReady.
    void MachineMounted(bool isMounted);  // machineMounted shown exactly when isMounted.
    // Only highlight j is shown; changeVehicle's image takes vehicleSprites[j].
    void VehicleSelection_Pressed(std::int32_t j);
    void EnableDamageSprite();  // damageImage enabled, a flash pending.
    // Pending flash: colour = flashColour; else the colour fades towards clear.
    void ShowDamageSprite();
    void StartCinematics();  // cinematicsBorder "Animate" true.
    void EndCinematics();    // cinematicsBorder "Animate" false.
    void Disable_Hud();      // hudCanvasGroup alpha 0.
    void Enable_Hud();       // hudCanvasGroup alpha 1.

    fw::Routine ShowMessage(std::string msg, std::int32_t index);
    fw::Routine Count(std::int32_t count, std::int32_t totalCount, std::int32_t index);

    static inline fw::Ref<vHUDController> instance_;  // The cache; read through instance().
};
