#pragma once
// Events are bound methods: an object and one of its members (or any callable).
// "Assigned" is testable. An event bound from a form description also remembers the
// handler's name, so that a writer can put the same name back.
//
// Every control carries a dozen events and most of them are never bound, so an event is
// small (48 bytes) and binding one costs no heap: an object and a member function, or any
// callable of up to 24 bytes that moves without throwing (a lambda capturing a pointer or
// three), are held inside the event. A larger callable is kept on the heap, one block per
// event, copied with it. A handler's name is shared between the copies of an event.
#include <atomic>
#include <cstddef>
#include <functional>
#include <new>
#include <string>
#include <type_traits>
#include <utility>

#include "framework/core/Object.h"

namespace hx {

// The name an event was bound by: one pointer, null for an unnamed handler. Copies share
// the text.
class THandlerName {
public:
    THandlerName() = default;
    explicit THandlerName(std::string text)
    {
        if (!text.empty())
            FRep = new TRep{{1}, std::move(text)};
    }
    THandlerName(const THandlerName& other) noexcept : FRep(other.FRep) { Hold(); }
    THandlerName(THandlerName&& other) noexcept : FRep(std::exchange(other.FRep, nullptr)) { }
    THandlerName& operator=(THandlerName other) noexcept
    {
        std::swap(FRep, other.FRep);
        return *this;
    }
    ~THandlerName() { Release(); }

    const std::string& Text() const { return FRep ? FRep->Text : Empty(); }

private:
    struct TRep {
        std::atomic<std::size_t> Holders;
        std::string Text;
    };
    static const std::string& Empty()
    {
        static const std::string empty;
        return empty;
    }
    void Hold() noexcept
    {
        if (FRep)
            FRep->Holders.fetch_add(1, std::memory_order_relaxed);
    }
    void Release() noexcept
    {
        if (FRep && FRep->Holders.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete FRep;
    }

    TRep* FRep = nullptr;
};

namespace events_detail {

// Room inside an event for what it calls: an object pointer and a member function pointer.
constexpr std::size_t kInlineSize = 24;

union TTargetStore {
    alignas(void*) unsigned char Bytes[kInlineSize];
    void* Heap;
};

template <class T>
constexpr bool FitsInline = sizeof(T) <= kInlineSize &&
                            alignof(T) <= alignof(TTargetStore) && std::is_nothrow_move_constructible_v<T>;

template <class T>
struct IsStdFunction : std::false_type { };
template <class R, class... A>
struct IsStdFunction<std::function<R(A...)>> : std::true_type { };

// A callable that stands for "nothing bound": a null function or member pointer, an empty
// std::function.
template <class T>
bool IsEmptyCallable(const T& callable)
{
    if constexpr (std::is_pointer_v<T> || std::is_member_pointer_v<T> || IsStdFunction<T>::value)
        return !callable;
    else
        return false;
}

} // namespace events_detail

template <class... Args>
class TEvent {
public:
    TEvent() noexcept = default;

    template <class C>
    TEvent(C* object, void (C::*method)(Args...), std::string name = {})
        : FOps(&MemberOps<C>), FData(object), FName(std::move(name))
    {
        ::new (FStore.Bytes) TMember<C>{object, method};
    }

    template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, TEvent> &&
             std::is_invocable_v<std::decay_t<F>&, Args...>) explicit TEvent(F&& callable, TObject* data = nullptr,
                                                                             std::string name = {})
        : FData(data), FName(std::move(name))
    {
        using T = std::decay_t<F>;
        if (events_detail::IsEmptyCallable(callable))
            return;
        if constexpr (events_detail::FitsInline<T>)
            ::new (FStore.Bytes) T(std::forward<F>(callable));
        else
            FStore.Heap = new T(std::forward<F>(callable));
        FOps = &CallableOps<T>;
    }

    TEvent(const TEvent& other) : FData(other.FData), FName(other.FName) { CopyTarget(other); }
    TEvent(TEvent&& other) noexcept : FData(other.FData), FName(std::move(other.FName)) { TakeTarget(other); }
    TEvent& operator=(const TEvent& other)
    {
        if (this != &other) {
            TEvent copy(other);
            *this = std::move(copy);
        }
        return *this;
    }
    TEvent& operator=(TEvent&& other) noexcept
    {
        if (this != &other) {
            DropTarget();
            FData = other.FData;
            FName = std::move(other.FName);
            TakeTarget(other);
        }
        return *this;
    }
    ~TEvent() { DropTarget(); }

    bool Assigned() const { return FOps != nullptr; }
    explicit operator bool() const { return Assigned(); }
    void operator()(Args... args) const
    {
        if (!FOps)
            throw std::bad_function_call();
        FOps->Call(FStore, std::forward<Args>(args)...);
    }
    void Clear() { *this = TEvent(); }

