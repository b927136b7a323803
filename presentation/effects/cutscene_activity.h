#pragma once
// Hint animations the level scripts drive: cross-fades every layer of the animator on the same
// object to its named state, and sets the bools ("ScaleInOut") that start and stop a hint.

#include <string>
#include <vector>

#include "platform/core/anim/animator.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"

class CutsceneActivity : public fw::Component {
  public:
    std::vector<std::string> Animation_Name;  // One state name per layer.
    bool atStart = true;
    bool atOnEnable = false;
    fw::Ref<fw::Animator> anim;  // Own: the animator on this object.

    void onCreate() override;
    void onEnable() override;

    // Layer i (below both the layer count and the name count) cross-fades to Animation_Name[i]
    // over 0.1 of the state's length.
    void CrossFadeLayers();
    void SetBool(const std::string& _name);    // Animator bool `_name` = true.
    void ResetBool(const std::string& _name);  // Animator bool `_name` = false.
    void StopAnimation();                      // Rebinds: every layer back to its default.
    // Cross-fades layer 0 to `animationName` only when layer 0 already is in that state. With
    // no name: cross-fades all layers only when layer 0 is in Animation_Name[0].
    void PlayAnimation(const std::string& animationName);

  private:
    bool created_ = false;
};
