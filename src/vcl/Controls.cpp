#include "vcl/Controls.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QGroupBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>
#include <cctype>
#include <cstdio>

namespace vcl {

namespace {

TPropertyObserver* gObserver = nullptr;

QColor ToQColor(TColor c) { return QColor(int((c >> 16) & 0xFF), int((c >> 8) & 0xFF), int(c & 0xFF)); }

// A card or pointer: face colour, a one-pixel raised bevel, the caption centred.
class PanelWidget : public QWidget {
public:
    explicit PanelWidget(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }
    QString text;
    QColor face = ToQColor(clBtnFace);

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const int w = width(), h = height();
        p.fillRect(rect(), face);
        p.setPen(Qt::white);
        p.drawLine(0, 0, w - 1, 0);
        p.drawLine(0, 0, 0, h - 1);
        p.setPen(QColor(0xA0, 0xA0, 0xA0));
        p.drawLine(0, h - 1, w - 1, h - 1);
        p.drawLine(w - 1, 0, w - 1, h - 1);
        p.setPen(ToQColor(clWindowText));
        p.drawText(rect(), Qt::AlignCenter, text);
    }
};

// What a screen reader is told of a panel. A panel whose caption is one
// letter marks a place on the row (the pointers O and X): it is named
// "Zeiger" and its letter, and described by the card it stands over. Every
// other panel is a card, named by its caption and described by its place.
bool IsMarker(const std::string& caption) {
    return caption.size() == 1 && std::isalpha(static_cast<unsigned char>(caption[0])) != 0;
}

// Cards and pointers are read as text (a label on the desktop's
// accessibility bus), which every screen reader speaks.
QAccessibleInterface* PanelAccessibleFactory(const QString&, QObject* object) {
    auto* w = dynamic_cast<PanelWidget*>(object);
    return w != nullptr ? new QAccessibleWidget(w, QAccessible::StaticText) : nullptr;
}

void SetAccessibleText(QWidget* w, const QString& name, const QString& description) {
    if (w->accessibleName() != name) w->setAccessibleName(name);
    if (w->accessibleDescription() != description) w->setAccessibleDescription(description);
}

// Places count from 1 at the left; cards that share a Left share a place.
int PlaceOf(const TControl& card, const std::vector<const TControl*>& cards) {
    int place = 1;
    for (const TControl* c : cards)
        if (c->Left() < card.Left()) ++place;
    return place;
}

// Renames and redescribes every panel beside Changed after Changed has moved
// or taken a new caption: a card's place and what a pointer stands over
// depend on all of them.
void DescribePanels(const TControl& Changed) {
    if (dynamic_cast<const TPanel*>(&Changed) == nullptr || Changed.Owner() == nullptr) return;
    std::vector<const TControl*> cards, markers;
    const TComponent& owner = *Changed.Owner();
    for (int i = 0; i < owner.ComponentCount(); ++i) {
        const auto* p = dynamic_cast<const TPanel*>(owner.Components(i));
        if (p == nullptr || p->Widget() == nullptr || p->Parent() != Changed.Parent()) continue;
        (IsMarker(p->Caption()) ? markers : cards).push_back(p);
    }
    for (const TControl* c : cards) {
        SetAccessibleText(c->Widget(), QString::fromStdString(c->Caption()),
                          QStringLiteral("Karte auf Platz %1").arg(PlaceOf(*c, cards)));
    }
    for (const TControl* m : markers) {
        // The card below the marker's middle; the nearest one if a card has
        // dropped below another.
        const int middle = m->Left() + m->Width() / 2;
        const TControl* below = nullptr;
        for (const TControl* c : cards)
            if (c->Left() <= middle && middle < c->Left() + c->Width() && c->Top() > m->Top() &&
                (below == nullptr || c->Top() < below->Top()))
                below = c;
        const QString over = below == nullptr ? QStringLiteral("über keiner Karte")
                                              : QStringLiteral("über Karte %1 auf Platz %2")
                                                    .arg(QString::fromStdString(below->Caption()))
                                                    .arg(PlaceOf(*below, cards));
        SetAccessibleText(m->Widget(), QStringLiteral("Zeiger ") + QString::fromStdString(m->Caption()), over);
    }
}

// Outside dialogs a Qt push button ignores Return and Enter; ours clicks,
// also on the keypad's Enter (Qt reports it with the keypad modifier).
class ButtonWidget : public QPushButton {
public:
    explicit ButtonWidget(QWidget* parent) : QPushButton(parent) { setAutoDefault(false); }

protected:
    void keyPressEvent(QKeyEvent* e) override {
        if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) &&
            (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            e->accept();
            click();
            return;
        }
        QPushButton::keyPressEvent(e);
    }
};

}  // namespace

