#include "framework/core/Component.h"

#include <algorithm>
#include <bit>
#include <iterator>
#include <string_view>
#include <strings.h>
#include <unordered_set>

#include "framework/core/Exception.h"

namespace hx {

namespace {

std::uint64_t gNameComparisons = 0;

// Names compare as strcasecmp does. A valid name is ASCII, and two ASCII strings that
// strcasecmp finds equal are equal with ASCII letters folded (a locale can only make it
// stricter, never looser, on ASCII), so the index groups names by that folding and
// strcasecmp has the last word.
char FoldAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool IsAscii(std::string_view s)
{
    return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool SameName(const std::string& a, const std::string& b)
{
    ++gNameComparisons;
    return a.size() == b.size() && strcasecmp(a.c_str(), b.c_str()) == 0;
}

} // namespace

std::uint64_t NameComparisonCount()
{
    return gNameComparisons;
}

// The named components of one owner, by the hash of their names with ASCII letters folded
// (FNV-1a): an open-addressed table of (hash, component) slots, probed linearly, at most
// half full. A name is stored once, in its component; the table holds its hash, so a
// lookup, an insertion or a growth reads only the table's own contiguous slots, never a
// component (nodes of a linked hash table, spread through the memory of a large form,
// made every lookup a few cache misses there).
class TComponent::TNameIndex {
public:
    static std::size_t HashOf(std::string_view name) noexcept
    {
        std::uint64_t h = 14695981039346656037ull;
        for (const char c : name)
            h = (h ^ static_cast<unsigned char>(FoldAscii(c))) * 1099511628211ull;
        return static_cast<std::size_t>(h);
    }

    void Insert(std::size_t hash, TComponent* component)
    {
        if ((FCount + 1) * 2 > FSlots.size())
            Grow();
        Place(hash, component);
        ++FCount;
    }

    // Calls f with every component whose name has this hash.
    template <class F>
    void ForEach(std::size_t hash, F f) const
    {
        if (FSlots.empty())
            return;
        for (std::size_t i = Home(hash); FSlots[i].Component; i = Next(i))
            if (FSlots[i].Hash == hash)
                f(FSlots[i].Component);
    }

    // Takes component out; the later slots of its run move back into the gap, so that every
    // entry stays reachable from its home slot without markers for removed ones.
    void Erase(std::size_t hash, const TComponent* component)
    {
        if (FSlots.empty())
            return;
        std::size_t gap = Home(hash);
        while (FSlots[gap].Component && FSlots[gap].Component != component)
            gap = Next(gap);
        if (!FSlots[gap].Component)
            return;
        for (std::size_t j = Next(gap); FSlots[j].Component; j = Next(j)) {
            const std::size_t home = Home(FSlots[j].Hash);
            // The entry at j may fill the gap unless its home lies cyclically in (gap, j].
            const bool staysPut = gap <= j ? (gap < home && home <= j) : (gap < home || home <= j);
            if (!staysPut) {
                FSlots[gap] = FSlots[j];
                gap = j;
            }
        }
        FSlots[gap] = TSlot{};
        --FCount;
    }

private:
    struct TSlot {
        std::size_t Hash = 0;
        TComponent* Component = nullptr; // null: empty
    };

    // The slot a hash starts from: its top bits after a multiplicative mix, since FNV-1a's
    // low bits follow only the low bits of the characters.
    std::size_t Home(std::size_t hash) const { return (hash * 0x9E3779B97F4A7C15ull) >> FShift; }
    std::size_t Next(std::size_t i) const { return (i + 1) & (FSlots.size() - 1); }

    void Place(std::size_t hash, TComponent* component)
    {
        std::size_t i = Home(hash);
        while (FSlots[i].Component)
            i = Next(i);
        FSlots[i] = TSlot{hash, component};
    }

    void Grow()
    {
        std::vector<TSlot> old(FSlots.empty() ? 16 : FSlots.size() * 2);
        old.swap(FSlots);
        FShift = 64 - static_cast<unsigned>(std::countr_zero(FSlots.size()));
        for (const TSlot& s : old)
            if (s.Component)
                Place(s.Hash, s.Component);
    }

