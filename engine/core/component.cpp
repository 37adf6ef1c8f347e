/*
 * Passes a component's enable changes and sequence requests to the current Engine, and calls
 * methods by name through the type description.
 */
#include "engine/core/component.h"

#include "engine/core/engine.h"

namespace eng {

Component::~Component() = default;

void Component::setEnabled(bool e) {
    // Setting the same value again ends here, so the engine hears only of real changes.
    if (enabled_ == e) return;
    enabled_ = e;
    // With no engine, only the flag changes.
    if (Engine::exists()) Engine::current().componentEnabledChanged(*this);
}

std::string Component::describeSelf() const {
    // The "?" covers a component not yet attached to an object.
    return typeName() + " on '" + (gameObject_ ? gameObject_->path() : std::string("?")) + "'";
}

bool Component::callMethod(std::string_view method) {
    const auto& methods = typeInfo().methods;
    auto it = methods.find(method);
    if (it == methods.end()) return false;
    it->second(this);
    return true;
}

SequenceHandle Component::startSequence(Sequence seq) {
    return Engine::current().startSequence(*this, std::move(seq));
}
void Component::stopSequence(SequenceHandle h) {
    Engine::current().stopSequence(h);
}
void Component::stopAllSequences() {
    Engine::current().stopSequencesOf(*this);
}

}  // namespace eng
