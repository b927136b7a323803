#pragma once
// Analytics bootstrap: on start it asks the Firebase kit to check and fix its dependencies and
// logs, at error level, whether the kit can be used.

#include "platform/core/component.h"

class FirebaseInitial : public fw::Component {
  public:
    void onStart() override;
};
