// Objects, components and ownership.
//
// A component is owned by another component and lists the components it owns
// in creation order; destroying an owner destroys what it owns, last created
// first.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vcl {

class TObject {
public:
    virtual ~TObject() = default;
};

using TNotifyEvent = std::function<void(TObject* Sender)>;

class TComponent : public TObject {
public:
    TComponent(TComponent* AOwner, std::string AName);
    ~TComponent() override;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    const std::string& Name() const { return name_; }
    TComponent* Owner() const { return owner_; }

    int ComponentCount() const { return static_cast<int>(components_.size()); }
    // The owned component at index i, in creation order; nullptr outside the list.
    TComponent* Components(int i) const;
    TComponent* FindComponent(const std::string& AName) const;

protected:
    // Destroys the owned components, last created first.
    void DestroyComponents();

private:
    TComponent* owner_;
    std::string name_;
    std::vector<std::unique_ptr<TComponent>> components_;
    void InsertComponent(TComponent* c) { components_.emplace_back(c); }
};

}  // namespace vcl