    std::vector<TSlot> FSlots; // a power of two in size, or empty
    std::size_t FCount = 0;
    unsigned FShift = 64;
};

bool IsValidIdent(const std::string& name)
{
    if (name.empty())
        return false;
    auto alpha = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; };
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (!alpha(name[0]))
        return false;
    return std::all_of(name.begin() + 1, name.end(), [&](char c) { return alpha(c) || digit(c); });
}

TComponent::TComponent(TComponent* owner)
{
    if (owner)
        owner->InsertComponent(this);
}

TComponent::~TComponent()
{
    FComponentState |= csDestroying;
    // Taken out first: a notified component's handler cannot change the set being walked.
    const std::unordered_set<TComponent*> notifies = std::move(FFreeNotifies);
    FFreeNotifies.clear();
    for (TComponent* c : notifies)
        c->Notification(this, opRemove);
    DestroyComponents();
    if (FOwner)
        FOwner->RemoveComponent(this);
}

void TComponent::SetName(const std::string& name)
{
    if (name == FName)
        return;
    if (!name.empty() && !IsValidIdent(name))
        throw EComponentError("''" + name + "'' is not a valid component name");
    if (!name.empty() && FOwner) {
        TComponent* other = FOwner->FindComponent(name);
        if (other && other != this)
            throw EComponentError("A component named " + name + " already exists");
    }
    if (!FOwner) {
        FName = name;
        return;
    }
    // Out of the owner's index under the old name, in again under the new one.
    FOwner->UnindexName(this);
    FName = name;
    FOwner->IndexName(this);
}

TComponent* TComponent::FindComponent(const std::string& name) const
{
    if (name.empty())
        return nullptr;
    // Only a non-ASCII name, which no component has, could still meet one under an 8-bit
    // locale's folding: that rare question gets the plain scan, as does one asked while
    // this owner frees its components (the index is gone by then).
    if (!IsAscii(name) || (FComponentState & csDestroying))
        return FindComponentByScan(name);
    if (!FNameIndex)
        return nullptr;
    TComponent* found = nullptr;
    FNameIndex->ForEach(TNameIndex::HashOf(name), [&](TComponent* c) {
        if ((!found || c->FOwnedOrder < found->FOwnedOrder) && SameName(c->FName, name))
            found = c;
    });
    return found;
}

TComponent* TComponent::FindComponentByScan(const std::string& name) const
{
    for (TComponent* c : FComponents)
        if (SameName(c->FName, name))
            return c;
    return nullptr;
}

void TComponent::IndexName(TComponent* component)
{
    if (component->FName.empty())
        return;
    if (!FNameIndex)
        FNameIndex = std::make_unique<TNameIndex>();
    FNameIndex->Insert(TNameIndex::HashOf(component->FName), component);
}

void TComponent::UnindexName(TComponent* component)
{
    if (component->FName.empty() || !FNameIndex)
        return;
    FNameIndex->Erase(TNameIndex::HashOf(component->FName), component);
}

void TComponent::SetDesigning(bool designing)
{
    if (designing)
        FComponentState |= csDesigning;
    else
        FComponentState &= ~csDesigning;
    for (TComponent* c : FComponents)
        c->SetDesigning(designing);
}

void TComponent::SetLoading(bool loading)
{
    if (loading)
        FComponentState |= csLoading | csReading;
    else
        FComponentState &= ~(csLoading | csReading);
}

void TComponent::Loaded()
{
    FComponentState &= ~csLoading;
}

namespace {

// Removes one entry, looking from the end: components are freed last first, so the one
// going is usually the last one in the list, and freeing n of them costs O(n).
void EraseFromBack(std::vector<TComponent*>& list, const TComponent* item)
{
    const auto found = std::find(list.rbegin(), list.rend(), item);
    if (found != list.rend())
        list.erase(std::next(found).base());
}

} // namespace

void TComponent::Notification(TComponent* component, TOperation operation)
{
    if (operation == opRemove)
        FFreeNotifies.erase(component);
}

void TComponent::FreeNotification(TComponent* component)
{
    if (!component || component == this)
        return;
    FFreeNotifies.insert(component);
    component->FFreeNotifies.insert(this);
}

// While an owner frees everything it owns, its components are not told of each other's
// going (they all go; one that holds a reference asked for FreeNotification), and the owner
// counts as being destroyed, so that nothing rearranges what is about to go. That keeps
// freeing n components O(n).
void TComponent::DestroyComponents()
{
    const TComponentState before = FComponentState;
    FComponentState |= csDestroying;
    // The index goes at once rather than entry by entry (on a large form each entry is a
    // visit to a different part of a big table); meanwhile FindComponent scans.
    FNameIndex.reset();
    while (!FComponents.empty()) {
        TComponent* last = FComponents.back();
        delete last; // its destructor removes it from FComponents
    }
    FComponentState = (FComponentState & ~csDestroying) | (before & csDestroying);
}

void TComponent::InsertComponent(TComponent* component)
{
    if (component->FOwner)
        component->FOwner->RemoveComponent(component);
    // Numbered after the last one here (FComponents keeps the order they came in), so a
    // component that owns nothing named needs no index.
    component->FOwnedOrder = FComponents.empty() ? 0 : FComponents.back()->FOwnedOrder + 1;
    component->FOwner = this;
    FComponents.push_back(component);
    IndexName(component);
    // Only the owner hears of an insertion: telling every sibling would make reading a
    // form of n components O(n^2), and no component acts on another's arrival.
    Notification(component, opInsert);
}

void TComponent::RemoveComponent(TComponent* component)
{
    if (FComponentState & csDestroying)
        Notification(component, opRemove);
    else
        NotifyAll(component, opRemove);
    UnindexName(component);
    EraseFromBack(FComponents, component);
    component->FOwner = nullptr;
}

void TComponent::NotifyAll(TComponent* component, TOperation operation)
{
    Notification(component, operation);
    for (TComponent* c : FComponents)
        if (c != component)
            c->Notification(component, operation);
}

} // namespace hx
