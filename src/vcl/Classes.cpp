/*
 * Keeps the ownership tree: a component enters its owner's list while it is being constructed, and
 * the owner's unique_ptr deletes it later. An owned component must therefore come from new and
 * never be deleted elsewhere.
 */
#include "vcl/Classes.h"

namespace vcl {

TComponent::TComponent(TComponent* AOwner, std::string AName) : owner_(AOwner), name_(std::move(AName)) {
    if (owner_ != nullptr) owner_->InsertComponent(this);
}

TComponent::~TComponent() { DestroyComponents(); }

TComponent* TComponent::Components(int i) const {
    if (i < 0 || i >= ComponentCount()) return nullptr;
    return components_[static_cast<size_t>(i)].get();
}

TComponent* TComponent::FindComponent(const std::string& AName) const {
    for (const auto& c : components_)
        if (c->Name() == AName) return c.get();
    return nullptr;
}

void TComponent::DestroyComponents() {
    while (!components_.empty()) components_.pop_back();
}

}  // namespace vcl
