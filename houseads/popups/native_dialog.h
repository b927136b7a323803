#pragma once
// The native dialog popup's record: its texts and link, handed to the native dialog kit.

#include <string>

class NativeDialog {
  public:
    std::string title;
    std::string message;
    std::string yesButton = "Ok";
    std::string noButton = "Cancel";
    std::string urlString;  // Opened by the positive button.

    NativeDialog(std::string title, std::string message);
    // Empty button texts keep "Ok" and "Cancel".
    NativeDialog(std::string title, std::string message, std::string yes, std::string no);

    void SetUrlString(std::string link) { urlString = std::move(link); }
    void init() const;  // Asks the kit to show the dialog with the four texts and the link.
};
