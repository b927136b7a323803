#pragma once
// Makes the lifecycle visible: logs "<object name>: created", "enabled", "started", "disabled"
// and "destroyed" as each callback runs, plus a few timed operations for tests of waits and
// delayed calls.

#include "platform/core/component.h"

namespace fw {

class LifecycleProbe : public Component {
  public:
    void onCreate() override;
    void onEnable() override;
    void onStart() override;
    void onDisable() override;
    void onDestroy() override;

    Routine StartWait(double seconds);      // Logs "<name>: waited" after that much game time.
    Routine StartRealWait(double seconds);  // Logs "<name>: waited" after that much real time.
    void InvokeLater(double seconds);       // A delayed call of Ping after that much game time.
    void Ping();                            // Logs "<name>: ping".

  private:
    void say(const char* what);
};

}  // namespace fw
