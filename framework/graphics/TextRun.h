#pragma once
// TTextRun: the pixels a line of text covers, rendered once per face and text and then kept,
// so that drawing the same caption again (every paint of a swatch, every fade tick) writes
// ink over known pixels instead of shaping and rasterising the text again.
//
// Text is drawn without antialiasing, so each pixel of it is either the ink or untouched:
// one run serves every colour and every position. A text whose rendering is not of that
// kind (a face that blends its edges all the same) is marked inexact and is drawn by the
// toolkit each time, so the pixels never differ from what the toolkit would draw.
#include <array>
#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "framework/graphics/Canvas.h"

namespace hx {

// One row's stretch of ink, relative to the text's origin on the baseline.
struct TInkSpan {
    int X = 0, Y = 0, Length = 0;
};

struct TTextRun {
    bool Rendered = false;       // false until the text is drawn a second time
    bool Exact = false;          // false: draw through the toolkit
    std::vector<TInkSpan> Spans; // row by row, top to bottom, each row left to right
    TRect Ink;                   // the spans' bounding box, relative to the origin
};

// The runs kept for one face, bounded in bytes (text, ink spans and bookkeeping): when a new
// or newly rendered run takes the total past the budget, the runs used least recently go,
// so the captions a window repaints stay kept whatever other texts pass through the face.
//
// A text is kept from the second time it is asked for. The first time only its hash is
// noted, among the last four noted in its set of a small table (a text asked for again
// after four others of its set forgets it was seen): a form of 100,000 different captions,
// each drawn once, then costs no allocation and evicts nothing.
class TKeptTextRuns {
public:
    static constexpr std::size_t kBudgetBytes = 2 * 1024 * 1024;

    // The run kept for text, now the most recently used, or null when text is not kept:
    // seen for the first time (as far as the table of first sightings knows), it is noted
    // there. The pointer holds until the next call.
    TTextRun* Use(const std::string& text);
    // Counts what the most recently used run holds now (it may have been rendered since),
    // then drops the least recently used others until the budget holds.
    void Trim();

    std::size_t Bytes() const { return FBytes; }
    std::size_t Count() const { return FOrder.size(); }

private:
    struct TEntry {
        std::string Text;
        TTextRun Run;
        std::size_t Cost = 0;
    };
    static std::size_t CostOf(const TEntry& entry);
    // True the first time text's hash is offered (or after another text took its slot).
    bool FirstSighting(std::string_view text);

    // Most recently used first; the index's keys are views of the entries' texts.
    std::list<TEntry> FOrder;
    // Hashes of texts asked for, in sets of kWays by the hash's low bits, most recent first;
    // made at the first sighting.
    static constexpr std::size_t kSets = 1024, kWays = 4;
    std::unique_ptr<std::array<std::size_t, kSets * kWays>> FSightings;
    std::unordered_map<std::string_view, std::list<TEntry>::iterator> FIndex;
    std::size_t FBytes = 0;
};

// The run of text in font's face, shared by every font of the same face (name, height,
// charset, style); the colour is not part of it. It is kept when the text is asked for the
// second time: a text drawn only once (each caption of the first frame) takes no room among
// the kept runs, and the first call returns a run that is not rendered. The reference holds
// until the next call.
const TTextRun& TextRunOf(const TFont& font, const std::string& text);
// Draws text that has no kept run (drawn for the first time) as its run would: rendered now
// in scratch space and its ink copied onto target at (left, baseline), inside limit. False,
// with nothing drawn, when that rendering is not exact: the caller draws it through the
// toolkit. written: the box of the pixels written.
bool DrawUnkeptText(const TFont& font, const std::string& text, const TCanvasTarget& target, int left, int baseline,
                    const TRect& limit, std::uint32_t ink, TRect& written);
// The runs kept for font's face (tests look at their size).
const TKeptTextRuns& KeptTextRunsOf(const TFont& font);

// Writes ink over the run's pixels with its origin at (left, baseline), inside limit (image
// coordinates; limit lies within the target's image). Returns a box that holds every pixel
// written: the run's ink box, within limit.
TRect DrawTextRun(const TTextRun& run, const TCanvasTarget& target, int left, int baseline, const TRect& limit,
                  std::uint32_t ink);

// Whether canvases draw text from kept runs (the default) or through the toolkit every
// time; tests compare the two.
void SetTextRunsKept(bool kept);
bool TextRunsKept();

} // namespace hx
