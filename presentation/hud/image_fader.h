#pragma once
// The full-screen fader: enables its image and cross-fades layer 0 of its animator to
// "FadeIn", "FadeOut" or "FadeInOut.FadeIn" over 0.1 of the state's length.

#include "platform/core/anim/animator.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/ui/image.h"

class ImageFader : public fw::Component {
  public:
    static constexpr float kCrossFade = 0.1f;

    fw::Ref<fw::Animator> anim;
    fw::Ref<fw::Image> img;

    void StartFadeIn();
    void StartFadeOut();
    void StartFadeIn_Out();

  private:
    void fadeTo(const char* state);
};
