#pragma once
// Receiver of the notification that a rewarded video was watched to the end.

namespace KzvAdSdk {

class IuserInIcentivizedCallback {
  public:
    virtual ~IuserInIcentivizedCallback() = default;
    virtual void incentivizeUsers() = 0;
};

}  // namespace KzvAdSdk
