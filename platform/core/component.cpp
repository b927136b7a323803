/*
 * Passes a component's requests on to its world, which runs the routines and delayed calls, and
 * finds operations by name in the component's type info. The object, world and type pointers start
 * out null and are used here without a test, so these methods must wait until the component is
 * attached; a constructor is too early. Starting a routine or calling by name reports failure by
 * logging an error and returning false or an empty handle.
 */
#include "platform/core/component.h"

#include "platform/core/component_memory.h"
#include "platform/core/world.h"

namespace fw {

void* Component::operator new(std::size_t size) {
    return component_memory::allocate(size);
}
// The base destructor is virtual, so size is that of the most derived type even when deleting
// through a Component*. It therefore matches the size given to allocate.
void Component::operator delete(void* p, std::size_t size) noexcept {
    component_memory::release(p, size);
}

Transform& Component::transform() const {
    return object_->transform();
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    // Stored before the world is told, so code that runs in response already sees the new value.
    enabled_ = enabled;
    world().onEnabledChanged(*this);
}

RoutineHandle Component::startRoutine(Routine routine, std::string name) {
    // A routine needs an object active in the hierarchy, as it would be stopped at once.
    if (!object_->activeInHierarchy() || removing_) {
        world().log().error("Routine " + name + " couldn't be started: object " + object_->name() +
                            " is inactive");
        return {};
    }
    return world().routines().start(id_, std::move(routine), std::move(name));
}

RoutineHandle startRoutineOn(Component& c, Routine routine, const std::string& name) {
    return c.startRoutine(std::move(routine), name);
}

bool Component::startRoutine(const std::string& name, std::span<const Value> args) {
    const OpInfo* op = type_->op(name);
    // A plain operation is refused just like an unknown name; only one registered as a routine may
    // be started this way.
    if (!op || !op->routine) {
        world().log().error("Routine '" + name + "' couldn't be started: " + type_->name +
                            " has no such routine");
        return false;
    }
    return op->call(*this, args).ok;
}

void Component::stopRoutine(RoutineHandle handle) {
    world().routines().stop(handle);
}
void Component::stopRoutine(const std::string& name) {
    // Passing this component's id limits the stop to its own routines, so another component may
    // use the same name.
    world().routines().stop(id_, name);
}
void Component::stopAllRoutines() {
    world().routines().stopAll(id_);
}

void Component::invoke(const std::string& op, double delay) {
    world().invoke(*this, op, delay);
}
void Component::invokeRepeating(const std::string& op, double delay, double rate) {
    // With a rate of 0 the next call would be due at the same moment as the last.
    if (rate <= 0) {
        world().log().error("InvokeRepeating " + op + ": the repeat rate must be positive");
        return;
    }
    world().invoke(*this, op, delay, rate);
}
void Component::cancelInvoke(const std::string& op) {
    // The world takes a pointer to the name; the overload without a name passes null instead.
    world().cancelInvoke(*this, &op);
}
void Component::cancelInvoke() {
    world().cancelInvoke(*this, nullptr);
}
bool Component::isInvoking(const std::string& op) const {
    return world().isInvoking(*this, op);
}

// An unknown name and a failed call are both logged with the type's name and return false, so
// callers need not log again.
bool Component::call(const std::string& op, std::span<const Value> args) {
    const OpInfo* info = type_->op(op);
    if (!info) {
        world().log().error(type_->name + " has no operation " + op);
        return false;
    }
    CallResult r = info->call(*this, args);
    if (!r.ok) world().log().error(type_->name + "." + op + ": " + r.error);
    return r.ok;
}

}  // namespace fw
