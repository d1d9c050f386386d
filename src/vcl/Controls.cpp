/*
 * Holds the controls' state and passes each change on to the back end's handle and the property
 * observers. A setter stores the value first, then updates the handle if there is one, then tells
 * the observers, so an observer reading the control finds the new value. Each concrete control
 * makes its handle in its own constructor, under its parent's handle. A radio group also owns one
 * handle per item, and has to keep their checks, tab stops and layout in step with its index,
 * columns and bounds.
 */
#include "vcl/Controls.h"

#include <algorithm>

#include "vcl/Backend.h"
#include "vcl/Hooks.h"

namespace vcl {

namespace {
std::vector<TPropertyObserver*> gObservers;
}  // namespace

const char* PropertyName(TProperty p) {
    switch (p) {
        case TProperty::Left: return "Left";
        case TProperty::Top: return "Top";
        case TProperty::Caption: return "Caption";
        case TProperty::Color: return "Color";
    }
    return "?";
}

void AddPropertyObserver(TPropertyObserver* Observer) {
    if (Observer != nullptr && std::find(gObservers.begin(), gObservers.end(), Observer) == gObservers.end())
        gObservers.push_back(Observer);
}

void RemovePropertyObserver(TPropertyObserver* Observer) {
    gObservers.erase(std::remove(gObservers.begin(), gObservers.end(), Observer), gObservers.end());
}

TControl::TControl(TComponent* AOwner, std::string AName, TControl* AParent)
    : TComponent(AOwner, std::move(AName)), parent_(AParent) {}

TControl::~TControl() {
    // Owned controls go first, so no back-end parent destroys a handle we still hold.
    DestroyComponents();
    if (handle_ != nullptr) backend::Destroy(handle_);
}

// The loop goes by index and rereads the size, so an observer may add another during the call; the
// new one then hears this write too. An iterator would not survive the vector's growth.
void TControl::Written(TProperty p, const TPropertyValue& v) {
    for (std::size_t i = 0; i < gObservers.size(); ++i) gObservers[i]->PropertyWritten(*this, p, v);
}

void TControl::SetLeft(int Value) {
    left_ = Value;
    if (handle_ != nullptr) backend::SetBounds(handle_, left_, top_, width_, height_);
    Written(TProperty::Left, Value);
}

void TControl::SetTop(int Value) {
    top_ = Value;
    if (handle_ != nullptr) backend::SetBounds(handle_, left_, top_, width_, height_);
    Written(TProperty::Top, Value);
}

// Moves and sizes in one step without telling the observers, unlike SetLeft and SetTop.
// BoundsChanged comes last because a radio group lays out its items from the new size.
void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    left_ = ALeft;
    top_ = ATop;
    width_ = AWidth;
    height_ = AHeight;
    if (handle_ != nullptr) backend::SetBounds(handle_, left_, top_, width_, height_);
    BoundsChanged();
}

void TControl::SetCaption(const std::string& Value) {
    caption_ = Value;
    if (handle_ != nullptr) backend::SetText(handle_, caption_);
    Written(TProperty::Caption, Value);
}

void TControl::SetColor(TColor Value) {
    color_ = Value;
    if (handle_ != nullptr) backend::SetFace(handle_, color_);
    Written(TProperty::Color, Value);
}

void TControl::SetAccessibleText(const std::string& Name, const std::string& Description) {
    // Unchanged texts stop here, so callers can set them repeatedly without a back-end call.
    if (Name == accessibleName_ && Description == accessibleDescription_) return;
    accessibleName_ = Name;
    accessibleDescription_ = Description;
    if (handle_ != nullptr) backend::SetAccessibleText(handle_, Name, Description);
}

void TControl::Click() {
    if (OnClick) OnClick(this);
}

namespace {
backend::Handle* ParentHandle(TControl* parent) { return parent != nullptr ? parent->Handle() : nullptr; }
}  // namespace

TPanel::TPanel(TComponent* AOwner, std::string AName, TControl* AParent)
    : TControl(AOwner, std::move(AName), AParent) {
    AttachHandle(backend::CreatePanel(*this, ParentHandle(AParent)));
}

TButton::TButton(TComponent* AOwner, std::string AName, TControl* AParent)
    : TControl(AOwner, std::move(AName), AParent) {
    AttachHandle(backend::CreateButton(*this, ParentHandle(AParent)));
}

TRadioGroup::TRadioGroup(TComponent* AOwner, std::string AName, TControl* AParent)
    : TControl(AOwner, std::move(AName), AParent) {
    AttachHandle(backend::CreateRadioGroup(*this, ParentHandle(AParent)));
}

