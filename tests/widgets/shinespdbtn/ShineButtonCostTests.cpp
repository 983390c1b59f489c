// What a shine button costs the heap. Its six bound events (colour sets, fonts, glyph, timer)
// hold their bound member inside them.
#include <gtest/gtest.h>

#include "tests/support/HeapBlocks.h"
#include "widgets/shinespdbtn/Shinespdbtn.h"

namespace hx::test {
namespace {

// The object (the control's constraints, font and canvas inside it), the canvas's font, pen
// and brush, its two colour sets, its own two fonts, its glyph (the bitmap and its image), its
// timer and the list it owns the timer in.
TEST(ShineButtonCost, EachButtonTakesTwelveBlocksWithItsEventsBoundInPlace)
{
    ExpectHeapBlocksEach<TShineSpeedButton>(12);
}

} // namespace
} // namespace hx::test
