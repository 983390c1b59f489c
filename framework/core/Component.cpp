#include "framework/core/Component.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <string_view>
#include <strings.h>
#include <unordered_set>
#include <utility>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "framework/core/Exception.h"
#include "framework/core/PointerTable.h"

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
// (FNV-1a). A name is stored once, in its component; the table holds its hash, so a lookup
// reads the table's slots and a component only where the hash matches.
class TComponent::TNameIndex : public TPointerTable<TComponent> {
public:
    static std::uint64_t HashOf(std::string_view name) noexcept
    {
        std::uint64_t h = 14695981039346656037ull;
        for (const char c : name)
            h = (h ^ static_cast<unsigned char>(FoldAscii(c))) * 1099511628211ull;
        return h;
    }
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
    if (const std::unique_ptr<std::unordered_set<TComponent*>> notifies = std::move(FFreeNotifies))
        for (TComponent* c : *notifies)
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
    if (operation == opRemove && FFreeNotifies)
        FFreeNotifies->erase(component);
}

void TComponent::FreeNotification(TComponent* component)
{
    if (!component || component == this)
        return;
    for (auto [from, to] : {std::pair{this, component}, std::pair{component, this}}) {
        if (!from->FFreeNotifies)
            from->FFreeNotifies = std::make_unique<std::unordered_set<TComponent*>>();
        from->FFreeNotifies->insert(to);
    }
}

namespace {

// An owner of this many components frees them with the allocator's fast bins off. A form
// of 100,000 controls hands back over a million small blocks as it is freed. glibc parks
// each small block in a fast bin and merges them all in one pass at the next large free; on
// a large form the first of them left the cache long before that pass, which reads every
// block from memory again. With the fast bins off, each block merges with its free
// neighbours (mostly the same component's other blocks) as it goes, while they are still in
// the cache. Setting the bound empties the bins first; it goes back to glibc's own default
// (64 * sizeof(size_t) / 4) after.
class TFreeingMany {
public:
    static constexpr std::size_t kComponents = 4096;
#if defined(__GLIBC__)
    TFreeingMany()
    {
        mallopt(M_MXFAST, 0);
    }
    ~TFreeingMany()
    {
        mallopt(M_MXFAST, 64 * sizeof(std::size_t) / 4);
    }
#else
    TFreeingMany() = default;
#endif
    TFreeingMany(const TFreeingMany&) = delete;
    TFreeingMany& operator=(const TFreeingMany&) = delete;
};

} // namespace

// While an owner frees everything it owns, its components are not told of each other's
// going (they all go; one that holds a reference asked for FreeNotification), and the owner
// counts as being destroyed, so that nothing rearranges what is about to go. That keeps
// freeing n components O(n).
void TComponent::DestroyComponents()
{
    std::optional<TFreeingMany> freeingMany;
    if (FComponents.size() >= TFreeingMany::kComponents)
        freeingMany.emplace();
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
