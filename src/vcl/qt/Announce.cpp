// Sentences for screen readers on the desktop. A screen reader speaks what
// an object with the role "notification" says when that object is shown,
// also while the focus stays elsewhere. So the window holds a status bar
// that is never shown, and in it an unnamed notification with a label: for
// each sentence the label takes the text and the notification tells the
// accessibility bus that it is shown. The pixels of the window do not change.
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QStatusBar>
#include <QVBoxLayout>
#include <QWidget>

#include "vcl/Backend.h"

namespace vcl {
namespace backend {

namespace {

class Notification : public QWidget {
public:
    explicit Notification(QWidget* parent) : QWidget(parent), label_(new QLabel(this)) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(label_);
    }
    QLabel* label() const { return label_; }

private:
    QLabel* label_;
};

QAccessibleInterface* NotificationFactory(const QString&, QObject* object) {
    auto* w = dynamic_cast<Notification*>(object);
    return w != nullptr ? new QAccessibleWidget(w, QAccessible::Notification) : nullptr;
}

bool gFactoryInstalled = false;
QPointer<Notification> gNotification;

// The program's window: the top-level widget that is shown.
QWidget* Window() {
    if (QWidget* w = QApplication::activeWindow()) return w;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && !w->windowTitle().isEmpty()) return w;
    return nullptr;
}

}  // namespace

void Announce(const std::string& Sentence) {
    if (qApp == nullptr) return;
    if (!gNotification) {
        QWidget* window = Window();
        if (window == nullptr) return;
        if (!gFactoryInstalled) {
            QAccessible::installFactory(&NotificationFactory);
            gFactoryInstalled = true;
        }
        auto* bar = new QStatusBar(window);
        bar->setSizeGripEnabled(false);
        bar->hide();  // never shown: the picture stays as it is
        gNotification = new Notification(bar);
        bar->addWidget(gNotification);
    }
    gNotification->label()->setText(QString::fromStdString(Sentence));
    if (!QAccessible::isActive()) return;
    QAccessibleEvent shown(gNotification.data(), QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}

}  // namespace backend
}  // namespace vcl
