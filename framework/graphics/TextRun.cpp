#include "framework/graphics/TextRun.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QString>

#include "framework/graphics/FontPrivate.h"

namespace hx {

namespace {

bool gRunsKept = true;

// The scratch is one byte a pixel: white text on black is either byte, and a small image
// stays in the cache between the drawing and the reading.
using TScratchPixel = std::uint8_t;
constexpr TScratchPixel kScratchPaper = 0x00;
constexpr TScratchPixel kScratchInk = 0xFF;

// The area that can hold the text's pixels, relative to its origin: its cell, with room
// around it so that a glyph reaching past it (an italic overhang) is still seen, and seen to
// reach the edge if it does (the rendering is then not used). The marks of plain ASCII that
// stand apart from their strokes (dots, quotes) lie inside the cell, so the room need only
// catch overhangs; other text may stack accents that stand apart above or below the cell,
// so its ink box is measured and added, with more room.
QRect ScratchBox(const TFont& font, const std::string& text)
{
    const QFontMetrics& metrics = FaceOf(font).Metrics;
    const QRect cell(0, -metrics.ascent(), std::max(1, TextMetricsOf(font, text).Advance),
                     metrics.ascent() + metrics.descent());
    const bool ascii =
        std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii) {
        const int margin = 2 + metrics.height() / 4;
        return cell.adjusted(-margin, -margin, margin, margin);
    }
    const int margin = 2 + metrics.height() / 2;
    return cell.united(TextInkOf(font, text)).adjusted(-margin, -margin, margin, margin);
}

// An image and a painter on it, white on black in a face, for rendering texts: kept from
// text to text, since beginning a painter on a fresh image and giving it a face costs about
// as much as shaping a short text.
class TScratch {
public:
    // The painter, in face's font, over an image whose [0, size) is paper; null when no image
    // of that size can be made.
    QPainter* Prepare(const TFontFace& face, const QSize& size)
    {
        if (size.width() > FImage.width() || size.height() > FImage.height())
            Grow(size);
        if (!FPainter)
            return nullptr;
        if (FFace != &face) {
            FPainter->setFont(face.Face);
            FFace = &face;
        }
        for (int y = 0; y < size.height(); ++y)
            std::fill_n(Row(y), size.width(), kScratchPaper);
        return FPainter.get();
    }
    TScratchPixel* Row(int y) { return FBits + static_cast<std::ptrdiff_t>(y) * FStride; }

private:
    void Grow(const QSize& size)
    {
        FPainter.reset();
        FFace = nullptr;
        FImage = QImage(std::max(size.width(), FImage.width()), std::max(size.height(), FImage.height()),
                        QImage::Format_Grayscale8);
        if (FImage.isNull())
            return;
        FBits = FImage.bits();
        FStride = FImage.bytesPerLine();
        FPainter = std::make_unique<QPainter>(&FImage);
        FPainter->setRenderHint(QPainter::Antialiasing, false);
        FPainter->setRenderHint(QPainter::TextAntialiasing, false);
        FPainter->setPen(QColor(kScratchInk, kScratchInk, kScratchInk));
    }

