// bench_scale: what a form costs as it grows. Builds forms of 1,000, 10,000 and 100,000
// components of four kinds and times each step of a form's life:
//
//   read          a description of the form, read into a new form
//   create        the same form built in code (create, name, place, parent each control)
//   first paint   the first paint pass over the whole surface
//   invalidate    one control invalidated and the paint pass that follows (a sample of
//                 controls all over the form; time per operation)
//   pointer move  a mouse move routed to the control under the pointer (time per operation)
//   focus move    Tab and the arrows moving the keyboard focus (time per operation)
//   write         the form written back as a description
//   free          the form freed with everything it owns, its memory handed back
//
// Steps over the whole form print time per component, the others time per operation; the
// last column is the time at 100,000 over the time at 10,000, the figure that says whether
// a step grows with the form (about 10) or faster (100 for a quadratic step). Each figure is
// the least processor time of its runs, over REPEATS rounds (default 5) of one run at
// 100,000 and ten at the smaller sizes: on a shared host a neighbour only ever adds to a
// run's time, so the least is the run it disturbed least. The ratio of the medians follows
// for comparison. Then the heap each kind of component takes, and what a fade button's
// bytes are made of. Exits with 1 when a ratio (of the least times) is above 12.
//
//   bench_scale [--quick]      --quick: 1,000 and 10,000 only (no ratio check)
//   bench_scale --one KIND N   one form of N components of KIND (fade, grad, shine, mixed),
//                              REPEATS times, each step's seconds: a run to profile
//   bench_scale --memory       the heap figures alone
#include <malloc.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/Keys.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/GuiSession.h"
#include "framework/runtime/Application.h"
#include "framework/runtime/Form.h"
#include "framework/services/Timer.h"
#include "framework/streaming/FormReader.h"
#include "framework/streaming/FormWriter.h"
#include "framework/streaming/FrameworkClasses.h"
#include "widgets/glowfadebutton/Glowfadebutton.h"
#include "widgets/gradbox/Gradbox.h"
#include "widgets/shinespdbtn/Shinespdbtn.h"

