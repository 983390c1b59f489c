#pragma once
// TNotice: a change one part of the framework announces and others subscribe to, so that
// the part that raises it never knows who listens (menus and forms tell assistive
// technology of their changes this way, Notices.h in the runtime).
//
// Subscribers hear a raise in the order they subscribed. One may subscribe or unsubscribe
// while the notice is being raised: a new subscriber hears the next raise, one that left is
// not called again. Raising allocates nothing.
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace hx {

template <class... Args>
class TNotice {
public:
    using THandler = std::function<void(Args...)>;

    // Returns the token Unsubscribe takes (never 0). handler must be callable.
    int Subscribe(THandler handler)
    {
        FEntries.push_back(std::make_unique<TEntry>(TEntry{++FLastToken, false, std::move(handler)}));
        return FLastToken;
    }

    void Unsubscribe(int token)
    {
        // Only marked: the handler may be the one running now.
        for (auto& entry : FEntries)
            if (entry->Token == token)
                entry->Left = true;
        Compact();
    }

    void Raise(Args... args)
    {
        ++FRaising;
        // Entries are held by pointer: one added during the raise may move the list, never
        // the handler being called. Those added now lie beyond count.
        const size_t count = FEntries.size();
        try {
            for (size_t i = 0; i < count; ++i)
                if (!FEntries[i]->Left)
                    FEntries[i]->Handler(args...);
        } catch (...) {
            --FRaising;
            Compact();
            throw;
        }
        --FRaising;
        Compact();
    }

    bool HasSubscribers() const
    {
        for (const auto& entry : FEntries)
            if (!entry->Left)
                return true;
        return false;
    }

private:
    struct TEntry {
        int Token;
        bool Left;
        THandler Handler;
    };

    // Drops the entries that left, once no raise walks the list.
    void Compact()
    {
        if (FRaising > 0)
            return;
        std::erase_if(FEntries, [](const std::unique_ptr<TEntry>& entry) { return entry->Left; });
    }

    std::vector<std::unique_ptr<TEntry>> FEntries;
    int FLastToken = 0;
    int FRaising = 0;
};

} // namespace hx
