#pragma once
// TPointerTable: objects by a 64-bit key, in an open-addressed table of (key, object) slots,
// probed linearly and at most half full. Several objects may share a key. A lookup, an
// insertion or a growth reads only the table's own contiguous slots, never an object: the
// nodes of a linked hash table, spread through the memory of a large form, cost a few cache
// misses for each lookup there, and a pass over all of them for each growth.
//
// Keys are mixed (multiplied by a large odd constant, top bits taken) before they choose a
// slot, so sequential keys (numbers from a counter) and hashes whose low bits are poor both
// spread over the table.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace hx {

template <class T>
class TPointerTable {
public:
    std::size_t Count() const { return FCount; }

    // object must not be null.
    void Insert(std::uint64_t key, T* object)
    {
        if ((FCount + 1) * 2 > FSlots.size())
            Grow();
        Place(key, object);
        ++FCount;
    }

    // Calls f with every object stored under key.
    template <class F>
    void ForEach(std::uint64_t key, F f) const
    {
        if (FSlots.empty())
            return;
        for (std::size_t i = Home(key); FSlots[i].Object; i = Next(i))
            if (FSlots[i].Key == key)
                f(FSlots[i].Object);
    }

    // The first object stored under key, or null.
    T* Find(std::uint64_t key) const
    {
        if (FSlots.empty())
            return nullptr;
        for (std::size_t i = Home(key); FSlots[i].Object; i = Next(i))
            if (FSlots[i].Key == key)
                return FSlots[i].Object;
        return nullptr;
    }

    // Takes object (stored under key) out; the later slots of its run move back into the
    // gap, so that every entry stays reachable from its home slot without markers for
    // removed ones.
    void Erase(std::uint64_t key, const T* object)
    {
        if (FSlots.empty())
            return;
        std::size_t gap = Home(key);
        while (FSlots[gap].Object && FSlots[gap].Object != object)
            gap = Next(gap);
        if (!FSlots[gap].Object)
            return;
        for (std::size_t j = Next(gap); FSlots[j].Object; j = Next(j)) {
            const std::size_t home = Home(FSlots[j].Key);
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
        std::uint64_t Key = 0;
        T* Object = nullptr; // null: empty
    };

    std::size_t Home(std::uint64_t key) const
    {
        return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> FShift);
    }
    std::size_t Next(std::size_t i) const { return (i + 1) & (FSlots.size() - 1); }

    void Place(std::uint64_t key, T* object)
    {
        std::size_t i = Home(key);
        while (FSlots[i].Object)
            i = Next(i);
        FSlots[i] = TSlot{key, object};
    }

    void Grow()
    {
        std::vector<TSlot> old(FSlots.empty() ? 16 : FSlots.size() * 2);
        old.swap(FSlots);
        FShift = 64 - static_cast<unsigned>(std::countr_zero(FSlots.size()));
        for (const TSlot& s : old)
            if (s.Object)
                Place(s.Key, s.Object);
    }

    std::vector<TSlot> FSlots; // a power of two in size, or empty
    std::size_t FCount = 0;
    unsigned FShift = 64;
};

} // namespace hx
