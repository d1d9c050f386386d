// Controls: a rectangle on the form with a caption and a colour, backed by a
// Qt widget. Every setter takes effect on screen at once. Qt types stay in the
// .cpp files; this header only forward-declares them.
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "vcl/Classes.h"
#include "vcl/Graphics.h"

class QWidget;

namespace vcl {

class TControl;

enum class TProperty { Left, Top, Caption, Color };
const char* PropertyName(TProperty p);
using TPropertyValue = std::variant<int, std::string, TColor>;

// Sees every write to Left, Top, Caption or Color made through a setter,
// also a write that does not change the value. The program itself never
// installs one; the trace driver and the tests do.
class TPropertyObserver {
public:
    virtual ~TPropertyObserver() = default;
    virtual void PropertyWritten(const TControl& Control, TProperty Property, const TPropertyValue& Value) = 0;
};
void SetPropertyObserver(TPropertyObserver* Observer);  // nullptr removes it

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

    TNotifyEvent OnClick;

    QWidget* Widget() const { return widget_; }
    // The control that holds this one on screen (the form for every control here).
    TControl* Parent() const { return parent_; }

protected:
    TControl(TComponent* AOwner, std::string AName, TControl* AParent);
    // Called once by the subclass constructor with the widget it made.
    void AttachWidget(QWidget* W);
    virtual void CaptionChanged() {}
    virtual void BoundsChanged() {}
    virtual void ColorChanged();
    void Click();

private:
    void Notify(TProperty p, const TPropertyValue& v);
    TControl* parent_;
    QWidget* widget_ = nullptr;
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    std::string caption_;
    TColor color_ = clBtnFace;
    int tabOrder_ = -1;

    friend class TForm;
};

// A rectangle with a raised bevel one pixel wide and its caption centred.
class TPanel : public TControl {
public:
    TPanel(TComponent* AOwner, std::string AName, TControl* AParent);

protected:
    void CaptionChanged() override;
    void ColorChanged() override;
};

// A push button; Space, Enter and Return click it while it has the focus.
class TButton : public TControl {
public:
    TButton(TComponent* AOwner, std::string AName, TControl* AParent);

protected:
    void CaptionChanged() override;
};

// A framed group of radio items laid out in Columns columns. Only the
// selected item is a tab stop; the arrow keys move the selection.
class TRadioGroup : public TControl {
public:
    TRadioGroup(TComponent* AOwner, std::string AName, TControl* AParent);

    int ItemIndex() const;
    void SetItemIndex(int Value);  // -1 selects none
    void SetItems(const std::vector<std::string>& Items);
    const std::vector<std::string>& Items() const { return items_; }
    void SetColumns(int Value);
    int Columns() const { return columns_; }
    // The widget of item i (for input delivered as a user's click); nullptr outside.
    QWidget* ItemWidget(int i) const;

protected:
    void CaptionChanged() override;
    void BoundsChanged() override { Arrange(); }

private:
    void Arrange();
    void UpdateTabStop();
    std::vector<std::string> items_;
    std::vector<QWidget*> buttons_;
    int columns_ = 1;
    int itemIndex_ = -1;
};

}  // namespace vcl

namespace vcl {
// Input as a user gives it, sent through Qt's event dispatch: a left mouse
// click in the middle of the control, or of item i of a radio group.
void UserClick(TControl& Control);
void UserClickItem(TRadioGroup& Group, int i);
}  // namespace vcl