namespace {

using namespace hx;
// Processor time of the process, not wall time: the machines these run on are shared, and
// a neighbour's load would otherwise show as our cost.
struct Clock {
    using time_point = double;
    static double now()
    {
        timespec ts{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
        return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
    }
};

// The forms: a grid of one widget, and the three widgets mixed and overlapping (each
// control covers half of its neighbours on every side). Cells are small enough that
// 100,000 of them fit the largest client area.
enum class TKind { Fade, Grad, Shine, Overlap };
constexpr TKind kKinds[] = {TKind::Fade, TKind::Grad, TKind::Shine, TKind::Overlap};
constexpr int kCellWidth = 32, kCellHeight = 20;
constexpr int kColumns = TForm::kMaxClientExtent / kCellWidth;
// Operations timed one by one (invalidate, pointer, focus): this many, spread over the form.
constexpr int kSample = 100;

const char* KindName(TKind kind)
{
    switch (kind) {
    case TKind::Fade: return "fade buttons";
    case TKind::Grad: return "gradient panels";
    case TKind::Shine: return "shine buttons";
    default: return "mixed, overlapping";
    }
}

const char* ClassOf(TKind kind, int i)
{
    static const char* const mixed[] = {"TGlowFadeButton", "TGradBox", "TShineSpeedButton"};
    switch (kind) {
    case TKind::Fade: return mixed[0];
    case TKind::Grad: return mixed[1];
    case TKind::Shine: return mixed[2];
    default: return mixed[i % 3];
    }
}

TRect CellOf(TKind kind, int i)
{
    const int col = i % kColumns, row = i / kColumns;
    if (kind == TKind::Overlap) // half a cell apart, each twice its pitch
        return Bounds(col * kCellWidth / 2, row * kCellHeight / 2, kCellWidth, kCellHeight);
    return Bounds(col * kCellWidth, row * kCellHeight, kCellWidth, kCellHeight);
}

unsigned ColourOf(int i)
{
    return (static_cast<unsigned>(i) * 2654435761u) & 0xFFFFFFu;
}

std::string Code(unsigned rgb)
{
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%06x", rgb);
    return buf;
}

std::string Description(TKind kind, int n)
{
    const TRect last = CellOf(kind, n - 1);
    std::string s = "object Scale: TForm\n  ClientWidth = " + std::to_string(TForm::kMaxClientExtent) +
                    "\n  ClientHeight = " + std::to_string(last.Bottom) + "\n  Color = clWhite\n";
    for (int i = 0; i < n; ++i) {
        const std::string cls = ClassOf(kind, i);
        const TRect r = CellOf(kind, i);
        const unsigned rgb = ColourOf(i);
        s += "  object C" + std::to_string(i + 1) + ": " + cls + "\n    Left = " + std::to_string(r.Left) +
             "\n    Top = " + std::to_string(r.Top) + "\n    Width = " + std::to_string(r.Width()) +
             "\n    Height = " + std::to_string(r.Height()) + "\n";
        if (cls == "TGlowFadeButton")
            s += "    Cursor = crHandPoint\n    Hint = 'RGB(" + std::to_string(rgb & 255) + "," +
                 std::to_string((rgb >> 8) & 255) + "," + std::to_string(rgb >> 16) +
                 ")'\n    ShowHint = True\n    Color = " + std::to_string(rgb) + "\n    Caption = '" + Code(rgb) +
                 "'\n";
        else if (cls == "TGradBox")
            s += "    TopColor = " + std::to_string(rgb) + "\n    LastColor = clWhite\n";
        else
            s += "    Caption = '" + Code(rgb) + "'\n";
        s += "  end\n";
    }
    return s + "end\n";
}

// Created, named, placed and parented, then given its colour and caption (a widget that
// paints at once needs its parent by then).
TControl* MakeControl(TKind kind, int i, TForm* form)
{
    const std::string cls = ClassOf(kind, i);
    const unsigned rgb = ColourOf(i);
    TControl* c = nullptr;
    if (cls == "TGlowFadeButton")
        c = new TGlowFadeButton(form);
    else if (cls == "TGradBox")
        c = new TGradBox(form);
    else
        c = new TShineSpeedButton(form);
    std::string name = "C";
    name += std::to_string(i + 1);
    c->SetName(name);
    c->SetBoundsRect(CellOf(kind, i));
    c->SetParent(form);
    if (auto* b = dynamic_cast<TGlowFadeButton*>(c)) {
        b->SetColor(static_cast<TColor>(rgb));
        b->SetCaption(Code(rgb));
    } else if (auto* g = dynamic_cast<TGradBox*>(c)) {
        g->SetTopColor(static_cast<TColor>(rgb));
        g->SetLastColor(clWhite);
    } else {
        c->SetCaption(Code(rgb));
    }
    return c;
}

TForm* BuildInCode(TKind kind, int n)
{
    auto* form = new TForm(nullptr);
    form->SetColor(clWhite);
    form->SetBounds(0, 0, TForm::kMaxClientExtent, CellOf(kind, n - 1).Bottom);
    for (int i = 0; i < n; ++i)
        MakeControl(kind, i, form);
    return form;
}

double Seconds(Clock::time_point from)
{
    return Clock::now() - from;
}

// The steps of one run at one size, in seconds (whole steps) or seconds per operation.
using TTimes = std::map<std::string, double>;

const std::vector<std::string> kSteps = {"read",         "create",     "first paint", "invalidate",
                                         "pointer move", "focus move", "write",       "free"};
bool PerOperation(const std::string& step)
{
    return step == "invalidate" || step == "pointer move" || step == "focus move";
}

// The controls a sampled step visits: kSample of them, evenly through the creation order
// (so all over the form).
std::vector<TControl*> Sample(TForm* form)
{
    std::vector<TControl*> out;
    const int n = form->ControlCount();
    for (int k = 0; k < kSample; ++k)
        out.push_back(form->Controls(static_cast<int>(static_cast<long long>(k) * n / kSample)));
    return out;
}

TTimes RunOnce(TKind kind, int n)
{
    TTimes t;
    const std::string text = Description(kind, n);
    // Every run starts as a fresh process would: memory the runs before freed goes back to
    // the system, so that a small form's run does not find its pages touched already while
    // a large one's must fault each of its own in.
    malloc_trim(0);

    Clock::time_point start = Clock::now();
    auto* form = new TForm(nullptr);
    TFormReader().Read(form, text, "scale.form");
    t["read"] = Seconds(start);

    start = Clock::now();
    TForm* built = BuildInCode(kind, n);
    t["create"] = Seconds(start);
    delete built;

    start = Clock::now();
    form->Invalidate();
    form->Update();
    t["first paint"] = Seconds(start);

    const std::vector<TControl*> sample = Sample(form);
    start = Clock::now();
    for (TControl* c : sample) {
        c->Invalidate();
        form->Update();
    }
    t["invalidate"] = Seconds(start) / kSample;

    start = Clock::now();
    for (TControl* c : sample) {
        const TPoint p = c->FormOffset();
        form->MouseInput(miMove, mbLeft, p.X + 3, p.Y + 3, 0);
    }
    t["pointer move"] = Seconds(start) / kSample;

    // Tab from each sampled control, then the four arrows: every move asks where the focus goes.
    static constexpr unsigned kKeys[] = {VK_TAB, VK_RIGHT, VK_DOWN, VK_LEFT, VK_UP};
    start = Clock::now();
    int moves = 0;
    for (TControl* c : sample) {
        if (!c->CanFocus())
            continue;
        form->SetActiveControl(c);
        for (const unsigned key : kKeys) {
            form->KeyDown(key, 0);
            ++moves;
        }
    }
    t["focus move"] = moves ? Seconds(start) / moves : 0;
    form->Update();

    start = Clock::now();
    const std::string written = WriteComponent(form, "TForm");
    t["write"] = Seconds(start);
    if (written.size() < text.size() / 2)
        std::fprintf(stderr, "the written form is suspiciously short\n");

    start = Clock::now();
    delete form;
    // The memory goes back to the system at both sizes: a 100,000 form's surface is a mapping
    // of its own, unmapped page by page as it is freed, while a 10,000 form's stays in the
    // heap unless it is handed back.
    malloc_trim(0);
    t["free"] = Seconds(start);
    return t;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Blocks in the heap's arenas and blocks mapped on their own alike: whether a large block (a
// form's surface) is mapped apart depends on what the process freed before, which must not
// decide whether it is counted.
std::size_t HeapInUse()
{
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

// Heap bytes per object that make() creates, over many of them.
template <class F>
double BytesEach(int count, F make)
{
    std::vector<std::function<void()>> frees;
    const std::size_t before = HeapInUse();
    for (int i = 0; i < count; ++i)
        frees.push_back(make(i));
    // The list of deleters is not part of what is measured: take it out.
    const std::size_t listBytes = frees.capacity() * sizeof(std::function<void()>);
    const double each = (static_cast<double>(HeapInUse() - before) - static_cast<double>(listBytes)) / count;
    for (auto& f : frees)
        f();
    return each;
}

void ReportMemory()
{
    constexpr int n = 10000;
    std::printf("\nHeap per component (%d of a kind on a form, built in code):\n", n);
    for (const TKind kind : {TKind::Fade, TKind::Grad, TKind::Shine}) {
        const std::size_t before = HeapInUse();
        TForm* form = BuildInCode(kind, n);
        const double each = static_cast<double>(HeapInUse() - before) / n;
        delete form;
        std::printf("  %-16s %7.0f bytes\n", KindName(kind), each);
    }

    // What a fade button is made of: its own object, what its base classes hold on the heap
    // (font, constraints), its fade timer (a component of its own); then what each step of
    // putting it on a form adds. Measured part by part, over n of each.
    const double timer = BytesEach(n, [](int) {
        auto* t = new TTimer(nullptr);
        return std::function<void()>([t] { delete t; });
    });
    const double font = BytesEach(n, [](int) {
        auto* f = new TFont;
        return std::function<void()>([f] { delete f; });
    });
    std::printf("\nA fade button on a form, step by step (bytes each):\n");
    auto* form = new TForm(nullptr);
    form->SetBounds(0, 0, TForm::kMaxClientExtent, CellOf(TKind::Fade, n - 1).Bottom);
    std::vector<TGlowFadeButton*> buttons;
    std::size_t at = HeapInUse();
    auto stage = [&](const char* what, auto&& fn) {
        for (int i = 0; i < n; ++i)
            fn(i);
        const std::size_t now = HeapInUse();
        // Signed: painting frees what building the form needed for a while.
        std::printf("  %-34s %7.0f\n", what, (static_cast<double>(now) - static_cast<double>(at)) / n);
        at = now;
    };
    buttons.reserve(n);
    at = HeapInUse();
    stage("created, owned by the form", [&](int) { buttons.push_back(new TGlowFadeButton(form)); });
    std::printf("    of which the object (sizeof)     %7zu  (TControl's part %zu)\n", sizeof(TGlowFadeButton),
                sizeof(TControl));
    std::printf("    its font                         %7.0f\n", font);
    std::printf("    its fade timer                   %7.0f\n", timer);
    stage("named",
          [&](int i) { buttons[static_cast<size_t>(i)]->SetName(std::string("C").append(std::to_string(i + 1))); });
    stage("placed", [&](int i) { buttons[static_cast<size_t>(i)]->SetBoundsRect(CellOf(TKind::Fade, i)); });
    stage("parented (takes the form's font)", [&](int i) { buttons[static_cast<size_t>(i)]->SetParent(form); });
    stage("colour and caption", [&](int i) {
        buttons[static_cast<size_t>(i)]->SetColor(static_cast<TColor>(ColourOf(i)));
        buttons[static_cast<size_t>(i)]->SetCaption(Code(ColourOf(i)));
    });
    stage("painted once", [&](int i) {
        if (i == 0) {
            form->Invalidate();
            form->Update();
        }
    });
    delete form;
}

// Runs at each size in one round: one at 100,000, ten at 1,000 and 10,000 (a smaller
// form's step lasts milliseconds, and a single run of it says little).
int RunsAt(int n)
{
    return std::clamp(100000 / n, 1, 10);
}

double Least(const std::vector<double>& v)
{
    return *std::min_element(v.begin(), v.end());
}

int Main(bool quick)
{
    const int rounds = std::max(1, std::getenv("REPEATS") ? std::atoi(std::getenv("REPEATS")) : 5);
    const std::vector<int> sizes = quick ? std::vector<int>{1000, 10000} : std::vector<int>{1000, 10000, 100000};
    // Each round runs every kind at every size, and the rounds repeat: a neighbour's burst on
    // a shared host then falls on both sizes of a ratio alike, where runs grouped by size
    // would hand it to whichever size was running while it lasted.
    std::map<TKind, std::map<int, std::map<std::string, std::vector<double>>>> runs;
    for (int round = 0; round < rounds; ++round) {
        std::fprintf(stderr, "bench_scale: round %d of %d\n", round + 1, rounds);
        for (const TKind kind : kKinds)
            for (const int n : sizes)
                for (int r = 0; r < RunsAt(n); ++r)
                    for (const auto& [step, seconds] : RunOnce(kind, n))
                        runs[kind][n][step].push_back(seconds);
    }
    bool missed = false;
    std::printf("%-20s %-13s %12s %12s %12s %9s %9s\n", "form", "step", "1k", "10k", "100k", "100k/10k", "medians");
    for (const TKind kind : kKinds) {
        for (const std::string& step : kSteps) {
            std::printf("%-20s %-13s", KindName(kind), step.c_str());
            std::map<int, double> least, median;
            for (const int n : sizes) {
                const std::vector<double>& times = runs[kind][n][step];
                least[n] = Least(times);
                median[n] = Median(times);
                // Microseconds per component, or per operation.
                const double us = PerOperation(step) ? least[n] * 1e6 : least[n] * 1e6 / n;
                std::printf(" %9.3f %s", us, PerOperation(step) ? "op" : "  ");
            }
            if (!quick && least[10000] <= 0) { // nothing to time: the kind takes no focus
                std::printf(" %8s  %8s", "-", "-");
            } else if (!quick) {
                const double ratio = least[100000] / least[10000];
                missed = missed || ratio > 12.0;
                std::printf(" %8.1f%s %8.1f", ratio, ratio > 12.0 ? "!" : " ", median[100000] / median[10000]);
            }
            std::printf("\n");
        }
    }
    std::printf("(microseconds per component, or per operation where marked op: the least of %d runs at 100k, of "
                "%d at 1k and 10k, in %d rounds; the last column is the ratio of the medians)\n",
                rounds * RunsAt(100000), rounds * RunsAt(10000), rounds);
    ReportMemory();
    if (missed)
        std::printf("\nA step grows faster than the form (100k/10k above 12).\n");
    return missed ? 1 : 0;
}

// One kind at one size, for a profiler: the steps' times in seconds, one line per run.
int ProfileOne(const std::string& kindName, int n)
{
    static const std::map<std::string, TKind> names = {
        {"fade", TKind::Fade}, {"grad", TKind::Grad}, {"shine", TKind::Shine}, {"mixed", TKind::Overlap}};
    const auto it = names.find(kindName);
    if (it == names.end() || n < 1) {
        std::fprintf(stderr, "bench_scale --one fade|grad|shine|mixed N\n");
        return 2;
    }
    const int repeats = std::max(1, std::getenv("REPEATS") ? std::atoi(std::getenv("REPEATS")) : 1);
    for (int r = 0; r < repeats; ++r) {
        const TTimes t = RunOnce(it->second, n);
        for (const std::string& step : kSteps)
            std::printf("%s %.4f  ", step.c_str(), t.at(step));
        std::printf("\n");
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    hx::EnsureGuiSession(&argc, argv);
    hx::Application->Initialize();
    hx::RegisterFrameworkClasses();
    hx::RegisterGradbox();
    hx::RegisterGlowfadebutton();
    hx::RegisterShinespdbtn();
    if (argc == 4 && std::string(argv[1]) == "--one")
        return ProfileOne(argv[2], std::atoi(argv[3]));
    if (argc == 2 && std::string(argv[1]) == "--memory") {
        ReportMemory();
        return 0;
    }
    const bool quick = argc > 1 && std::string(argv[1]) == "--quick";
    return Main(quick);
}
