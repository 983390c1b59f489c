#pragma once
// TComponent: the owned, named building block of forms. An owner frees the components
// it owns (last first) when it is freed; a form description creates components with
// their owner and names them.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "framework/core/Object.h"

namespace hx {

using TComponentState = unsigned;
enum : unsigned {
    csLoading = 1u << 0, // being read from a form description; cleared by Loaded()
    csReading = 1u << 1,
    csWriting = 1u << 2,
    csDestroying = 1u << 3,
    csDesigning = 1u << 4, // being designed (formview --design): dashed outlines and the like
};

enum TOperation : unsigned char { opInsert, opRemove };

class TComponent : public TPersistent {
public:
    explicit TComponent(TComponent* owner);
    ~TComponent() override;
    const char* ClassName() const override { return "TComponent"; }

    TComponent* Owner() const { return FOwner; }

    const std::string& Name() const { return FName; }
    // A name is empty or an identifier (a letter or '_', then letters, digits, '_'),
    // unique among the owner's components (case-insensitive). Else EComponentError.
    virtual void SetName(const std::string& name);

    int ComponentCount() const { return static_cast<int>(FComponents.size()); }
    TComponent* Components(int index) const { return FComponents.at(static_cast<size_t>(index)); }
    // The owned component with that name (case-insensitive, as strcasecmp compares), or
    // null; of two with the same name (re-owning can bring one), the one owned first. Names
    // are looked up through an index of the owned components' names: O(1), whatever the
    // number of components.
    TComponent* FindComponent(const std::string& name) const;

    // Where this component came in among its owner's components: they are listed in this
    // order (a lower number is listed earlier).
    std::uint64_t OwnedOrder() const { return FOwnedOrder; }

    TComponentState ComponentState() const { return FComponentState; }
    bool IsLoading() const { return (FComponentState & csLoading) != 0; }
    bool IsDesigning() const { return (FComponentState & csDesigning) != 0; }
    // Marks this component and everything it owns as being designed (or not).
    void SetDesigning(bool designing);
    // Set by the form reader before it applies properties; Loaded() clears it.
    void SetLoading(bool loading);

    // Called once by the form reader after the whole description has been read.
    virtual void Loaded();

    // Tells this component that another one it may refer to is being inserted or freed.
    // The owner hears of both; the other components of the same owner hear of a freeing,
    // except while the owner frees them all (DestroyComponents). A reference to a component
    // is safe only with FreeNotification; override to drop references.
    virtual void Notification(TComponent* component, TOperation operation);
    // Ask to hear of the freeing of a component outside the owner's family.
    void FreeNotification(TComponent* component);

    // Frees every owned component, last first, in O(n): the owner counts as being destroyed
    // meanwhile. A class whose owned components refer back to it (a form and its controls)
    // calls this in its own destructor.
    void DestroyComponents();

    void InsertComponent(TComponent* component);
    void RemoveComponent(TComponent* component);

private:
    class TNameIndex;
    void NotifyAll(TComponent* component, TOperation operation);
    void IndexName(TComponent* component);
    void UnindexName(TComponent* component);
    TComponent* FindComponentByScan(const std::string& name) const;

    TComponent* FOwner = nullptr;
    std::string FName;
    std::vector<TComponent*> FComponents;
    // The named components among FComponents, by name; made with the first one, dropped
    // when the owner frees them all.
    std::unique_ptr<TNameIndex> FNameIndex;
    // Where this component came in among its owner's: FComponents is in this order, so of
    // two components with the same name the lower number is the one a scan would meet first.
    std::uint64_t FOwnedOrder = 0;
    // Both ends of every free notification: a set, so that a menu shared by n controls is
    // registered with and forgotten by each in O(1). Made with the first one: most
    // components never ask.
    std::unique_ptr<std::unordered_set<TComponent*>> FFreeNotifies;
    TComponentState FComponentState = 0;
};

// True when name is a valid component or handler identifier.
bool IsValidIdent(const std::string& name);

// How many case-insensitive name comparisons component names have cost so far in this
// process: what a test counts to see that finding names does not grow with the number of
// components.
std::uint64_t NameComparisonCount();

} // namespace hx