// One radio item. A click always selects it (never clears it); the arrow
// keys move the selection to the neighbouring item, wrapping at the ends.
class RadioItem : public QRadioButton {
public:
    RadioItem(TRadioGroup* group, int index, QWidget* parent)
        : QRadioButton(parent), group_(group), index_(index) {
        setAutoExclusive(false);
    }

protected:
    void nextCheckState() override { setChecked(true); }
    void keyPressEvent(QKeyEvent* e) override {
        int step = 0;
        switch (e->key()) {
            case Qt::Key_Left:
            case Qt::Key_Up: step = -1; break;
            case Qt::Key_Right:
            case Qt::Key_Down: step = 1; break;
            default: QRadioButton::keyPressEvent(e); return;
        }
        const int n = static_cast<int>(group_->Items().size());
        const int next = ((index_ + step) % n + n) % n;
        group_->SetItemIndex(next);
        if (QWidget* w = group_->ItemWidget(next)) w->setFocus(Qt::TabFocusReason);
        e->accept();
    }

private:
    TRadioGroup* group_;
    int index_;
};

const char* PropertyName(TProperty p) {
    switch (p) {
        case TProperty::Left: return "Left";
        case TProperty::Top: return "Top";
        case TProperty::Caption: return "Caption";
        case TProperty::Color: return "Color";
    }
    return "?";
}

std::string ColorToString(TColor c) {
    switch (c) {
        case clBtnFace: return "clBtnFace";
        case clLime: return "clLime";
        case clAqua: return "clAqua";
        case clRed: return "clRed";
        case clWindowText: return "clWindowText";
        default: {
            char buf[8];
            std::snprintf(buf, sizeof buf, "#%06X", static_cast<unsigned>(c & 0xFFFFFF));
            return buf;
        }
    }
}

void SetPropertyObserver(TPropertyObserver* Observer) { gObserver = Observer; }

TControl::TControl(TComponent* AOwner, std::string AName, TControl* AParent)
    : TComponent(AOwner, std::move(AName)), parent_(AParent) {}

TControl::~TControl() {
    // Owned controls go first, so no Qt parent deletes a widget we still hold.
    DestroyComponents();
    delete widget_;
}

void TControl::AttachWidget(QWidget* W) { widget_ = W; }

void TControl::Notify(TProperty p, const TPropertyValue& v) {
    if (gObserver != nullptr) gObserver->PropertyWritten(*this, p, v);
}

void TControl::SetLeft(int Value) {
    left_ = Value;
    if (widget_ != nullptr) widget_->move(left_, top_);
    DescribePanels(*this);
    Notify(TProperty::Left, Value);
}

void TControl::SetTop(int Value) {
    top_ = Value;
    if (widget_ != nullptr) widget_->move(left_, top_);
    DescribePanels(*this);
    Notify(TProperty::Top, Value);
}

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    left_ = ALeft;
    top_ = ATop;
    width_ = AWidth;
    height_ = AHeight;
    if (widget_ != nullptr) widget_->setGeometry(left_, top_, width_, height_);
    BoundsChanged();
    DescribePanels(*this);
}

void TControl::SetCaption(const std::string& Value) {
    caption_ = Value;
    CaptionChanged();
    DescribePanels(*this);
    Notify(TProperty::Caption, Value);
}

void TControl::SetColor(TColor Value) {
    color_ = Value;
    ColorChanged();
    Notify(TProperty::Color, Value);
}

void TControl::ColorChanged() {
    if (widget_ == nullptr) return;
    QPalette pal = widget_->palette();
    pal.setColor(QPalette::Window, ToQColor(color_));
    pal.setColor(QPalette::Button, ToQColor(color_));
    widget_->setPalette(pal);
}

void TControl::Click() {
    if (OnClick) OnClick(this);
}

TPanel::TPanel(TComponent* AOwner, std::string AName, TControl* AParent)
    : TControl(AOwner, std::move(AName), AParent) {
    static const bool accessible = (QAccessible::installFactory(&PanelAccessibleFactory), true);
    (void)accessible;
    auto* w = new PanelWidget(AParent != nullptr ? AParent->Widget() : nullptr);
    w->setFocusPolicy(Qt::NoFocus);
    AttachWidget(w);
    w->show();
}

