// The page "Zeitleiste": any run of the program, step by step. The real
// TForm1 runs once on the simulated clock inside the page and leaves its
// whole timeline here; a second TForm1, the picture, is drawn by the
// browser back end and shows the moment the page asks for: its cards and
// pointers go back to how the form was created, and then take the values
// the run had written by that moment. So any moment, reached forward or
// back, gives the same picture.
//
// The page (zeitleiste.js) calls the functions below; they are exported by
// name.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Erzaehler.h"
#include "Tracetabelle.h"
#include "Unit_Hilfe.h"
#include "grafische_Darstellung.h"
#include "trace/Argumente.h"
#include "trace/GifTakt.h"
#include "trace/Simulation.h"
#include "vcl/Forms.h"
#include "vcl/Hooks.h"

namespace {

// The controls a run moves: the ten cards and the pointers O and X.
const std::array<std::string, 12>& kNamen = trace::kControlNames;
constexpr int kEigenschaften = 4;  // Left, Top, Caption, Color

int Index(const std::string& Name) {
    for (std::size_t i = 0; i < kNamen.size(); ++i)
        if (Name == kNamen[i]) return static_cast<int>(i);
    return -1;
}

// The picture's state: every property of every moved control.
using Stand = std::array<std::array<vcl::TPropertyValue, kEigenschaften>, 12>;

struct Schreiben {
    std::uint64_t t;
    int control;
    vcl::TProperty prop;
    vcl::TPropertyValue value;
};

// What a screen reader is told of a control from t on.
struct Texte {
    std::uint64_t t;
    int control;
    std::string name, description;
};

struct Satz {
    std::uint64_t t;
    std::string text;
};

// A sentence the narrator has to tell, at the time of its step, of its kind.
struct Schritt {
    std::uint64_t t;
    std::string art, text;
};

struct Zeitleiste {
    Stand anfang;                        // as the form was created
    std::vector<Schreiben> writes;       // in the order of the run
    std::vector<Texte> texte;            // each change, in the order of the run
    std::vector<std::uint64_t> moments;  // 0 and each time at which the picture changes
    std::vector<Satz> saetze;            // the sentences, in the order said
    // What the procedures reported of themselves and the exchanges of the
    // slot table, in the order made, each as the timeline writes it: the
    // counters and the questions of the page are made from these.
    std::vector<std::string> meldungen;
    std::vector<Schritt> schritte;  // every sentence of the narrator, at its step, none left out
    std::uint64_t ende = 0;         // the run's end
};

Zeitleiste gLeiste;
Stand gGezeigt;  // what the picture shows now
std::string gJson;

vcl::TPropertyValue Lies(const vcl::TControl& c, vcl::TProperty p) {
    switch (p) {
        case vcl::TProperty::Left:
            return c.Left();
        case vcl::TProperty::Top:
            return c.Top();
        case vcl::TProperty::Caption:
            return c.Caption();
        case vcl::TProperty::Color:
            return c.Color();
    }
    return 0;
}

void Schreibe(vcl::TControl& c, vcl::TProperty p, const vcl::TPropertyValue& v) {
    switch (p) {
        case vcl::TProperty::Left:
            c.SetLeft(std::get<int>(v));
            break;
        case vcl::TProperty::Top:
            c.SetTop(std::get<int>(v));
            break;
        case vcl::TProperty::Caption:
            c.SetCaption(std::get<std::string>(v));
            break;
        case vcl::TProperty::Color:
            c.SetColor(std::get<vcl::TColor>(v));
            break;
    }
}

vcl::TControl* Steuerelement(int i) {
    return Form1 == nullptr ? nullptr
                            : dynamic_cast<vcl::TControl*>(Form1->FindComponent(kNamen[static_cast<std::size_t>(i)]));
}

std::map<std::string, std::string> Beschriftungen(const std::vector<std::string>& row) {
    std::map<std::string, std::string> captions;
    for (std::size_t k = 0; k < row.size(); ++k) captions[kNamen[k]] = row[k];
    return captions;
}

}  // namespace

