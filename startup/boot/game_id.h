#pragma once
// The game identifier of the build: every shipped file is named with it as prefix. When it is
// created it logs the identifier and stores it under the preference "GameId", which the boot
// controller reads when it is created (so this object comes first in the boot scene).

#include <string>

#include "platform/core/component.h"

class GameId : public fw::Component {
  public:
    std::string gameid;

    void onCreate() override;
};
