/*
 * Checks two launch feedback helpers. LaunchRemoveMessage writes "remove: ID=" plus the id,
 * quoting the id only when it holds a space, a quote or a backslash, and escaping those last two.
 * LaunchMessagePieces cuts a message and its closing NUL into 20-byte pieces, padding the last
 * piece with NULs.
 */
#include "framework/runtime/LaunchFeedback.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hx {
namespace {

TEST(LaunchFeedback, RemoveMessageQuotesOnlyWhereTheIdNeedsIt)
{
    struct {
        const char* id;
        const char* message;
    } const cases[] = {
        {"openbox-1234-host-Hexatint91-0_TIME567", "remove: ID=openbox-1234-host-Hexatint91-0_TIME567"},
        {"with space_TIME1", "remove: ID=\"with space_TIME1\""},
        {"a\"b", "remove: ID=\"a\\\"b\""},
        {"a\\b", "remove: ID=\"a\\\\b\""},
        {"", "remove: ID="},
    };
    // The id is streamed with a failure so it names the failing case; the empty id shows that
    // nothing is quoted for it.
    for (const auto& c : cases)
        EXPECT_EQ(LaunchRemoveMessage(c.id), c.message) << c.id;
}

TEST(LaunchFeedback, PiecesAreTwentyBytesEndingInANul)
{
    using Pieces = std::vector<std::string>;
    const std::string nineteen(19, 'x');
    const std::string twenty(20, 'y');
    EXPECT_EQ(LaunchMessagePieces(nineteen), (Pieces{nineteen + '\0'}));
    // A message of exactly one piece's length needs a second piece for its NUL alone.
    EXPECT_EQ(LaunchMessagePieces(twenty), (Pieces{twenty, std::string(20, '\0')}));
    EXPECT_EQ(LaunchMessagePieces("remove: ID=abc_TIME1"), (Pieces{"remove: ID=abc_TIME1", std::string(20, '\0')}));
    // 18 bytes plus the NUL make 19, so one more NUL pads this single piece to 20.
    EXPECT_EQ(LaunchMessagePieces("remove: ID=a_TIME2"), (Pieces{std::string("remove: ID=a_TIME2\0\0", 20)}));
}

} // namespace
} // namespace hx
