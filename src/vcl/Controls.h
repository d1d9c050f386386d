// Controls: a rectangle on the form with a caption and a colour. The layer
// keeps every value a program reads; the back end shows each write at once.
#pragma once

#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "vcl/Classes.h"
#include "vcl/Graphics.h"

namespace vcl {

namespace backend {
struct Handle;
}

class TControl;

enum class TProperty { Left, Top, Caption, Color };
const char* PropertyName(TProperty p);
using TPropertyValue = std::variant<int, std::string, TColor>;

// Sees every write to Left, Top, Caption or Color made through a setter,
// also a write that does not change the value.
class TPropertyObserver {
public:
    virtual ~TPropertyObserver() = default;
    virtual void PropertyWritten(const TControl& Control, TProperty Property, const TPropertyValue& Value) = 0;
};
// The observers hear each write in the order they were added (adding one
// twice adds it once): the program's own, made with its form, before the
// trace driver's and the tests', added once the form stands.
void AddPropertyObserver(TPropertyObserver* Observer);
void RemovePropertyObserver(TPropertyObserver* Observer);

class TControl : public TComponent {
public:
    ~TControl() override;

    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    const std::string& Caption() const { return caption_; }
    TColor Color() const { return color_; }
    int TabOrder() const { return tabOrder_; }

    void SetLeft(int Value);
    void SetTop(int Value);
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
    void SetCaption(const std::string& Value);
    void SetColor(TColor Value);
    void SetTabOrder(int Value) { tabOrder_ = Value; }

    // What a screen reader is told of the control.
    void SetAccessibleText(const std::string& Name, const std::string& Description);
    const std::string& AccessibleName() const { return accessibleName_; }
    const std::string& AccessibleDescription() const { return accessibleDescription_; }

    TNotifyEvent OnClick;

    // Runs OnClick (the back end calls it for a user's click).
    void Click();

    // The back end's object for this control.
    backend::Handle* Handle() const { return handle_; }
    // The control that holds this one on screen (the form for every control here).
    TControl* Parent() const { return parent_; }

protected:
    TControl(TComponent* AOwner, std::string AName, TControl* AParent);
    // Called once by the subclass constructor with the handle it made.
    void AttachHandle(backend::Handle* H) { handle_ = H; }
    virtual void BoundsChanged() {}

private:
    void Written(TProperty p, const TPropertyValue& v);
    TControl* parent_;
    backend::Handle* handle_ = nullptr;
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    std::string caption_;
    TColor color_ = clBtnFace;
    int tabOrder_ = -1;
    std::string accessibleName_, accessibleDescription_;
};

// A rectangle with a raised bevel one pixel wide and its caption centred.
class TPanel : public TControl {
public:
    TPanel(TComponent* AOwner, std::string AName, TControl* AParent);
};

// A push button; Space, Enter and Return click it while it has the focus.
class TButton : public TControl {
public:
    TButton(TComponent* AOwner, std::string AName, TControl* AParent);
};

// A framed group of radio items laid out in Columns columns. Only the
// selected item is a tab stop; the arrow keys move the selection.
class TRadioGroup : public TControl {
public:
    TRadioGroup(TComponent* AOwner, std::string AName, TControl* AParent);
    ~TRadioGroup() override;

    int ItemIndex() const { return itemIndex_; }
    void SetItemIndex(int Value);  // -1 selects none
    void SetItems(const std::vector<std::string>& Items);
    const std::vector<std::string>& Items() const { return items_; }
    void SetColumns(int Value);
    int Columns() const { return columns_; }
    // Selects the item Delta places from the current one, wrapping at the
    // ends, and gives it the focus (the arrow keys).
    void Step(int Delta);
    // The back end's object of item i; nullptr outside.
    backend::Handle* ItemHandle(int i) const;

protected:
    void BoundsChanged() override { Arrange(); }

private:
    void Arrange();
    void UpdateTabStop();
    void DestroyItems();
    std::vector<std::string> items_;
    std::vector<backend::Handle*> itemHandles_;
    int columns_ = 1;
    int itemIndex_ = -1;
};

}  // namespace vcl
