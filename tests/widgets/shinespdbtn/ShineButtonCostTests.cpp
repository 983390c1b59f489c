// What a shine button costs the heap. Its colour sets, fonts and glyph are held inside it,
// and its six bound events (colour sets, fonts, glyph, timer) hold their bound member inside
// them.
#include <gtest/gtest.h>

#include "tests/support/HeapBlocks.h"
#include "widgets/shinespdbtn/Shinespdbtn.h"

namespace hx::test {
namespace {

// The object (the control's constraints, font and canvas, the two colour sets, the two fonts
// and the glyph inside it), the canvas's font, pen and brush, the glyph's image, its timer and
// the list it owns the timer in.
TEST(ShineButtonCost, EachButtonTakesSevenBlocksWithItsPartsHeldInPlace)
{
    ExpectHeapBlocksEach<TShineSpeedButton>(7);
}

} // namespace
} // namespace hx::test