void TPanel::CaptionChanged() {
    auto* w = static_cast<PanelWidget*>(Widget());
    w->text = QString::fromStdString(Caption());
    w->update();
}

void TPanel::ColorChanged() {
    auto* w = static_cast<PanelWidget*>(Widget());
    w->face = ToQColor(Color());
    w->update();
}

TButton::TButton(TComponent* AOwner, std::string AName, TControl* AParent)
    : TControl(AOwner, std::move(AName), AParent) {
    auto* w = new ButtonWidget(AParent != nullptr ? AParent->Widget() : nullptr);
    w->setFocusPolicy(Qt::StrongFocus);
    QObject::connect(w, &QPushButton::clicked, [this] { Click(); });
    AttachWidget(w);
    w->show();
}

void TButton::CaptionChanged() { static_cast<QPushButton*>(Widget())->setText(QString::fromStdString(Caption())); }

TRadioGroup::TRadioGroup(TComponent* AOwner, std::string AName, TControl* AParent)
    : TControl(AOwner, std::move(AName), AParent) {
    auto* w = new QGroupBox(AParent != nullptr ? AParent->Widget() : nullptr);
    w->setFocusPolicy(Qt::NoFocus);
    AttachWidget(w);
    w->show();
}

void TRadioGroup::CaptionChanged() { static_cast<QGroupBox*>(Widget())->setTitle(QString::fromStdString(Caption())); }

int TRadioGroup::ItemIndex() const { return itemIndex_; }

void TRadioGroup::SetItemIndex(int Value) {
    if (Value < -1 || Value >= static_cast<int>(buttons_.size())) Value = -1;
    itemIndex_ = Value;
    for (size_t i = 0; i < buttons_.size(); ++i)
        static_cast<QRadioButton*>(buttons_[i])->setChecked(static_cast<int>(i) == Value);
    UpdateTabStop();
}

void TRadioGroup::SetItems(const std::vector<std::string>& Items) {
    for (QWidget* b : buttons_) delete b;
    buttons_.clear();
    items_ = Items;
    for (size_t i = 0; i < items_.size(); ++i) {
        auto* b = new RadioItem(this, static_cast<int>(i), Widget());
        b->setText(QString::fromStdString(items_[i]));
        QObject::connect(b, &QRadioButton::clicked, [this, i] { SetItemIndex(static_cast<int>(i)); });
        buttons_.push_back(b);
        b->show();
    }
    if (itemIndex_ >= static_cast<int>(items_.size())) itemIndex_ = -1;
    SetItemIndex(itemIndex_);
    Arrange();
}

void TRadioGroup::SetColumns(int Value) {
    columns_ = Value < 1 ? 1 : Value;
    Arrange();
}

QWidget* TRadioGroup::ItemWidget(int i) const {
    if (i < 0 || i >= static_cast<int>(buttons_.size())) return nullptr;
    return buttons_[static_cast<size_t>(i)];
}

// Items fill the columns top to bottom, then left to right; each column has
// the same width, and the rows share the height below the caption.
void TRadioGroup::Arrange() {
    const int n = static_cast<int>(buttons_.size());
    if (n == 0) return;
    const int rows = (n + columns_ - 1) / columns_;
    const int inner = Width() - 16;
    const int top = 14, bottom = Height() - 4;
    const int rowHeight = rows > 0 ? (bottom - top) / rows : 0;
    for (int i = 0; i < n; ++i) {
        const int col = i / rows, row = i % rows;
        const int x = 8 + col * inner / columns_;
        const int w = inner / columns_;
        buttons_[static_cast<size_t>(i)]->setGeometry(x, top + row * rowHeight, w, rowHeight);
    }
}

// Tab reaches the group only at its selected item (the first item if none is).
void TRadioGroup::UpdateTabStop() {
    const int stop = itemIndex_ >= 0 ? itemIndex_ : 0;
    for (size_t i = 0; i < buttons_.size(); ++i)
        buttons_[i]->setFocusPolicy(static_cast<int>(i) == stop ? Qt::StrongFocus : Qt::ClickFocus);
}

}  // namespace vcl

namespace vcl {

namespace {
void ClickAtCentre(QWidget* w) {
    if (w == nullptr) return;
    const QPointF local(w->width() / 2.0, w->height() / 2.0);
    const QPointF global = w->mapToGlobal(local);
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &release);
}
}  // namespace

void UserClick(TControl& Control) { ClickAtCentre(Control.Widget()); }

void UserClickItem(TRadioGroup& Group, int i) { ClickAtCentre(Group.ItemWidget(i)); }

}  // namespace vcl