// The items go before the base destructor destroys the group's own handle, which is their parent.
TRadioGroup::~TRadioGroup() { DestroyItems(); }

void TRadioGroup::DestroyItems() {
    for (backend::Handle* h : itemHandles_) backend::Destroy(h);
    itemHandles_.clear();
}

void TRadioGroup::SetItemIndex(int Value) {
    // An index outside the list selects nothing instead of failing: with 3 items, 3 becomes -1.
    if (Value < -1 || Value >= static_cast<int>(items_.size())) Value = -1;
    itemIndex_ = Value;
    for (std::size_t i = 0; i < itemHandles_.size(); ++i)
        backend::SetChecked(itemHandles_[i], static_cast<int>(i) == Value);
    UpdateTabStop();
}

void TRadioGroup::SetItems(const std::vector<std::string>& Items) {
    // The old handles go before the list is replaced, so that itemHandles_ and items_ match index
    // for index again after the loop.
    DestroyItems();
    items_ = Items;
    for (std::size_t i = 0; i < items_.size(); ++i)
        itemHandles_.push_back(backend::CreateRadioItem(*this, static_cast<int>(i), items_[i], Handle()));
    // The selection survives a new list if its index still exists there, even though the text may
    // differ. SetItemIndex then has to run in either case, as the new handles have no check or tab
    // stop set yet.
    if (itemIndex_ >= static_cast<int>(items_.size())) itemIndex_ = -1;
    SetItemIndex(itemIndex_);
    Arrange();
}

void TRadioGroup::SetColumns(int Value) {
    columns_ = Value < 1 ? 1 : Value;
    Arrange();
}

void TRadioGroup::Step(int Delta) {
    const int n = static_cast<int>(items_.size());
    if (n == 0) return;
    // With nothing selected, stepping starts from item 0, so +1 selects item 1.
    const int from = itemIndex_ >= 0 ? itemIndex_ : 0;
    // The remainder of a negative number is negative in C++, hence the added n: with 4 items, -1
    // from item 0 gives (-1 + 4) % 4 = 3.
    const int next = ((from + Delta) % n + n) % n;
    SetItemIndex(next);
    // Focus follows the selection, since the item just left is no longer a tab stop.
    backend::SetFocus(itemHandles_[static_cast<std::size_t>(next)]);
}

backend::Handle* TRadioGroup::ItemHandle(int i) const {
    if (i < 0 || i >= static_cast<int>(itemHandles_.size())) return nullptr;
    return itemHandles_[static_cast<std::size_t>(i)];
}

// Items fill the columns top to bottom, then left to right; each column has
// the same width, and the rows share the height below the caption.
void TRadioGroup::Arrange() {
    const int n = static_cast<int>(itemHandles_.size());
    if (n == 0) return;
    // Rounds up so that every item finds a place: 10 items in 3 columns need 4 rows, giving
    // columns of 4, 4 and 2.
    const int rows = (n + columns_ - 1) / columns_;
    const int inner = Width() - 16;
    const int top = 14, bottom = Height() - 4;
    const int rowHeight = rows > 0 ? (bottom - top) / rows : 0;
    for (int i = 0; i < n; ++i) {
        const int col = i / rows, row = i % rows;
        // Multiplying before dividing keeps rounding from adding up across columns: with inner =
        // 101 and 3 columns, column 2 starts at 8 + 202 / 3 = 75, not at 8 + 2 * 33 = 74.
        const int x = 8 + col * inner / columns_;
        const int w = inner / columns_;
        backend::SetBounds(itemHandles_[static_cast<std::size_t>(i)], x, top + row * rowHeight, w, rowHeight);
    }
}

// Tab reaches the group only at its selected item (the first item if none is).
void TRadioGroup::UpdateTabStop() {
    const int stop = itemIndex_ >= 0 ? itemIndex_ : 0;
    for (std::size_t i = 0; i < itemHandles_.size(); ++i)
        backend::SetTabStop(itemHandles_[i], static_cast<int>(i) == stop);
}

void UserClick(TControl& Control) {
    if (Control.Handle() != nullptr) backend::DeliverClick(Control.Handle());
}

void UserClickItem(TRadioGroup& Group, int i) {
    // An index outside the items gives a null handle, and the click is dropped.
    if (backend::Handle* h = Group.ItemHandle(i)) backend::DeliverClick(h);
}

}  // namespace vcl
