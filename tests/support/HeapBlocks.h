#pragma once
// How many heap blocks a widget takes when it is made on a form. A form of 100,000 of them
// touches every block of every one while it is read, painted and freed, so one block more
// per control is a form that reads slower.
#include <gtest/gtest.h>

#include "framework/runtime/Form.h"
#include "framework/services/RecordingPlatform.h"
#include "tests/support/AllocationCounter.h"

namespace hx::test {

// Makes 64 controls of class TWidget on one form and expects `each` blocks a control. The
// form's lists and tables grow as well, shared by all of them: up to 16 blocks in all.
template <class TWidget>
void ExpectHeapBlocksEach(long each)
{
    TPlatformScope platform;
    TForm form(nullptr);
    constexpr long n = 64;
    const TAllocationStats made = AllocationsDuring([&] {
        for (long i = 0; i < n; ++i)
            new TWidget(&form);
    });
    EXPECT_GE(made.Count, n * each) << "blocks for " << n << " controls";
    EXPECT_LE(made.Count, n * each + 16) << "blocks for " << n << " controls";
}

} // namespace hx::test
