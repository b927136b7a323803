#pragma once
// Named template assets (content/templates/NAME.json), loaded once on first use and kept in a
// scene that is never active, so their objects are never created; copies are.

#include <string>
#include <unordered_map>
#include <unordered_set>

#include "platform/core/handle.h"

namespace fw {

class World;
class GameObject;

class TemplateStore {
  public:
    explicit TemplateStore(World& world) : world_(world) {}
    GameObject* get(const std::string& name);  // Null (error logged) when missing or broken.

  private:
    World& world_;
    std::unordered_map<std::string, ObjectRef> loaded_;
    std::unordered_set<std::string> loading_;  // Guards templates that refer to themselves.
};

}  // namespace fw