    QImage FImage;
    std::unique_ptr<QPainter> FPainter; // active on FImage, or null
    const TFontFace* FFace = nullptr;   // the painter's font
    TScratchPixel* FBits = nullptr;
    qsizetype FStride = 0;
};

// The first pixel of row at or after x that is not paper, or width. Most of the scratch is
// paper: it is passed over four pixels at a time.
int SkipPaper(const TScratchPixel* row, int x, int width)
{
    static_assert(kScratchPaper == 0);
    for (; x + 8 <= width; x += 8) {
        std::uint64_t eight = 0;
        std::memcpy(&eight, row + x, sizeof eight);
        if (eight != 0)
            break;
    }
    while (x < width && row[x] == kScratchPaper)
        ++x;
    return x;
}

// A text rendered in scratch space as the canvas draws it (same face, same hints), white on
// black. Texts of up to a line of about 4,000 pixels use the scratch kept for every text;
// a longer one gets its own, freed with it, so that one long text does not hold memory for
// the rest of the process.
class TRendering {
public:
    TRendering(const TFont& font, const std::string& text) : FBox(ScratchBox(font, text))
    {
        TScratch* scratch = &Shared();
        if (FBox.width() > kSharedWidth || FBox.height() > kSharedHeight) {
            FOwn = std::make_unique<TScratch>();
            scratch = FOwn.get();
        }
        if (QPainter* painter = scratch->Prepare(FaceOf(font), FBox.size())) {
            painter->drawText(QPoint(-FBox.left(), -FBox.top()),
                              QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
            FScratch = scratch;
        }
    }

    // The box drawn in, relative to the text's origin.
    const QRect& Box() const { return FBox; }
    // Row y of the box (0 at its top).
    const TScratchPixel* Row(int y) const { return FScratch->Row(y); }
    // Whether the box holds nothing but paper and ink, and no ink on its edge: then the
    // text's pixels are the same wherever and in whatever colour it is drawn.
    bool Exact() const;

private:
    static constexpr int kSharedWidth = 4096, kSharedHeight = 256;
    static TScratch& Shared()
    {
        static auto* scratch = new TScratch; // never freed, as the faces are not
        return *scratch;
    }

    QRect FBox;
    std::unique_ptr<TScratch> FOwn;
    TScratch* FScratch = nullptr; // null: nothing could be drawn
};

bool TRendering::Exact() const
{
    if (!FScratch)
        return false;
    const int width = FBox.width(), height = FBox.height();
    const auto paper = [&](int y) {
        return std::all_of(Row(y), Row(y) + width, [](TScratchPixel p) { return p == kScratchPaper; });
    };
    if (!paper(0) || !paper(height - 1))
        return false;
    std::uint32_t stray = 0;
    for (int y = 1; y < height - 1; ++y) {
        const TScratchPixel* row = Row(y);
        stray |= static_cast<std::uint32_t>(row[0] ^ kScratchPaper) | (row[width - 1] ^ kScratchPaper);
        for (int x = 1; x < width - 1; ++x) // no early exit, so that it is vectorised
            stray |=
                static_cast<std::uint32_t>(row[x] != kScratchPaper) & static_cast<std::uint32_t>(row[x] != kScratchInk);
    }
    return stray == 0;
}

// The run of text: its ink row by row if the rendering is exact; otherwise no spans, and
// not exact.
void Render(const TFont& font, const std::string& text, TTextRun& run)
{
    run.Rendered = true;
    run.Exact = false;
    run.Spans.clear();
    run.Ink = TRect{};
    const TRendering rendering(font, text);
    if (!rendering.Exact())
        return;
    const QRect& box = rendering.Box();
    for (int y = 0; y < box.height(); ++y) {
        const TScratchPixel* row = rendering.Row(y);
        for (int x = SkipPaper(row, 0, box.width()); x < box.width(); x = SkipPaper(row, x, box.width())) {
            const int start = x;
            while (row[x] == kScratchInk) // the edge is paper
                ++x;
            run.Spans.push_back(TInkSpan{start + box.left(), y + box.top(), x - start});
            run.Ink = UnionRect(run.Ink, TRect{start + box.left(), y + box.top(), x + box.left(), y + box.top() + 1});
        }
    }
    run.Exact = true;
}

} // namespace

TTextRun* TKeptTextRuns::Use(const std::string& text)
{
    if (auto found = FIndex.find(text); found != FIndex.end()) {
        FOrder.splice(FOrder.begin(), FOrder, found->second);
        return &FOrder.front().Run;
    }
    if (FirstSighting(text))
        return nullptr;
    FOrder.push_front(TEntry{text, TTextRun{}, 0});
    FIndex.emplace(FOrder.front().Text, FOrder.begin());
    return &FOrder.front().Run;
}

bool TKeptTextRuns::FirstSighting(std::string_view text)
{
    if (!FSightings)
        FSightings = std::make_unique<std::array<std::size_t, kSets * kWays>>();
    // Zero marks an empty way; a text whose hash is zero counts as seen before.
    const std::size_t hash = std::hash<std::string_view>{}(text);
    std::size_t* set = FSightings->data() + hash % kSets * kWays;
    std::size_t* const end = set + kWays;
    std::size_t* way = std::find(set, end, hash);
    const bool first = way == end;
    // The text moves to the front of its set; a new one pushes the oldest out.
    std::copy_backward(set, first ? end - 1 : way, first ? end : way + 1);
    set[0] = hash;
    return first && hash != 0;
}

std::size_t TKeptTextRuns::CostOf(const TEntry& entry)
{
    // The list node and the index's node and bucket, roughly: enough that a flood of empty
    // texts is bounded too.
    constexpr std::size_t kBookkeeping = sizeof(TEntry) + 64;
    return kBookkeeping + entry.Text.capacity() + entry.Run.Spans.capacity() * sizeof(TInkSpan);
}

void TKeptTextRuns::Trim()
{
    if (FOrder.empty())
        return;
    TEntry& front = FOrder.front();
    FBytes -= front.Cost;
    front.Cost = CostOf(front);
    FBytes += front.Cost;
    while (FBytes > kBudgetBytes && FOrder.size() > 1) {
        const TEntry& last = FOrder.back();
        FBytes -= last.Cost;
        FIndex.erase(last.Text);
        FOrder.pop_back();
    }
}

const TTextRun& TextRunOf(const TFont& font, const std::string& text)
{
    static const TTextRun unrendered;
    TFontFace& face = FaceOf(font);
    TTextRun* run = face.Runs.Use(text);
    if (!run)
        return unrendered;
    if (!run->Rendered) {
        Render(font, text, *run);
        run->Spans.shrink_to_fit();
    }
    face.Runs.Trim();
    return *run;
}

bool DrawUnkeptText(const TFont& font, const std::string& text, const TCanvasTarget& target, int left, int baseline,
                    const TRect& limit, std::uint32_t ink, TRect& written)
{
    written = TRect{};
    const TRendering rendering(font, text);
    if (!rendering.Exact())
        return false;
    const QRect& box = rendering.Box();
    const int dx = left + box.left(), dy = baseline + box.top(); // the box's place in the image
    TRect area;
    if (!IntersectRect(area, Bounds(dx, dy, box.width(), box.height()), limit))
        return true;
    for (int y = area.Top; y < area.Bottom; ++y) {
        const TScratchPixel* from = rendering.Row(y - dy) + (area.Left - dx);
        const int width = area.Width();
        int first = 0, last = width - 1;
        while (first <= last && from[first] != kScratchInk)
            ++first;
        if (first > last)
            continue;
        while (from[last] != kScratchInk)
            --last;
        std::uint32_t* to = target.Bits + static_cast<std::ptrdiff_t>(y) * target.StrideWords + area.Left;
        for (int x = first; x <= last; ++x) // a select, no branch: vectorised
            to[x] = from[x] == kScratchInk ? ink : to[x];
        written = UnionRect(written, TRect{area.Left + first, y, area.Left + last + 1, y + 1});
    }
    return true;
}

const TKeptTextRuns& KeptTextRunsOf(const TFont& font)
{
    return FaceOf(font).Runs;
}

TRect DrawTextRun(const TTextRun& run, const TCanvasTarget& target, int left, int baseline, const TRect& limit,
                  std::uint32_t ink)
{
    for (const TInkSpan& span : run.Spans) {
        const long long y = static_cast<long long>(baseline) + span.Y;
        if (y < limit.Top || y >= limit.Bottom)
            continue;
        const long long start = static_cast<long long>(left) + span.X;
        const long long from = std::max<long long>(start, limit.Left);
        const long long to = std::min<long long>(start + span.Length, limit.Right);
        if (from >= to)
            continue;
        std::uint32_t* row = target.Bits + static_cast<std::ptrdiff_t>(y) * target.StrideWords;
        std::fill(row + from, row + to, ink);
    }
    TRect inkBox = run.Ink;
    OffsetRect(inkBox, left, baseline);
    TRect written;
    IntersectRect(written, inkBox, limit);
    return written;
}

void SetTextRunsKept(bool kept)
{
    gRunsKept = kept;
}

bool TextRunsKept()
{
    return gRunsKept;
}

} // namespace hx
