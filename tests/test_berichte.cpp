// What the procedures report of themselves, checked against a row of the
// test's own: it starts from the given captions and changes only by the
// reported exchanges of the slot table. Every reported comparison must have
// the outcome this row gives, every exchange animation must end in the
// exchange it announced, Quick Sort must compare within its range and with
// its pivot slot, and the row must end sorted. The counts of comparisons and
// passes that do not depend on the row are the procedures' loop bounds.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "Erzaehler.h"
#include "TestHilfe.h"
#include "Unit_Hilfe.h"

namespace {

class Pruefer : public TBeobachter {
public:
    explicit Pruefer(std::vector<std::string> row) : row_(std::move(row)) {}

    void Hoere(const TBericht& b) override {
        switch (b.Art) {
            case TArt::LaufBeginnt:
                begonnen_ = true;
                break;
            case TArt::Getauscht:
                Getauscht(b.A, b.B);
                break;
            case TArt::Tauscht:
                Tauscht(b.A, b.B);
                break;
            case TArt::Durchgang:
                durchgaenge.push_back(b.Nummer);
                break;
            case TArt::Verglichen:
                Verglichen(b.A, b.B, b.Ausgang);
                break;
            case TArt::Bereich:
                Bereich(b.Lo, b.Hi, b.Pivot);
                break;
            case TArt::Zieht:
                Zieht(b.Von, b.Nach);
                break;
            case TArt::Wartet:
            case TArt::LaufEndet:
            case TArt::LaufAbgewiesen:
            case TArt::Gesagt:
            case TArt::Gemeint:
                break;
        }
    }

    const std::vector<std::string>& Row() const { return row_; }
    int getauscht = 0, tauscht = 0, verglichen = 0, bereiche = 0, gezogen = 0;
    std::vector<int> durchgaenge;
    bool Offen() const { return offen_.first >= 0; }

private:
    void Getauscht(int a, int b) {
        if (!begonnen_) return;
        std::swap(row_[static_cast<std::size_t>(a)], row_[static_cast<std::size_t>(b)]);
        ++getauscht;
        if (offen_.first >= 0) {
            EXPECT_EQ(std::minmax(offen_.first, offen_.second), std::minmax(a, b))
                << "exchange announced, another made";
            offen_ = {-1, -1};
        }
    }
    void Tauscht(int a, int b) {
        EXPECT_EQ(offen_.first, -1) << "an exchange set off before the last one ended";
        offen_ = {a, b};
        ++tauscht;
    }
    void Verglichen(int a, int b, TVergleich v) {
        ++verglichen;
        const std::string &x = row_[static_cast<std::size_t>(a)], &y = row_[static_cast<std::size_t>(b)];
        const TVergleich soll = x < y ? TVergleich::Kleiner : x > y ? TVergleich::Groesser : TVergleich::Gleich;
        EXPECT_EQ(static_cast<int>(v), static_cast<int>(soll))
            << "slots " << a << " and " << b << ": " << x << ", " << y;
        if (bereich_[0] >= 0) {
            EXPECT_TRUE(a == bereich_[2] || b == bereich_[2]) << "a comparison without the pivot slot";
            EXPECT_TRUE(a >= bereich_[0] && a <= bereich_[1] && b >= bereich_[0] && b <= bereich_[1])
                << "a comparison outside the range " << bereich_[0] << " to " << bereich_[1];
        }
    }
    void Bereich(int lo, int hi, int m) {
        EXPECT_TRUE(lo < hi && lo <= m && m <= hi) << lo << " " << hi << " " << m;
        bereich_ = {lo, hi, m};
        ++bereiche;
    }
    void Zieht(int von, int nach) {
        EXPECT_GE(von, nach) << "a card is carried to the left";
        ++gezogen;
    }

