// What a screen reader learns of the window through Qt's accessibility
// interface: cards by their captions, the pointers O and X by name and by the
// card they stand over, and the changes it is told of while cards move.
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <QAccessible>
#include <QWidget>
#include <QtGlobal>
#include <functional>
#include <string>
#include <vector>

#include "Erzaehler.h"
#include "TestHilfe.h"
#include "grafische_Darstellung.h"
#include "vcl/qt/Qt.h"

namespace {

QAccessibleInterface* Accessible(vcl::TControl* c) {
    return QAccessible::queryAccessibleInterface(vcl::qt::Widget(*c));
}

std::string Text(vcl::TControl* c, QAccessible::Text t) { return Accessible(c)->text(t).toStdString(); }

// Runs f once the window is open; the form exists only during the run.
void WithWindow(std::function<void()> f) { Simulate({CallAt(0, std::move(f))}); }

struct Seen {
    std::string name, role, description;
};

Seen Look(vcl::TControl* c) {
    const QAccessible::Role r = Accessible(c)->role();
    const std::string role = r == QAccessible::StaticText ? "StaticText" : "other";
    return {Text(c, QAccessible::Name), role, Text(c, QAccessible::Description)};
}

TEST(Barrierefrei, WindowOpensWithCardsNamedByCaptionAndPointersOverTheFirstCard) {
    std::vector<Seen> seen;
    WithWindow([&] {
        for (vcl::TControl* c :
             {Form1->Panel01, Form1->Panel02, Form1->Panel03, Form1->Panel04, Form1->Panel05, Form1->Panel06,
              Form1->Panel07, Form1->Panel08, Form1->Panel09, Form1->Panel10, Form1->Panel12, Form1->Panel13})
            seen.push_back(Look(c));
    });
    const std::vector<std::string> captions = {"25", "10", "18", "30", "24", "12", "35", "33", "18", "20"};
    ASSERT_EQ(seen.size(), 12u);
    for (std::size_t k = 0; k < 10; ++k) {
        SCOPED_TRACE("card " + std::to_string(k + 1));
        EXPECT_EQ(seen[k].name, captions[k]);
        EXPECT_EQ(seen[k].role, "StaticText");
        EXPECT_EQ(seen[k].description, "Karte auf Platz " + std::to_string(k + 1));
    }
    EXPECT_EQ(seen[10].name, "Zeiger O");
    EXPECT_EQ(seen[11].name, "Zeiger X");
    for (std::size_t i : {10u, 11u}) {
        EXPECT_EQ(seen[i].role, "StaticText");
        EXPECT_EQ(seen[i].description, "über Karte 25 auf Platz 1");
    }
}

TEST(Barrierefrei, PointerDescribesTheCardBelowItsMiddle) {
    struct Case {
        int left;
        const char* description;
    };
    const std::vector<Case> cases = {
        {47, "über Karte 25 auf Platz 1"},    // pointing at slot 0
        {105, "über Karte 10 auf Platz 2"},   // pointing at slot 1
        {573, "über Karte 20 auf Platz 10"},  // pointing at the rightmost card
        {72, "über keiner Karte"},            // middle 79: the gap between the first two cards
        {20, "über keiner Karte"},            // middle 27: one pixel left of the row
        {21, "über Karte 25 auf Platz 1"},    // middle 28: the first card's left edge
        {0, "über keiner Karte"},
    };
    std::vector<std::string> got;
    WithWindow([&] {
        for (const Case& c : cases) {
            Form1->Panel13->SetLeft(c.left);
            got.push_back(Text(Form1->Panel13, QAccessible::Description));
        }
    });
    ASSERT_EQ(got.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(got[i], cases[i].description) << "Left " << cases[i].left;
}

TEST(Barrierefrei, NamesFollowCaptions) {
    std::string card, pointer;
    WithWindow([&] {
        Karten[3]->SetCaption("77");
        Form1->Panel12->SetLeft(Karten[3]->Left() + 19);
        card = Text(Karten[3], QAccessible::Name);
        pointer = Text(Form1->Panel12, QAccessible::Description);
    });
    EXPECT_EQ(card, "77");
    EXPECT_EQ(pointer, "über Karte 77 auf Platz 4");
}

// What a reader finds after each step of one exchange of Tausch Sort, in
// which "10" (slot 1, under X) and "25" (slot 0, under O) trade places. The
// steps fall 500 ms apart on the simulated clock; each look comes between two.
std::string Snapshot() {
    std::string out;
    for (vcl::TControl* c : {Form1->Panel12, Form1->Panel13, Form1->Panel01, Form1->Panel02})
        out += (out.empty() ? "" : " | ") + Text(c, QAccessible::Name) + ": " + Text(c, QAccessible::Description);
    return out;
}

// Regression: while "10" passed below "25", both cards were described as
// "Karte auf Platz 1" and X as over no card. Places now come from the slot
// table, which changes when the exchange is over.
TEST(Barrierefrei, NoCardIsRenumberedWhileAnotherMoves) {
    std::vector<std::string> seen;
    std::vector<trace::Input> inputs = {CallAt(0, [] {
        Form1->Panel12->SetLeft(Karten[0]->Left() + 19);  // O on slot 0
        Form1->Panel13->SetLeft(Karten[1]->Left() + 19);  // X on slot 1
        Form1->Tausche(0, 1);
    })};
    for (std::uint64_t t = 250; t <= 2750; t += 500) inputs.push_back(CallAt(t, [&] { seen.push_back(Snapshot()); }));
    Simulate(inputs);
    const std::string vorher = "Zeiger O: über Karte 25 auf Platz 1 | Zeiger X: über Karte 10 auf Platz 2 | ";
    const std::vector<std::string> expected = {
        // before the first step
        vorher + "25: Karte auf Platz 1 | 10: Karte auf Platz 2",
        // "10" has dropped below the row
        vorher + "25: Karte auf Platz 1 | 10: Karte auf Platz 2, unter der Reihe",
        // "10" has passed below "25": it keeps its place, X still stands over its slot
        vorher + "25: Karte auf Platz 1 | 10: Karte auf Platz 2, unter der Reihe",
        // "25" has moved into the second place
        vorher + "25: Karte auf Platz 1 | 10: Karte auf Platz 2, unter der Reihe",
        // "10" has risen into the row
        vorher + "25: Karte auf Platz 1 | 10: Karte auf Platz 2",
        // the slot table has swapped: the pointers name the cards their slots hold now
        "Zeiger O: über Karte 10 auf Platz 1 | Zeiger X: über Karte 25 auf Platz 2 | "
        "25: Karte auf Platz 2 | 10: Karte auf Platz 1",
    };
    EXPECT_EQ(seen, expected);
}

TEST(Barrierefrei, CardStatesAreSaid) {
    struct Case {
        const char* what;
        std::function<void(vcl::TPanel*)> change;
        const char* description;
    };
    const std::vector<Case> cases = {
        {"below the row", [](vcl::TPanel* c) { c->SetTop(c->Top() + 70); }, "Karte auf Platz 4, unter der Reihe"},
        {"above the row", [](vcl::TPanel* c) { c->SetTop(c->Top() - 70); }, "Karte auf Platz 4, über der Reihe"},
        {"lime", [](vcl::TPanel* c) { c->SetColor(vcl::clLime); }, "Karte auf Platz 4, sortiert"},
        {"aqua", [](vcl::TPanel* c) { c->SetColor(vcl::clAqua); }, "Karte auf Platz 4, Pivot"},
        {"lime and below", [](vcl::TPanel* c) { c->SetColor(vcl::clLime), c->SetTop(c->Top() + 70); },
         "Karte auf Platz 4, unter der Reihe, sortiert"},
        {"face colour again", [](vcl::TPanel* c) { c->SetColor(vcl::clAqua), c->SetColor(vcl::clBtnFace); },
         "Karte auf Platz 4"},
    };
    for (const Case& c : cases) {
        std::string got;
        WithWindow([&] {
            c.change(Karten[3]);
            got = Text(Karten[3], QAccessible::Description);
        });
        EXPECT_EQ(got, c.description) << c.what;
    }
}

// The choice of procedure is a group of radio buttons, the window a frame
// named by its title.
TEST(Barrierefrei, RadioItemsAndWindowHaveTheirRoles) {
    std::vector<QAccessible::Role> items;
    std::vector<bool> checked;
    QAccessible::Role window = QAccessible::NoRole;
    std::string title;
    WithWindow([&] {
        for (int i = 0; i < 5; ++i) {
            QAccessibleInterface* a =
                QAccessible::queryAccessibleInterface(vcl::qt::Widget(Form1->RadioGroup1->ItemHandle(i)));
            items.push_back(a->role());
            checked.push_back(a->state().checked);
        }
        QAccessibleInterface* w = Accessible(Form1);
        window = w->role();
        title = w->text(QAccessible::Name).toStdString();
    });
    EXPECT_EQ(items, std::vector<QAccessible::Role>(5, QAccessible::RadioButton));
    EXPECT_EQ(checked, (std::vector<bool>{true, false, false, false, false}));
    EXPECT_EQ(window, QAccessible::Window);
    EXPECT_EQ(title, "Mirelo  ;  Grafische Darstellung von Sortierverfahren");
}

// Exclusive radio buttons cannot be cleared one by one; the group can still
// select none, and selects one again afterwards.
TEST(Barrierefrei, RadioGroupCanSelectNoneAndOneAgain) {
    struct Case {
        int item;
        std::vector<bool> checked;
    };
    const std::vector<Case> cases = {
        {-1, {false, false, false, false, false}},
        {3, {false, false, false, true, false}},
        {0, {true, false, false, false, false}},
    };
    std::vector<std::vector<bool>> got;
    WithWindow([&] {
        for (const Case& c : cases) {
            Form1->RadioGroup1->SetItemIndex(c.item);
            std::vector<bool> checked;
            for (int i = 0; i < 5; ++i)
                checked.push_back(
                    QAccessible::queryAccessibleInterface(vcl::qt::Widget(Form1->RadioGroup1->ItemHandle(i)))
                        ->state()
                        .checked);
            got.push_back(checked);
        }
    });
    ASSERT_EQ(got.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(got[i], cases[i].checked) << "ItemIndex " << cases[i].item;
}

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
// Before Qt 6.8, a sentence reaches the screen reader as the text of a
// notification in the window, which nothing shows: the notification holds a
// label with the sentence, the newest one.
QAccessibleInterface* Notification(QAccessibleInterface* a) {
    if (a->role() == QAccessible::Notification) return a;
    for (int i = 0; i < a->childCount(); ++i)
        if (QAccessibleInterface* n = Notification(a->child(i))) return n;
    return nullptr;
}

TEST(Barrierefrei, SentencesReachTheScreenReaderAsANotification) {
    std::string zuletzt, gelesen, gesagt;
    bool sichtbar = true;
    const THoerer hoerer([&zuletzt](const TBericht& b) {
        if (b.Art == TArt::Gesagt) zuletzt = b.Text;
    });
    Simulate({At(0, Action::Select, 2), At(0, Action::Start), CallAt(12000, [&] {
                  QAccessibleInterface* n = Notification(Accessible(Form1));
                  ASSERT_NE(n, nullptr);
                  ASSERT_EQ(n->childCount(), 1);
                  gelesen = n->child(0)->text(QAccessible::Name).toStdString();
                  gesagt = zuletzt;
                  sichtbar = !n->state().invisible;
              })});
    EXPECT_EQ(gelesen, gesagt);
    EXPECT_EQ(gelesen, "Durchgang 2: kleinste ab Platz 2.");
    EXPECT_FALSE(sichtbar);
}
#endif

// Every sentence reaches Qt's accessibility as an event with its text, the
// moment it is published: the event the screen reader's bridge turns into
// speech (an announcement from Qt 6.8 on; before that, the notification is
// shown with the sentence as its label's name).
std::vector<std::string>* gEreignisse = nullptr;

void Mitschreiben(QAccessibleEvent* e) {
    if (gEreignisse == nullptr) return;
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    if (e->type() == QAccessible::Announcement)
        gEreignisse->push_back(static_cast<QAccessibleAnnouncementEvent*>(e)->message().toStdString());
#else
    QAccessibleInterface* n = e->type() == QAccessible::ObjectShow ? e->accessibleInterface() : nullptr;
    if (n != nullptr && n->role() == QAccessible::Notification && n->childCount() == 1)
        gEreignisse->push_back(n->child(0)->text(QAccessible::Name).toStdString());
#endif
}

TEST(Barrierefrei, EverySentenceRaisesAnAccessibilityEventWithItsText) {
    std::vector<std::string> ereignisse, gesagt;
    std::vector<std::size_t> schon;  // events raised when each sentence was published
    gEreignisse = &ereignisse;
    const THoerer hoerer([&](const TBericht& b) {
        if (b.Art != TArt::Gesagt) return;
        gesagt.push_back(b.Text);
        schon.push_back(ereignisse.size());
    });
    const QAccessible::UpdateHandler vorher = QAccessible::installUpdateHandler(&Mitschreiben);
    // As Qt's own tests do: accessibility switched on as a screen reader
    // would, on the offscreen platform.
    const auto an = [](bool a) { QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(a); };
    Simulate({CallAt(0, [&] { an(true); }), At(0, Action::Select, 4), At(0, Action::Start),
              CallAt(70000, [&] { an(false); })});
    QAccessible::installUpdateHandler(vorher);
    gEreignisse = nullptr;
    ASSERT_GT(gesagt.size(), 10u);
    EXPECT_EQ(ereignisse, gesagt);
    for (std::size_t i = 0; i < schon.size(); ++i) EXPECT_EQ(schon[i], i + 1) << gesagt[i];
}

}  // namespace
