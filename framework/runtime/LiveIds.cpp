#include "framework/runtime/LiveIds.h"

#include <array>
#include <memory>

#include "framework/core/PointerTable.h"

namespace hx {

namespace {

// The live objects by number, in pages of 64 consecutive numbers, found by page number in a
// flat table. Numbers are handed out in order, so the objects of a form are registered one
// after another into the same few pages: a form of 100,000 controls writes 1,600 pages in
// order (a table by number alone wrote 100,000 slots scattered over 4 MB). A page goes when
// its last object does.
class TRegister {
public:
    void Insert(TObjectId id, TComponent* object)
    {
        TPage* page = PageOf(id);
        if (!page) {
            auto made = std::make_unique<TPage>();
            page = made.get();
            FPages.Insert(id / kPageSize, made.release());
            Remember(id, page);
        }
        page->Objects[id % kPageSize] = object;
        ++page->Live;
    }

    void Erase(TObjectId id)
    {
        TPage* page = PageOf(id);
        if (!page || !page->Objects[id % kPageSize])
            return;
        page->Objects[id % kPageSize] = nullptr;
        if (--page->Live > 0)
            return;
        FPages.Erase(id / kPageSize, page);
        if (FLast == page)
            FLast = nullptr;
        delete page;
    }

    TComponent* Find(TObjectId id)
    {
        const TPage* page = PageOf(id);
        return page ? page->Objects[id % kPageSize] : nullptr;
    }

private:
    static constexpr TObjectId kPageSize = 64;
    struct TPage {
        std::array<TComponent*, kPageSize> Objects{};
        unsigned Live = 0;
    };

    // The page last asked for is kept at hand: numbers are mostly asked for in order.
    TPage* PageOf(TObjectId id)
    {
        if (FLast && FLastNumber == id / kPageSize)
            return FLast;
        TPage* page = FPages.Find(id / kPageSize);
        if (page)
            Remember(id, page);
        return page;
    }
    void Remember(TObjectId id, TPage* page)
    {
        FLast = page;
        FLastNumber = id / kPageSize;
    }

    TPointerTable<TPage> FPages;
    TPage* FLast = nullptr;
    TObjectId FLastNumber = 0;
};

// Made once and never destroyed: controls freed during static destruction still give
// their numbers back.
TRegister& Register()
{
    static auto* live = new TRegister;
    return *live;
}

TObjectId gLastId = 0;

} // namespace

TLiveId::TLiveId(TComponent* holder) : FValue(++gLastId)
{
    Register().Insert(FValue, holder);
}

TLiveId::~TLiveId()
{
    Register().Erase(FValue);
    LiveIdFreed().Raise(FValue);
}

TComponent* FindLive(TObjectId id)
{
    return Register().Find(id);
}

TNotice<TObjectId>& LiveIdFreed()
{
    static auto* notice = new TNotice<TObjectId>;
    return *notice;
}

} // namespace hx