    std::vector<std::string> row_;
    bool begonnen_ = false;
    std::pair<int, int> offen_{-1, -1};
    std::array<int, 3> bereich_{-1, -1, -1};
};

const std::vector<std::string> kStart = {"25", "10", "18", "30", "24", "12", "35", "33", "18", "20"};
const std::vector<std::string> kAbsteigend = {"99", "98", "97", "96", "95", "94", "93", "92", "91", "90"};
const std::vector<std::string> kGleich(10, "50");
const std::vector<std::string> kSortiert = {"10", "11", "12", "13", "14", "15", "16", "17", "18", "19"};

TEST(Berichte, EveryReportAgreesWithARowKeptFromTheExchanges) {
    struct Case {
        int item;
        int vergleiche;   // -1: depends on the row
        int durchgaenge;  // -1: depends on the row
    };
    const Case cases[] = {
        {0, 90, 10},  // Tausch Sort: ten passes over nine pairs
        {1, 45, 9},   // Bubble Sort: nine passes from the right end down to slot p
        {2, 54, 9},   // Auswählen Sort: each pass compares slots i to 9 with the smallest so far
        {3, -1, 10},  // Einfügen Sort
        {4, -1, -1},  // Quick Sort
    };
    for (const auto* row : {&kStart, &kAbsteigend, &kGleich, &kSortiert}) {
        for (const Case& c : cases) {
            SCOPED_TRACE("procedure " + std::to_string(c.item) + ", row " + (*row)[0] + " " + (*row)[1] + " ...");
            Pruefer p(*row);
            Hinzuhoeren(&p);
            trace::Options o;
            o.row = *row == kStart ? std::vector<std::string>{} : *row;
            o.inputs = {At(0, Action::Select, c.item), At(0, Action::Start)};
            trace::Simulate(o);
            Weghoeren(&p);
            std::vector<std::string> sortiert = *row;
            std::sort(sortiert.begin(), sortiert.end());
            EXPECT_EQ(p.Row(), sortiert);
            EXPECT_FALSE(p.Offen());
            if (c.vergleiche >= 0) {
                EXPECT_EQ(p.verglichen, c.vergleiche);
            }
            if (c.durchgaenge >= 0) {
                ASSERT_EQ(p.durchgaenge.size(), static_cast<std::size_t>(c.durchgaenge));
                for (int n = 0; n < c.durchgaenge; ++n) EXPECT_EQ(p.durchgaenge[static_cast<std::size_t>(n)], n);
            }
            EXPECT_GT(p.verglichen, 0);
            // Tausch and Bubble Sort and Quick Sort exchange by animation;
            // Auswählen and Einfügen Sort carry a card each pass.
            if (c.item <= 1 || c.item == 4) {
                EXPECT_EQ(p.tauscht, p.getauscht);
            }
            if (c.item == 2 || c.item == 3) {
                EXPECT_EQ(p.gezogen, c.item == 2 ? 9 : 10);
                EXPECT_EQ(p.tauscht, 0);
            }
            EXPECT_EQ(p.bereiche > 0, c.item == 4);
        }
    }
}

// The narrator and the screen reader's texts belong to their form: they hear
// its run and go with it. A run after the form is gone, or on a new form,
// is told by no listener of an old form.
TEST(Zuhoerer, TheFormsListenersGoWithTheForm) {
    std::vector<std::string> saetze;
    const THoerer hoerer([&saetze](const TBericht& b) {
        if (b.Art == TArt::Gesagt) saetze.push_back(b.Text);
    });
    const auto lauf = [&saetze] {
        saetze.clear();
        trace::Options o;
        o.inputs = {At(0, Action::Select, 3), At(0, Action::Start)};
        const auto ev = trace::Simulate(o);
        return ev.size();
    };
    const std::size_t ereignisse = lauf();
    const std::vector<std::string> erste = saetze;
    ASSERT_FALSE(erste.empty());
    EXPECT_EQ(erste.front().rfind("Einfügen Sort beginnt.", 0), 0u) << erste.front();
    // The form is gone with its listeners: reports made now reach none of them.
    saetze.clear();
    Melde(TBericht::LaufBeginnt(3, 1));
    Melde(TBericht::Wartet(2000));
    Melde(TBericht::LaufEndet(1));
    EXPECT_TRUE(saetze.empty()) << saetze.front();
    // A second form's run is told once, as the first was.
    EXPECT_EQ(lauf(), ereignisse);
    EXPECT_EQ(saetze, erste);
}

}  // namespace
