#include "ads/mediation/house_ad_sources.h"

#include "platform/core/register.h"

FW_REGISTER(HouseAdSources, "HouseAdSources") {
    r.staticOp("AnswerFullScreenImage", &HouseAdSources::AnswerFullScreenImage);
    r.staticOp("Reset", &HouseAdSources::Reset);
}
