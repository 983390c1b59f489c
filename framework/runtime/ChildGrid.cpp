/*
 * Finds which children of a container meet a rectangle or lie under a point by filing child
 * indices into square cells over the children's bounding box. Build stores the cells as one packed
 * array, with FCellStart giving each cell's slice of FItems. Children spanning more than sixteen
 * cells go to FLarge instead. Meeting and LastAt rebuild first whenever Invalidate has cleared
 * FValid.
 */
#include "framework/runtime/ChildGrid.h"

#include <algorithm>
#include <cmath>

#include "framework/runtime/Control.h"

namespace hx {

namespace {

// A child meeting more cells than this goes on the large list.
constexpr long long kMaxCellsPerChild = 16;

// Rounds toward minus infinity for a positive b, unlike built-in division: FloorDiv(-3, 2) is -2,
// not -1.
int FloorDiv(int a, int b)
{
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

} // namespace

bool TChildGrid::CellRange(const TRect& r, int& c0, int& r0, int& c1, int& r1) const
{
    TRect part;
    if (!IntersectRect(part, r, FArea))
        return false;
    c0 = FloorDiv(part.Left - FArea.Left, FCell);
    r0 = FloorDiv(part.Top - FArea.Top, FCell);
    // Right and Bottom are exclusive, so the last covered pixel is one before them: with a cell of
    // 100, a rectangle ending at 200 covers column 1, not column 2.
    c1 = std::min(FColumns - 1, FloorDiv(part.Right - 1 - FArea.Left, FCell));
    r1 = std::min(FRows - 1, FloorDiv(part.Bottom - 1 - FArea.Top, FCell));
    return true;
}

int TChildGrid::CellAt(const TPoint& p) const
{
    if (!PtInRect(FArea, p))
        return -1;
    return (p.Y - FArea.Top) / FCell * FColumns + (p.X - FArea.Left) / FCell;
}

// Two passes over the children (count, then place), so the cells are one array: no
// allocation per cell, and a question reads memory that lies together.
void TChildGrid::Build(const std::vector<TControl*>& children)
{
    FValid = true;
    FArea = TRect{};
    FItems.clear();
    FLarge.clear();
    for (const TControl* c : children)
        if (!c->BoundsRect().IsEmpty())
            FArea = UnionRect(FArea, c->BoundsRect());
    const long long n = std::max<long long>(1, static_cast<long long>(children.size()));
    const double area = static_cast<double>(FArea.Width()) * FArea.Height();
    // About one cell per child. A 400 × 300 box with 12 children gives 10000 per child, so a cell
    // of 100, 4 columns and 3 rows. The max keeps FCell at least 1 for an empty box.
    FCell = std::max(1, static_cast<int>(std::ceil(std::sqrt(area / static_cast<double>(n)))));
    FColumns = FArea.IsEmpty() ? 0 : (FArea.Width() + FCell - 1) / FCell;
    FRows = FArea.IsEmpty() ? 0 : (FArea.Height() + FCell - 1) / FCell;
    // The extra entry lets cell k's end always be read as FCellStart[k + 1].
    FCellStart.assign(static_cast<size_t>(FColumns) * FRows + 1, 0);

    auto eachCell = [&](const TControl* c, auto&& fn) {
        int c0, r0, c1, r1;
        if (!CellRange(c->BoundsRect(), c0, r0, c1, r1))
            return;
        for (int row = r0; row <= r1; ++row)
            for (int col = c0; col <= c1; ++col)
                fn(static_cast<size_t>(row) * FColumns + col);
    };
    auto isLarge = [&](const TControl* c) {
        int c0, r0, c1, r1;
        return CellRange(c->BoundsRect(), c0, r0, c1, r1) &&
               static_cast<long long>(c1 - c0 + 1) * (r1 - r0 + 1) > kMaxCellsPerChild;
    };
    // Counts land one slot ahead, so the running sum below turns them into each cell's start.
    for (const TControl* c : children)
        if (!isLarge(c))
            eachCell(c, [&](size_t k) { ++FCellStart[k + 1]; });
    for (size_t k = 1; k < FCellStart.size(); ++k)
        FCellStart[k] += FCellStart[k - 1];
    FItems.resize(static_cast<size_t>(FCellStart.back()));
    // One write cursor per cell; filling children in index order keeps every cell's list
    // ascending.
    std::vector<int> next(FCellStart.begin(), FCellStart.end() - 1);
    for (size_t i = 0; i < children.size(); ++i) {
        if (isLarge(children[i])) {
            FLarge.push_back(static_cast<int>(i));
            continue;
        }
        eachCell(children[i], [&](size_t k) { FItems[static_cast<size_t>(next[k]++)] = static_cast<int>(i); });
    }
}

void TChildGrid::Meeting(const std::vector<TControl*>& children, const TRect& r, std::vector<int>& out)
{
    if (!FValid)
        Build(children);
    // A question about the whole area (a first paint) gets every child, without sorting.
    TRect whole;
    // Returns every index, including children with empty bounds that no cell holds.
    if (IntersectRect(whole, r, FArea) && whole == FArea) {
        out.resize(children.size());
        for (size_t i = 0; i < out.size(); ++i)
            out[i] = static_cast<int>(i);
        return;
    }
    out.assign(FLarge.begin(), FLarge.end());
    int c0, r0, c1, r1;
    if (CellRange(r, c0, r0, c1, r1))
        for (int row = r0; row <= r1; ++row)
            for (int col = c0; col <= c1; ++col) {
                const size_t k = static_cast<size_t>(row) * FColumns + col;
                out.insert(out.end(), FItems.begin() + FCellStart[k], FItems.begin() + FCellStart[k + 1]);
            }
    // Each cell is in creation order; several cells (and the large list) are merged.
    std::sort(out.begin(), out.end());
    // A child meeting several of the cells appears once per cell.
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

} // namespace hx
