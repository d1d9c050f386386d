/*
 * Runs the real form on a simulated clock and turns what happens into one ordered stream of
 * events, which can be handed on as they occur, collected in a vector or rendered as JSON objects.
 * Property writes and the sorting code's reports meet in one recorder, which stamps them with
 * virtual time and passes them to the sink. Inputs are scheduled on the clock before the
 * application runs, so they take their turn within the same virtual time. The application, the
 * form pointer and the clock driver are global, so a run sets them up at the start and takes them
 * down at the end, and two runs must not overlap.
 */
#include "trace/Simulation.h"

#include <cstdlib>
#include <map>
#include <limits>

#include "Unit_Hilfe.h"
#include "grafische_Darstellung.h"
#include "vcl/Backend.h"
#include "vcl/Clock.h"
#include "vcl/Forms.h"
#include "vcl/Hooks.h"

namespace trace {

namespace {

// Holds the clock and the sink by reference, so both must outlive it. It is registered in two
// places, and Simulate has to take it out of both before it goes out of scope.
class Recorder : public vcl::TPropertyObserver, public TBeobachter {
public:
    Recorder(const vcl::TSimulatedClock& clock, const Sink& sink, bool reports)
        : clock_(clock), sink_(sink), reports_(reports) {}

    // Takes the event by value because it overwrites t: a time set by the caller is lost, and the
    // moment of emission counts.
    void Emit(Event e) {
        e.t = clock_.Now();
        sink_(e);
    }
    void PropertyWritten(const vcl::TControl& c, vcl::TProperty p, const vcl::TPropertyValue& v) override {
        Event e(Event::Set);
        e.control = c.Name();
        e.prop = p;
        e.value = v;
        Emit(std::move(e));
    }
    // The timeline's record of a report; the procedures' own reports only
    // if asked for.
    void Hoere(const TBericht& b) override {
        Event e;
        switch (b.Art) {
            case TArt::Wartet:
                e.type = Event::Wait;
                e.ms = b.Ms;
                break;
            case TArt::Getauscht:
                e.type = Event::Swap;
                e.a = b.A;
                e.b = b.B;
                break;
            case TArt::LaufBeginnt:
                e.type = Event::RunBegin;
                e.item = b.Item;
                e.depth = b.Tiefe;
                break;
            case TArt::LaufEndet:
                e.type = Event::RunEnd;
                e.depth = b.Tiefe;
                break;
            case TArt::LaufAbgewiesen:
                e.type = Event::RunRefused;
                e.depth = b.Tiefe;
                break;
            case TArt::Durchgang:
                e.type = Event::Pass;
                e.a = b.Nummer;
                break;
            case TArt::Verglichen:
                e.type = Event::Compare;
                e.a = b.A;
                e.b = b.B;
                // The sign carries the outcome: -1 for less, 0 for equal, 1 for anything else.
                // ToJson reads it back as "<", "=" or ">".
                e.c = b.Ausgang == TVergleich::Kleiner ? -1 : b.Ausgang == TVergleich::Gleich ? 0 : 1;
                break;
            case TArt::Bereich:
                e.type = Event::Range;
                e.a = b.Lo;
                e.b = b.Hi;
                e.c = b.Pivot;
                break;
            case TArt::Tauscht:
                e.type = Event::Exchange;
                e.a = b.A;
                e.b = b.B;
                break;
            case TArt::Zieht:
                e.type = Event::Carry;
                e.a = b.Von;
                e.b = b.Nach;
                break;
            case TArt::Gesagt:
            case TArt::Gemeint: return;  // the narrator's sentences are no line of the timeline
        }
        // The test needs the translated event, so it comes after the switch. Waits, swaps and the
        // run events pass whatever reports_ says.
        if (IsOwnReport(e) && !reports_) return;
        Emit(std::move(e));
    }

private:
    const vcl::TSimulatedClock& clock_;
    const Sink& sink_;
    bool reports_;
};

// Tells whoever asked when virtual time has moved on: a pass of
// ProcessMessages ends with the step to the next millisecond.
class Clock : public vcl::TSimulatedClock {
public:
    Clock(std::uint32_t tickStart, const std::function<void(std::uint64_t)>& tick)
        : vcl::TSimulatedClock(tickStart), tick_(tick) {}
    // The base class goes first, so tick receives the time after the step, not the one before it.
    void ProcessMessages() override {
        vcl::TSimulatedClock::ProcessMessages();
        if (tick_) tick_(Now());
    }

private:
    // A reference to the function in the caller's Options, not a copy; it may be empty, hence the
    // test before the call.
    const std::function<void(std::uint64_t)>& tick_;
};

// Goes by position in Karten, not by panel number, and records the name of the panel found there.
// It reads through Form1, so it must run before Simulate clears that pointer.
FinalState Capture() {
    FinalState f;
    for (int k = 0; k <= 9; ++k) {
        const auto s = static_cast<std::size_t>(k);
        vcl::TPanel* p = Karten[k];
        f.karten[s] = p->Name();
        f.caption[s] = p->Caption();
        f.left[s] = p->Left();
        f.top[s] = p->Top();
        f.color[s] = vcl::ColorToString(p->Color());
    }
    f.o = Form1->Panel12->Left();
    f.x = Form1->Panel13->Left();
    f.item = Form1->RadioGroup1->ItemIndex();
    return f;
}


template <class T, class F>
std::string List(const std::array<T, 10>& a, F f) {
    std::string out = "[";
    for (std::size_t i = 0; i < a.size(); ++i) out += (i ? "," : "") + f(a[i]);
    return out + "]";
}

}  // namespace

std::string Quote(const std::string& s) {
    std::string out = "\"";
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

void UseOffscreenPlatform() { vcl::backend::PrepareHeadless(); }

std::string CardName(int n) { return (n < 10 ? "Panel0" : "Panel") + std::to_string(n); }

// The cards take indices 0 to 9, so card n stands at n - 1. The two references below are bound by
// position, and a name inserted before the last two would shift them.
const std::array<std::string, 12> kControlNames = {CardName(1), CardName(2), CardName(3), CardName(4),
                                                   CardName(5), CardName(6), CardName(7), CardName(8),
                                                   CardName(9), CardName(10), "Panel12", "Panel13"};
const std::string& kPointerO = kControlNames[10];
const std::string& kPointerX = kControlNames[11];

void Simulate(const Options& options, const Sink& sink) {
    UseOffscreenPlatform();
    vcl::Application.Initialize();
    vcl::Application.Reset();
    // A global that would otherwise carry its value over from an earlier run.
    Laeufe = 0;

    Clock clock(options.tickStart, options.tick);
    vcl::SetClockDriver(&clock);
    std::map<std::string, std::string> captions;
    // Rows count from 0 and card names from 1: row[0] becomes the caption of Panel01.
    for (std::size_t k = 0; k < options.row.size(); ++k)
        captions[CardName(static_cast<int>(k) + 1)] = options.row[k];
    // Has to be in place before CreateForm, and is emptied right after it so that the captions
    // serve this one form.
    vcl::SetResourceCaptions(std::move(captions));
    // The recorder hears each report before the form's own listeners act on
    // it, and each write after them.
    Recorder recorder(clock, sink, options.reports);
    Hinzuhoeren(&recorder);
    vcl::Application.CreateForm(Form1);
    vcl::SetResourceCaptions({});

    // Registered only after the form exists, so the property writes of its creation do not appear
    // as events.
    vcl::AddPropertyObserver(&recorder);

    for (const Input& in : options.inputs) {
        // The action keeps its own copy of the input but refers to the recorder, clock and
        // options, so it must run before Simulate returns.
        clock.Schedule(in.t, [&recorder, &clock, &options, in] {
            // An idle clock jumps to the input's time.
            if (options.tick) options.tick(clock.Now());
            // Recorded ahead of the action, so the input precedes everything it sets off. A Call
            // leaves no event of its own, only those its function causes.
            if (in.action != Action::Call) {
                Event e(Event::Input);
                e.input = in.action;
                e.item = in.item;
                recorder.Emit(std::move(e));
            }
            switch (in.action) {
                case Action::Start: vcl::UserClick(*Form1->Button2); break;
                case Action::Select:
                    // A negative item stands for no selection; there is nothing to click, so the
                    // index is set directly.
                    if (in.item < 0)
                        Form1->RadioGroup1->SetItemIndex(-1);
                    else
                        vcl::UserClickItem(*Form1->RadioGroup1, in.item);
                    break;
                case Action::Close: vcl::UserClose(*Form1); break;
                case Action::Call: in.call(); break;
            }
        });
    }

    vcl::Application.Run();
    // Exit appears only when the application was terminated; Final closes the stream either way.
    if (vcl::Application.Terminated()) recorder.Emit(Event(Event::Exit));
    Event f(Event::Final);
    f.final = Capture();
    recorder.Emit(std::move(f));

    // The recorder leaves before Reset, so nothing the teardown does can follow the Final event.
    // The clock is a local object, so the driver must be unset before returning.
    vcl::RemovePropertyObserver(&recorder);
    Weghoeren(&recorder);
    vcl::Application.Reset();
    Form1 = nullptr;
    vcl::SetClockDriver(nullptr);
}

std::vector<Event> Simulate(const Options& options) {
    std::vector<Event> events;
    Simulate(options, [&events](const Event& e) { events.push_back(e); });
    return events;
}

// Swap is deliberately absent although Exchange is listed: swaps belong to the timeline itself. A
// type not named here is recorded even without options.reports.
bool IsOwnReport(const Event& e) {
    switch (e.type) {
        case Event::Pass:
        case Event::Compare:
        case Event::Range:
        case Event::Exchange:
        case Event::Carry:
            return true;
        default:
            return false;
    }
}

// The comma after t is written up front, so each case must add at least one member and no trailing
// comma. A compare at t 40 with a 2, b 5 and c -1 gives {"t":40,"compare":[2,5],"outcome":"<"}.
std::string ToJson(const Event& e) {
    std::string out = "{\"t\":" + std::to_string(e.t) + ",";
    switch (e.type) {
        case Event::Input:
            switch (e.input) {
                case Action::Start: out += "\"input\":\"start\""; break;
                case Action::Select: out += "\"input\":\"select\",\"item\":" + std::to_string(e.item); break;
                case Action::Close: out += "\"input\":\"close\""; break;
                case Action::Call: out += "\"input\":\"call\""; break;
            }
            break;
        case Event::RunBegin:
            out += "\"run\":\"begin\",\"item\":" + std::to_string(e.item) + ",\"depth\":" + std::to_string(e.depth);
            break;
        case Event::RunEnd: out += "\"run\":\"end\",\"depth\":" + std::to_string(e.depth); break;
        case Event::RunRefused: out += "\"run\":\"refused\",\"depth\":" + std::to_string(e.depth); break;
        case Event::Set: {
            out += "\"set\":" + Quote(e.control) + ",\"prop\":\"" + vcl::PropertyName(e.prop) + "\",\"value\":";
            // The last branch takes the value for a colour, and std::get throws if it holds
            // something else; a further kind of value needs its own branch before it.
            if (const int* n = std::get_if<int>(&e.value))
                out += std::to_string(*n);
            else if (const std::string* s = std::get_if<std::string>(&e.value))
                out += Quote(*s);
            else
                out += Quote(vcl::ColorToString(std::get<vcl::TColor>(e.value)));
            break;
        }
        case Event::Wait: out += "\"wait\":" + std::to_string(e.ms); break;
        case Event::Swap: out += "\"swap\":[" + std::to_string(e.a) + "," + std::to_string(e.b) + "]"; break;
        case Event::Exit: out += "\"exit\":true"; break;
        case Event::Pass: out += "\"pass\":" + std::to_string(e.a); break;
        case Event::Compare:
            out += "\"compare\":[" + std::to_string(e.a) + "," + std::to_string(e.b) + "],\"outcome\":\"" +
                   (e.c < 0 ? "<" : e.c == 0 ? "=" : ">") + "\"";
            break;
        case Event::Range:
            out +=
                "\"range\":[" + std::to_string(e.a) + "," + std::to_string(e.b) + "],\"pivot\":" + std::to_string(e.c);
            break;
        case Event::Exchange:
            out += "\"exchange\":[" + std::to_string(e.a) + "," + std::to_string(e.b) + "]";
            break;
        case Event::Carry:
            out += "\"carry\":[" + std::to_string(e.a) + "," + std::to_string(e.b) + "]";
            break;
        // The five lists share one order, so the same position in each describes the same card.
        case Event::Final: {
            const FinalState& f = e.final;
            auto str = [](const std::string& s) { return Quote(s); };
            auto num = [](int n) { return std::to_string(n); };
            out += "\"final\":{\"karten\":" + List(f.karten, str) + ",\"caption\":" + List(f.caption, str) +
                   ",\"left\":" + List(f.left, num) + ",\"top\":" + List(f.top, num) +
                   ",\"color\":" + List(f.color, str) + ",\"o\":" + num(f.o) + ",\"x\":" + num(f.x) +
                   ",\"item\":" + num(f.item) + "}";
            break;
        }
    }
    return out + "}";
}

}  // namespace trace