    TObject* Data() const { return FData; }                  // the object the handler belongs to
    const std::string& Name() const { return FName.Text(); } // the handler's name, when bound by name

private:
    using TStore = events_detail::TTargetStore;

    // What the event does with its target. Copy and Destroy are null for a target that is
    // copied and dropped as plain bytes (a bound member function).
    struct TOps {
        void (*Call)(const TStore&, Args...);
        void (*Copy)(TStore& to, const TStore& from);
        void (*Move)(TStore& to, TStore& from) noexcept; // null: the bytes move as they are
        void (*Destroy)(TStore&) noexcept;
    };

    template <class C>
    struct TMember {
        C* Object;
        void (C::*Method)(Args...);
    };
    static_assert(sizeof(TMember<TObject>) <= events_detail::kInlineSize);

    template <class C>
    static void CallMember(const TStore& s, Args... args)
    {
        const auto& m = *std::launder(reinterpret_cast<const TMember<C>*>(s.Bytes));
        (m.Object->*m.Method)(std::forward<Args>(args)...);
    }
    template <class C>
    static constexpr TOps MemberOps{&CallMember<C>, nullptr, nullptr, nullptr};

    template <class T>
    static T& Target(const TStore& s)
    {
        if constexpr (events_detail::FitsInline<T>)
            return *std::launder(reinterpret_cast<T*>(const_cast<unsigned char*>(s.Bytes)));
        else
            return *static_cast<T*>(s.Heap);
    }
    template <class T>
    static void CallTarget(const TStore& s, Args... args)
    {
        std::invoke(Target<T>(s), std::forward<Args>(args)...);
    }
    template <class T>
    static void CopyTargetOf(TStore& to, const TStore& from)
    {
        if constexpr (events_detail::FitsInline<T>)
            ::new (to.Bytes) T(Target<T>(from));
        else
            to.Heap = new T(Target<T>(from));
    }
    template <class T>
    static void MoveInline(TStore& to, TStore& from) noexcept
    {
        ::new (to.Bytes) T(std::move(Target<T>(from)));
        Target<T>(from).~T();
    }
    template <class T>
    static void DestroyTarget(TStore& s) noexcept
    {
        if constexpr (events_detail::FitsInline<T>)
            Target<T>(s).~T();
        else
            delete static_cast<T*>(s.Heap);
    }
    template <class T>
    static constexpr bool PlainBytes = events_detail::FitsInline<T>&& std::is_trivially_copyable_v<T>;
    template <class T>
    static constexpr TOps CallableOps{&CallTarget<T>, PlainBytes<T> ? nullptr : &CopyTargetOf<T>,
                                      events_detail::FitsInline<T> && !PlainBytes<T> ? &MoveInline<T> : nullptr,
                                      PlainBytes<T> ? nullptr : &DestroyTarget<T>};

    void CopyTarget(const TEvent& other)
    {
        if (other.FOps && other.FOps->Copy)
            other.FOps->Copy(FStore, other.FStore);
        else
            FStore = other.FStore;
        FOps = other.FOps;
    }
    // Leaves other unbound.
    void TakeTarget(TEvent& other) noexcept
    {
        if (other.FOps && other.FOps->Move)
            other.FOps->Move(FStore, other.FStore);
        else
            FStore = other.FStore;
        FOps = std::exchange(other.FOps, nullptr);
        other.FData = nullptr;
    }
    void DropTarget() noexcept
    {
        if (FOps && FOps->Destroy)
            FOps->Destroy(FStore);
        FOps = nullptr;
    }

    const TOps* FOps = nullptr; // null: nothing bound
    TStore FStore{};
    TObject* FData = nullptr;
    THandlerName FName;
};

// Shift state: the modifier keys and mouse buttons held during an input event.
using TShiftState = unsigned;
enum : unsigned {
    ssShift = 1u << 0,
    ssAlt = 1u << 1,
    ssCtrl = 1u << 2,
    ssLeft = 1u << 3,
    ssRight = 1u << 4,
    ssMiddle = 1u << 5,
    ssDouble = 1u << 6,
};

enum TMouseButton : unsigned char { mbLeft, mbRight, mbMiddle };

enum TCloseAction : unsigned char { caNone, caHide, caFree, caMinimize };

using TNotifyEvent = TEvent<TObject*>;
using TMouseEvent = TEvent<TObject*, TMouseButton, TShiftState, int, int>;
using TMouseMoveEvent = TEvent<TObject*, TShiftState, int, int>;
using TCloseEvent = TEvent<TObject*, TCloseAction&>;

static_assert(sizeof(TNotifyEvent) == 48, "an event holds its target in place: see the top of this file");

} // namespace hx
