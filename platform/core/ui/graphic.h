#pragma once
// What UI elements that draw have in common: a tint and whether pointer hits stop on them.

#include "platform/core/component.h"

namespace fw {

class Graphic : public Component {
  public:
    Color color{1, 1, 1, 1};
    bool raycastTarget = true;

    // The tint's alpha times the canvas groups' combined alpha.
    float effectiveAlpha() const;
};

}  // namespace fw
