/*
 * Registers HouseAdSources through its statics alone, one operation and four pieces of class-wide
 * state, with no per-instance field.
 */
#include "ads/mediation/house_ad_sources.h"

#include "platform/core/register.h"

FW_REGISTER(HouseAdSources, "HouseAdSources") {
    r.staticOp("AnswerFullScreenImage", &HouseAdSources::AnswerFullScreenImage);
    r.classState("loadedGifCount", &HouseAdSources::loadedGifCount);
    r.classState("firstFullScreenAvailable", &HouseAdSources::firstFullScreenAvailable);
    r.classState("homeAdOnScreen", &HouseAdSources::homeAdOnScreen);
    r.classState("setLoadingScene", &HouseAdSources::setLoadingScene);
}
