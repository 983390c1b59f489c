#pragma once
// TChildGrid: where a container's children are, so that the questions asked per pointer move
// and per paint (which children meet this rectangle, which is the last one under this
// point) cost what the answer holds, not what the container holds.
//
// The children's bounding box is cut into square cells, about one per child; each cell lists,
// in creation order, the children whose bounds meet it. A child that would cover many cells
// (a backdrop) goes on one short list of its own that every question reads. The grid is
// built at the first question after the children changed (added, removed, moved or resized),
// so building a form of n controls costs one build, O(n), however many there are.
#include <cstddef>
#include <vector>

#include "framework/core/Types.h"

namespace hx {

class TControl;

class TChildGrid {
public:
    // The children changed: the grid is rebuilt at the next question.
    void Invalidate() { FValid = false; }
    // The places (indices into children) of the children whose bounds meet r, ascending.
    // Only what the grid holds near r: the caller still tests each one's bounds.
    void Meeting(const std::vector<TControl*>& children, const TRect& r, std::vector<int>& out);
    // The last place whose child holds p and passes accept, or -1. Allocates nothing (the
    // grid aside, when it is rebuilt): it reads the one cell under p and the large list.
    template <class F>
    int LastAt(const std::vector<TControl*>& children, const TPoint& p, F&& accept);

private:
    // The cell under p, or -1 off the grid.
    int CellAt(const TPoint& p) const;
    void Build(const std::vector<TControl*>& children);
    // The cell columns and rows r covers, clamped to the grid; false when it misses the grid.
    bool CellRange(const TRect& r, int& c0, int& r0, int& c1, int& r1) const;

    bool FValid = false;
    TRect FArea;
    int FCell = 1;
    int FColumns = 0, FRows = 0;
    std::vector<int> FCellStart; // cell k lists FItems[FCellStart[k] .. FCellStart[k + 1])
    std::vector<int> FItems;
    std::vector<int> FLarge; // children that would cover too many cells, ascending
};

template <class F>
int TChildGrid::LastAt(const std::vector<TControl*>& children, const TPoint& p, F&& accept)
{
    if (!FValid)
        Build(children);
    const int k = CellAt(p);
    // Two ascending lists walked from their ends together: the cell's and the large one.
    int a = k < 0 ? -1 : FCellStart[static_cast<std::size_t>(k) + 1] - 1;
    const int aEnd = k < 0 ? 0 : FCellStart[static_cast<std::size_t>(k)];
    int b = static_cast<int>(FLarge.size()) - 1;
    while (a >= aEnd || b >= 0) {
        const bool fromCell =
            b < 0 || (a >= aEnd && FItems[static_cast<std::size_t>(a)] > FLarge[static_cast<std::size_t>(b)]);
        const int place = fromCell ? FItems[static_cast<std::size_t>(a--)] : FLarge[static_cast<std::size_t>(b--)];
        if (accept(children[static_cast<std::size_t>(place)]))
            return place;
    }
    return -1;
}

} // namespace hx
