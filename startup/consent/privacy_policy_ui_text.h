#pragma once
// Shows the shipped privacy text in the privacy view and drives the banner around it. The text
// is decrypted once per process and reused by every later privacy view.

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace fw {
class Text;
}

class Privacy_PolicyUIText : public fw::Component {
  public:
    std::vector<fw::Ref<fw::Text>> privacyUI;  // Every element gets the text.
    std::string filePath;
    static inline std::string result;  // The decrypted privacy text.
    static inline bool check = false;  // The text has been asked for in this process.

    void onStart() override;

    void ShowText();        // Puts `result` into every element of privacyUI.
    void PrivacyEnd();      // Logs "PrivacyEnd" and asks for the standard banner.
    void OnPrivacyClick();  // Logs "cliked" and hides the standard banner.

  private:
    void loadText();
};
