// Component names: unique among an owner's components whatever their case, found through
// the owner's index, kept right through renaming, freeing and re-owning; and what reading a
// large description costs in name comparisons.
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <map>
#include <memory>
#include <string>

#include "StreamingFixture.h"
#include "framework/core/Exception.h"
#include "framework/streaming/FormReader.h"

namespace hx::test {
namespace {

std::string DuplicateError(TComponent& c, const std::string& name)
{
    try {
        c.SetName(name);
    } catch (const EComponentError& e) {
        return e.Message();
    }
    return "no error";
}

std::string Upper(std::string s)
{
    for (char& ch : s)
        if (ch >= 'a' && ch <= 'z')
            ch = static_cast<char>(ch - 'a' + 'A');
    return s;
}

TEST(Names, ADuplicateIsRefusedWhateverItsCase)
{
    TComponent owner(nullptr);
    auto* first = new TComponent(&owner);
    first->SetName("Button1");
    auto* second = new TComponent(&owner);
    for (const char* name : {"Button1", "BUTTON1", "button1", "bUTTON1"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(DuplicateError(*second, name), std::string("A component named ") + name + " already exists");
        EXPECT_EQ(second->Name(), "");
    }
    // Its own name in another case is no clash.
    first->SetName("BUTTON1");
    EXPECT_EQ(first->Name(), "BUTTON1");
    // Another owner's components are no clash either.
    TComponent other(nullptr);
    (new TComponent(&other))->SetName("Button1");
    EXPECT_EQ(owner.FindComponent("button1"), first);
}

TEST(Names, FindingIgnoresCaseAndFollowsRenamingFreeingAndReowning)
{
    TComponent owner(nullptr), other(nullptr);
    auto* a = new TComponent(&owner);
    a->SetName("Alpha_1");
    auto* b = new TComponent(&owner);
    b->SetName("Beta");
    for (const char* name : {"Alpha_1", "ALPHA_1", "alpha_1"})
        EXPECT_EQ(owner.FindComponent(name), a) << name;
    EXPECT_EQ(owner.FindComponent("Alpha"), nullptr);
    EXPECT_EQ(owner.FindComponent("Alpha_12"), nullptr);
    EXPECT_EQ(owner.FindComponent("Ä"), nullptr);

    // Renamed: found by the new name only, and the old one is free to take.
    a->SetName("Gamma");
    EXPECT_EQ(owner.FindComponent("alpha_1"), nullptr);
    EXPECT_EQ(owner.FindComponent("GAMMA"), a);
    b->SetName("ALPHA_1");
    EXPECT_EQ(owner.FindComponent("alpha_1"), b);

    // Freed: gone from the index, its name free.
    delete a;
    EXPECT_EQ(owner.FindComponent("Gamma"), nullptr);
    auto* c = new TComponent(&owner);
    c->SetName("gamma");
    EXPECT_EQ(owner.FindComponent("GAMMA"), c);

    // Re-owned: found under the new owner only, and named there against its components.
    other.InsertComponent(c);
    EXPECT_EQ(owner.FindComponent("gamma"), nullptr);
    EXPECT_EQ(other.FindComponent("Gamma"), c);
    auto* d = new TComponent(&other);
    EXPECT_EQ(DuplicateError(*d, "GAMMA"), "A component named GAMMA already exists");
}

// Re-owning does not check names (it never did): of two with one name, the one owned first
// is found, and the other once that one goes.
TEST(Names, OfTwoWithOneNameTheOneOwnedFirstIsFound)
{
    TComponent owner(nullptr), other(nullptr);
    auto* mine = new TComponent(&owner);
    mine->SetName("Same");
    auto* theirs = new TComponent(&other);
    theirs->SetName("SAME");
    owner.InsertComponent(theirs);
    EXPECT_EQ(owner.FindComponent("same"), mine);
    owner.InsertComponent(mine); // re-inserted: now owned last
    EXPECT_EQ(owner.FindComponent("same"), theirs);
    delete theirs;
    EXPECT_EQ(owner.FindComponent("same"), mine);
}

TEST(Names, UnnamedComponentsNeitherClashNorAreFound)
{
    TComponent owner(nullptr);
    for (int i = 0; i < 3; ++i)
        new TComponent(&owner);
    EXPECT_EQ(owner.ComponentCount(), 3);
    EXPECT_EQ(owner.FindComponent(""), nullptr);
    // Named and unnamed again: the name is free once more.
    owner.Components(0)->SetName("Named");
    EXPECT_EQ(owner.FindComponent("named"), owner.Components(0));
    owner.Components(0)->SetName("");
    EXPECT_EQ(owner.FindComponent("named"), nullptr);
    owner.Components(1)->SetName("NAMED");
    EXPECT_EQ(owner.FindComponent("Named"), owner.Components(1));
    EXPECT_EQ(DuplicateError(*owner.Components(2), "1x"), "''1x'' is not a valid component name");
}

// The index through growth and through removals in any order: after each round every
// remaining component is found by its name in another case, and every freed or renamed
// name is gone.
TEST(Names, TheIndexStaysRightThroughManyRemovalsAndRenamings)
{
    TComponent owner(nullptr);
    std::map<std::string, TComponent*> expected; // by the name in lower case
    for (int i = 0; i < 3000; ++i) {
        auto* c = new TComponent(&owner);
        c->SetName("Item" + std::to_string(i));
        expected["item" + std::to_string(i)] = c;
    }
    auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        for (const auto& [lower, c] : expected)
            ASSERT_EQ(owner.FindComponent(Upper(lower)), c) << lower;
    };
    check("built");
    std::uint32_t seed = 12345;
    auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    for (int round = 0; round < 2000; ++round) {
        auto it = expected.begin();
        std::advance(it, static_cast<long>(next() % expected.size()));
        const std::string gone = it->first;
        if (round % 3 == 0) { // renamed
            TComponent* c = it->second;
            expected.erase(it);
            c->SetName("Renamed" + std::to_string(round));
            expected["renamed" + std::to_string(round)] = c;
        } else {
            delete it->second;
            expected.erase(it);
        }
        ASSERT_EQ(owner.FindComponent(gone), nullptr) << gone;
    }
    check("after removals and renamings");
    EXPECT_EQ(owner.ComponentCount(), static_cast<int>(expected.size()));
}

// Reading n named components, each referring to the one before, costs a few name
// comparisons each: a scan of the owner's components per name would cost n²/2 of them
// (200 million here).
TEST(Names, ReadingTwentyThousandComponentsComparesFewNames)
{
    RegisterSampleClasses();
    constexpr int n = 20000;
    std::string text = "object Form1: TSampleForm\n";
    for (int i = 0; i < n; ++i) {
        text += "  object Item" + std::to_string(i) + ": TItem\n";
        if (i > 0)
            text += "    Buddy = ITEM" + std::to_string(i - 1) + "\n";
        text += "  end\n";
    }
    text += "  object TItem\n  end\nend\n";
    std::vector<std::string> log;
    TItem::Log = &log;
    auto form = std::make_unique<TSampleForm>(nullptr);
    const std::uint64_t before = NameComparisonCount();
    ReadComponent(form.get(), text, "many.hxf");
    const std::uint64_t compared = NameComparisonCount() - before;
    TItem::Log = nullptr;
    ASSERT_EQ(form->ComponentCount(), n + 1);
    EXPECT_EQ(static_cast<TItem*>(form->FindComponent("item7"))->Buddy(), form->FindComponent("Item6"));
    EXPECT_LE(compared, 4u * n);
}

} // namespace
} // namespace hx::test
