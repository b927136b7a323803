/*
 * Builds the record of a two-button dialog and passes it to the current world's dialog kit; the
 * pressed button is not returned here but reported to the kit's subscribers, such as PopupView.
 */
#include "houseads/popups/native_dialog.h"

#include "platform/core/world.h"
#include "platform/dialog/dialog_plugin.h"

NativeDialog::NativeDialog(std::string title_, std::string message_)
    : title(std::move(title_)), message(std::move(message_)) {}

NativeDialog::NativeDialog(std::string title_, std::string message_, std::string yes,
                           std::string no)
    : NativeDialog(std::move(title_), std::move(message_)) {
    if (!yes.empty()) yesButton = std::move(yes);
    if (!no.empty()) noButton = std::move(no);
}

// Reads the link at this moment, so SetUrlString has to be called before it.
void NativeDialog::init() const {
    fw::dialog::plugin(fw::World::current())
        .showDialog(title, message, yesButton, noButton, urlString);
}