extern "C" {

// Runs procedure item (0 to 4) on row (ten captions separated by commas;
// empty: the layout's row) and creates the picture at moment 0. Returns the
// number of moments, or 0 for a row the trace driver would refuse.
EMSCRIPTEN_KEEPALIVE int zl_rechne(int item, const char* row) {
    trace::Options options;
    if (item < 0 || item > 4) return 0;
    if (row != nullptr && *row != '\0' && !trace::ParseRow(row, options.row)) return 0;
    trace::Input select;
    select.action = trace::Action::Select;
    select.item = item;
    options.inputs = {select, trace::Input{}};  // at 0: the item chosen, then "Start"
    options.reports = true;

    Zeitleiste leiste;
    // What the narrator says during the run, at the time it says it (the
    // clock starts at tick 0, so ticks are the run's milliseconds).
    auto hoerer = std::make_unique<THoerer>([&leiste](const TBericht& b) {
        if (b.Art == TArt::Gesagt) leiste.saetze.push_back({b.Tick, b.Text});
        if (b.Art == TArt::Gemeint) leiste.schritte.push_back({b.Tick, Name(b.Nachricht), b.Text});
    });
    // The texts follow the slot table, which the run exchanges without a
    // write: they are taken from the run's form as they change.
    std::array<vcl::TControl*, 12> lauf{};
    std::array<std::pair<std::string, std::string>, 12> gesagt;
    trace::Tabelle tabelle;
    trace::Simulate(options, [&leiste, &lauf, &gesagt, &tabelle](const trace::Event& e) {
        tabelle.Hoere(e);
        for (std::size_t i = 0; i < kNamen.size() && Form1 != nullptr; ++i) {
            if (lauf[i] == nullptr) lauf[i] = Steuerelement(static_cast<int>(i));
            const vcl::TControl& c = *lauf[i];
            if (c.AccessibleName() == gesagt[i].first && c.AccessibleDescription() == gesagt[i].second) continue;
            gesagt[i] = {c.AccessibleName(), c.AccessibleDescription()};
            leiste.texte.push_back({e.t, static_cast<int>(i), c.AccessibleName(), c.AccessibleDescription()});
        }
        if (e.type == trace::Event::Set) {
            const int i = Index(e.control);
            if (i >= 0) leiste.writes.push_back({e.t, i, e.prop, e.value});
        } else if (e.type == trace::Event::RunEnd && e.depth == 1) {
            leiste.ende = e.t;
        }
        if (trace::IsOwnReport(e) || e.type == trace::Event::Swap) leiste.meldungen.push_back(trace::ToJson(e));
    });
    hoerer.reset();
    SetzeTabelle(tabelle);

    // The picture: the same form, created with the same row, as the run's
    // form was before its first step.
    vcl::SetResourceCaptions(Beschriftungen(options.row));
    vcl::Application.CreateForm(Form1);
    vcl::SetResourceCaptions({});
    Form1->RadioGroup1->SetItemIndex(item);
    Form1->Show();
    for (std::size_t i = 0; i < kNamen.size(); ++i)
        for (int p = 0; p < kEigenschaften; ++p)
            leiste.anfang[i][static_cast<std::size_t>(p)] =
                Lies(*Steuerelement(static_cast<int>(i)), static_cast<vcl::TProperty>(p));
    gGezeigt = leiste.anfang;

    // The moments: where a write changes what the picture shows.
    Stand s = leiste.anfang;
    leiste.moments.push_back(0);
    for (const Schreiben& w : leiste.writes) {
        auto& v = s[static_cast<std::size_t>(w.control)][static_cast<std::size_t>(w.prop)];
        if (v == w.value) continue;
        v = w.value;
        if (leiste.moments.back() != w.t) leiste.moments.push_back(w.t);
    }
    leiste.ende = std::max(leiste.ende, leiste.moments.back());
    gLeiste = std::move(leiste);
    return static_cast<int>(gLeiste.moments.size());
}

// The picture at virtual time t: the created state with every write made
// at or before t. Only what differs from the picture shown is written.
EMSCRIPTEN_KEEPALIVE void zl_zeige(double t) {
    if (Form1 == nullptr) return;
    Stand s = gLeiste.anfang;
    for (const Schreiben& w : gLeiste.writes) {
        if (static_cast<double>(w.t) > t) break;
        s[static_cast<std::size_t>(w.control)][static_cast<std::size_t>(w.prop)] = w.value;
    }
    for (std::size_t i = 0; i < kNamen.size(); ++i)
        for (std::size_t p = 0; p < kEigenschaften; ++p)
            if (!(s[i][p] == gGezeigt[i][p])) {
                Schreibe(*Steuerelement(static_cast<int>(i)), static_cast<vcl::TProperty>(p), s[i][p]);
                gGezeigt[i][p] = s[i][p];
            }
    // The picture's own texts know nothing of the run's slot table: the
    // run's texts at t replace them.
    std::array<const Texte*, 12> texte{};
    for (const Texte& x : gLeiste.texte) {
        if (static_cast<double>(x.t) > t) break;
        texte[static_cast<std::size_t>(x.control)] = &x;
    }
    for (std::size_t i = 0; i < kNamen.size(); ++i) {
        vcl::TControl& c = *Steuerelement(static_cast<int>(i));
        const Texte* x = texte[i];
        if (x != nullptr && (c.AccessibleName() != x->name || c.AccessibleDescription() != x->description))
            c.SetAccessibleText(x->name, x->description);
    }
}

// The frames of the GIF of the part from a to b of the run (the marks in
// either order) at tempo, timed as the desktop's export times them
// (trace/GifTakt.h): [{"t":ms of the picture,"delay":hundredths}...].
EMSCRIPTEN_KEEPALIVE const char* zl_gif_plan(double a, double b, double tempo) {
    gJson = "[";
    for (const trace::GifBild& f : trace::GifPlan(gLeiste.moments, a, b, tempo)) {
        char text[64];
        std::snprintf(text, sizeof text, "%s{\"t\":%.17g,\"delay\":%lld}", gJson.size() > 1 ? "," : "", f.t,
                      static_cast<long long>(f.delay));
        gJson += text;
    }
    gJson += "]";
    return gJson.c_str();
}

// What the picture shows at virtual time t, without showing it (for the
// GIF the page paints): [left, top, "caption", colour] of each card and
// pointer, colour as 0xRRGGBB.
EMSCRIPTEN_KEEPALIVE const char* zl_stand(double t) {
    Stand s = gLeiste.anfang;
    for (const Schreiben& w : gLeiste.writes) {
        if (static_cast<double>(w.t) > t) break;
        s[static_cast<std::size_t>(w.control)][static_cast<std::size_t>(w.prop)] = w.value;
    }
    gJson = "[";
    for (std::size_t i = 0; i < kNamen.size(); ++i) {
        const auto& c = s[i];
        gJson += std::string(i ? "," : "") + "[" + std::to_string(std::get<int>(c[0])) + "," +
                 std::to_string(std::get<int>(c[1])) + "," + trace::Quote(std::get<std::string>(c[2])) + "," +
                 std::to_string(static_cast<std::uint32_t>(std::get<vcl::TColor>(c[3]))) + "]";
    }
    gJson += "]";
    return gJson.c_str();
}

// The timeline as the page needs it: {"ende":ms,"moments":[ms...],"saetze":[[ms,"text"]...],
// "schritte":[[ms,"art","text"]...],"meldungen":[{"t":ms,"pass":0}...]}, the reports as the
// timeline's lines write them.
EMSCRIPTEN_KEEPALIVE const char* zl_leiste() {
    gJson = "{\"ende\":" + std::to_string(gLeiste.ende) + ",\"moments\":[";
    for (std::size_t i = 0; i < gLeiste.moments.size(); ++i)
        gJson += (i ? "," : "") + std::to_string(gLeiste.moments[i]);
    gJson += "],\"saetze\":[";
    for (std::size_t i = 0; i < gLeiste.saetze.size(); ++i)
        gJson += std::string(i ? "," : "") + "[" + std::to_string(gLeiste.saetze[i].t) + "," +
                 trace::Quote(gLeiste.saetze[i].text) + "]";
    gJson += "],\"schritte\":[";
    for (std::size_t i = 0; i < gLeiste.schritte.size(); ++i)
        gJson += std::string(i ? "," : "") + "[" + std::to_string(gLeiste.schritte[i].t) + "," +
                 trace::Quote(gLeiste.schritte[i].art) + "," + trace::Quote(gLeiste.schritte[i].text) + "]";
    gJson += "],\"meldungen\":[";
    for (std::size_t i = 0; i < gLeiste.meldungen.size(); ++i) gJson += (i ? "," : "") + gLeiste.meldungen[i];
    gJson += "]}";
    return gJson.c_str();
}

}  // extern "C"

int main() {
    vcl::Application.Initialize();
    return 0;
}
