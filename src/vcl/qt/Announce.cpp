// Sentences for screen readers on the desktop. With Qt 6.8 or later, an
// announcement event of the window asks the screen reader to say the
// sentence. Before that, a screen reader speaks what an object with the role
// "notification" says when that object is shown, also while the focus stays
// elsewhere: so each window that announces holds a status bar that is never
// shown, and in it an unnamed notification with a label; for each sentence
// the label takes the text and the notification tells the accessibility bus
// that it is shown. Either way the pixels of the window do not change.
#include "vcl/qt/Announce.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>
#include <QStatusBar>
#include <QVBoxLayout>
#include <QWidget>
#include <QtGlobal>

#include "vcl/Backend.h"
#include "vcl/qt/Qt.h"

namespace vcl {
namespace backend {

namespace {

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
const char* const kName = "vcl-ansage";

class Notification : public QWidget {
public:
    explicit Notification(QWidget* parent) : QWidget(parent), label_(new QLabel(this)) {
        setObjectName(kName);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(label_);
    }
    QLabel* label() const { return label_; }

private:
    QLabel* label_;
};
#endif

QAccessibleInterface* NotificationFactory(const QString&, QObject* object) {
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    auto* w = dynamic_cast<Notification*>(object);
    return w != nullptr ? new QAccessibleWidget(w, QAccessible::Notification) : nullptr;
#else
    (void)object;
    return nullptr;
#endif
}

}  // namespace

void Announce(Handle* Form, const std::string& Sentence) {
    QWidget* window = qt::Widget(Form);
    if (window == nullptr) return;
    const QString text = QString::fromStdString(Sentence);
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QAccessibleAnnouncementEvent said(window, text);
    QAccessible::updateAccessibility(&said);
#else
    auto* n = dynamic_cast<Notification*>(window->findChild<QWidget*>(kName));
    if (n == nullptr) {
        QAccessible::removeFactory(&NotificationFactory);  // installed once, however many windows
        QAccessible::installFactory(&NotificationFactory);
        auto* bar = new QStatusBar(window);
        bar->setSizeGripEnabled(false);
        bar->hide();  // never shown: the picture stays as it is
        n = new Notification(bar);
        bar->addWidget(n);
    }
    n->label()->setText(text);
    QAccessibleEvent shown(n, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
#endif
}

}  // namespace backend

namespace qt {
void EndAnnouncements() { QAccessible::removeFactory(&backend::NotificationFactory); }
}  // namespace qt
}  // namespace vcl
