/*
 * Turns the fader's image on and then cross-fades its animator; the three public operations differ
 * only in the state name they pass to fadeTo.
 */
#include "presentation/hud/image_fader.h"

#include "platform/core/register.h"

FW_REGISTER(ImageFader, "ImageFader") {
    r.field("anim", &ImageFader::anim);
    r.field("img", &ImageFader::img);
    r.op("StartFadeIn", &ImageFader::StartFadeIn);
    r.op("StartFadeOut", &ImageFader::StartFadeOut);
    r.op("StartFadeIn_Out", &ImageFader::StartFadeIn_Out);
}

void ImageFader::StartFadeIn() {
    fadeTo("FadeIn");
}

void ImageFader::StartFadeOut() {
    fadeTo("FadeOut");
}

void ImageFader::StartFadeIn_Out() {
    fadeTo("FadeInOut.FadeIn");
}

void ImageFader::fadeTo(const char* state) {
    // Either reference may be empty; the other is still used.
    if (fw::Image* i = img.get()) i->setEnabled(true);
    if (fw::Animator* a = anim.get()) a->CrossFade(state, kCrossFade, 0);
}
