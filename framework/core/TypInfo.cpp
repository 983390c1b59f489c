/*
 * Implements the registries behind published-property type information: a process-lifetime map of
 * class information keyed by name without regard to case, and a list of enumerations collected as
 * properties that use them are added. TIdentMap keeps a value-sorted copy of its entries for
 * lookup by value and scans that copy for lookup by name. FindMethod, InheritsFrom and the parent
 * hooks walk the parent chain upwards. FindProperty looks only at the class's own list, which is
 * why inherited properties must be re-published through InheritProperty or InheritAllProperties.
 */
#include "framework/core/TypInfo.h"

#include <algorithm>
#include <map>
#include <strings.h>

namespace hx {

namespace {

// Lets "TButton" and "tbutton" land on one map key, so Declare with either spelling reuses the
// same entry; the name stored is the spelling given to the last Declare.
struct CaseLess {
    bool operator()(const std::string& a, const std::string& b) const { return strcasecmp(a.c_str(), b.c_str()) < 0; }
};

// Declared classes live for the whole process: builders and parents hold pointers to them.
std::map<std::string, std::unique_ptr<TClassInfo>, CaseLess>& Classes()
{
    static std::map<std::string, std::unique_ptr<TClassInfo>, CaseLess> classes;
    return classes;
}

std::vector<const TEnumInfo*>& KnownEnums()
{
    // Only AddProperty fills this, so FindEnumOfValue sees only enumerations that some declared
    // property already uses, in the order they were first met.
    static std::vector<const TEnumInfo*> enums;
    return enums;
}

// Names that differ in length never match (case folding keeps the length), which spares the
// reader a folded comparison against nearly every other property of a class.
bool SameName(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && strcasecmp(a.c_str(), b.c_str()) == 0;
}

} // namespace

TIdentMap::TIdentMap(std::initializer_list<Entry> entries) : FEntries(entries)
{
    // Example: entries {5,"a"}, {2,"b"}, {5,"c"} sort to (2,b), (5,a), (5,c), so Ident(5) finds
    // "a".
    for (const Entry& e : FEntries)
        FByValue.push_back({e.Value, e.Name});
    // Stable, so that the name listed first stays first among equal values.
    std::stable_sort(FByValue.begin(), FByValue.end(),
                     [](const Named& a, const Named& b) { return a.Value < b.Value; });
}

std::string_view TIdentMap::Ident(std::int64_t value) const
{
    // The binary search relies on the constructor's sort; it lands on the first entry of a run of
    // equal values, which is the name listed first.
    const auto at = std::lower_bound(FByValue.begin(), FByValue.end(), value,
                                     [](const Named& e, std::int64_t v) { return e.Value < v; });
    // Landing past the end or on a larger value means that no entry holds this value.
    return at == FByValue.end() || at->Value != value ? std::string_view() : at->Name;
}

bool TIdentMap::ToIdent(std::int64_t value, std::string& name) const
{
    const std::string_view ident = Ident(value);
    if (ident.empty())
        return false;
    name = ident;
    return true;
}

// Names are unique, so any order finds the same one; the sorted copy knows each name's
// length, and a name of another length is passed over without a comparison (or a copy).
bool TIdentMap::FromIdent(const std::string& name, std::int64_t& value) const
{
    // Because the lengths are already equal, strncasecmp over exactly name.size() bytes compares
    // whole names, and it reads the string_view's data without needing a terminating null.
    for (const Named& e : FByValue)
        if (e.Name.size() == name.size() && strncasecmp(e.Name.data(), name.data(), name.size()) == 0) {
            value = e.Value;
            return true;
        }
    return false;
}

const TIdentMap& ColorIdents()
{
    // Built once, on the first call, and shared; the returned reference stays valid for the rest
    // of the process.
    static const TIdentMap map{
        {clBlack, "clBlack"},
        {clMaroon, "clMaroon"},
        {clGreen, "clGreen"},
        {clOlive, "clOlive"},
        {clNavy, "clNavy"},
        {clPurple, "clPurple"},
        {clTeal, "clTeal"},
        {clGray, "clGray"},
        {clSilver, "clSilver"},
        {clRed, "clRed"},
        {clLime, "clLime"},
        {clYellow, "clYellow"},
        {clBlue, "clBlue"},
        {clFuchsia, "clFuchsia"},
        {clAqua, "clAqua"},
        {clWhite, "clWhite"},
        {clNone, "clNone"},
        {clDefault, "clDefault"},
        {clScrollBar, "clScrollBar"},
        {clBackground, "clBackground"},
        {clActiveCaption, "clActiveCaption"},
        {clInactiveCaption, "clInactiveCaption"},
        {clMenu, "clMenu"},
        {clWindow, "clWindow"},
        {clWindowFrame, "clWindowFrame"},
        {clMenuText, "clMenuText"},
        {clWindowText, "clWindowText"},
        {clCaptionText, "clCaptionText"},
        {clActiveBorder, "clActiveBorder"},
        {clInactiveBorder, "clInactiveBorder"},
        {clAppWorkSpace, "clAppWorkSpace"},
        {clHighlight, "clHighlight"},
        {clHighlightText, "clHighlightText"},
        {clBtnFace, "clBtnFace"},
        {clBtnShadow, "clBtnShadow"},
        {clGrayText, "clGrayText"},
        {clBtnText, "clBtnText"},
        {clInactiveCaptionText, "clInactiveCaptionText"},
        {clBtnHighlight, "clBtnHighlight"},
        {cl3DDkShadow, "cl3DDkShadow"},
        {cl3DLight, "cl3DLight"},
        {clInfoText, "clInfoText"},
        {clInfoBk, "clInfoBk"},
        {clHotLight, "clHotLight"},
        {clGradientActiveCaption, "clGradientActiveCaption"},
        {clGradientInactiveCaption, "clGradientInactiveCaption"},
        {clMenuHighlight, "clMenuHighlight"},
        {clMenuBar, "clMenuBar"},
    };
    return map;
}

const TIdentMap& CursorIdents()
{
    static const TIdentMap map{
        {0, "crDefault"},   {-1, "crNone"},       {-2, "crArrow"},    {-3, "crCross"},    {-4, "crIBeam"},
        {-22, "crSizeAll"}, {-6, "crSizeNESW"},   {-7, "crSizeNS"},   {-8, "crSizeNWSE"}, {-9, "crSizeWE"},
        {-10, "crUpArrow"}, {-11, "crHourGlass"}, {-12, "crDrag"},    {-13, "crNoDrop"},  {-14, "crHSplit"},
        {-15, "crVSplit"},  {-16, "crMultiDrag"}, {-17, "crSQLWait"}, {-18, "crNo"},      {-19, "crAppStart"},
        {-20, "crHelp"},    {-21, "crHandPoint"}, {-22, "crSize"},
    };
    return map;
}

const TIdentMap& CharsetIdents()
{
    static const TIdentMap map{
        {0, "ANSI_CHARSET"},      {1, "DEFAULT_CHARSET"},    {2, "SYMBOL_CHARSET"},
        {77, "MAC_CHARSET"},      {128, "SHIFTJIS_CHARSET"}, {129, "HANGEUL_CHARSET"},
        {130, "JOHAB_CHARSET"},   {134, "GB2312_CHARSET"},   {136, "CHINESEBIG5_CHARSET"},
        {161, "GREEK_CHARSET"},   {162, "TURKISH_CHARSET"},  {163, "VIETNAMESE_CHARSET"},
        {177, "HEBREW_CHARSET"},  {178, "ARABIC_CHARSET"},   {186, "BALTIC_CHARSET"},
        {204, "RUSSIAN_CHARSET"}, {222, "THAI_CHARSET"},     {238, "EASTEUROPE_CHARSET"},
        {255, "OEM_CHARSET"},
    };
    return map;
}

int TEnumInfo::IndexOf(const std::string& name) const
{
    // A linear scan; the index returned is the value's ordinal, the same number an enumeration
    // property stores and the bit position a set uses.
    for (size_t i = 0; i < Values.size(); ++i)
        if (SameName(Values[i], name))
            return static_cast<int>(i);
    return -1;
}

const TEnumInfo* FindEnumOfValue(const std::string& valueName)
{
    // Enumerations are tried in the order they were first registered, so if two share a value
    // name, the earlier one wins.
    for (const TEnumInfo* e : KnownEnums())
        if (e->IndexOf(valueName) >= 0)
            return e;
    return nullptr;
}

TClassInfo& TClassInfo::Declare(const std::string& name, const TClassInfo* parent)
{
    // For a new name, operator[] creates an empty slot; the object itself is made only once, and
    // later Declares reuse it.
    auto& slot = Classes()[name];
    if (!slot)
        slot = std::make_unique<TClassInfo>();
    // Declaring again rebuilds the same object, so pointers to it stay valid.
    TClassInfo& info = *slot;
    info.FName = name;
    info.FParent = parent;
    // Lists and hooks are wiped so that a redeclaration starts empty; otherwise re-adding the same
    // properties would make AddProperty throw on each duplicate.
    info.FProps.clear();
    info.FMethods.clear();
    info.FSetParent = nullptr;
    info.FGetParent = nullptr;
    return info;
}

const TClassInfo* TClassInfo::Find(const std::string& name)
{
    auto it = Classes().find(name);
    return it == Classes().end() ? nullptr : it->second.get();
}

bool TClassInfo::InheritsFrom(const TClassInfo* other) const
{
    // Starting at this class means a class inherits from itself; a null other is never matched,
    // because the walk stops at a null parent.
    for (const TClassInfo* c = this; c; c = c->FParent)
        if (c == other)
            return true;
    return false;
}

const TPropInfo* TClassInfo::FindProperty(const std::string& name) const
{
    for (const TPropInfo& p : FProps)
        if (SameName(p.Name, name))
            return &p;
    return nullptr;
}

const TMethodInfo* TClassInfo::FindMethod(const std::string& name) const
{
    for (const TClassInfo* c = this; c; c = c->FParent)
        for (const TMethodInfo& m : c->FMethods)
            if (SameName(m.Name, name))
                return &m;
    return nullptr;
}

const TSetParentFn* TClassInfo::SetParentHook() const
{
    // The nearest class that set a hook wins, so a subclass overrides its ancestors; the returned
    // pointer points into that class's stored function.
    for (const TClassInfo* c = this; c; c = c->FParent)
        if (c->FSetParent)
            return &c->FSetParent;
    return nullptr;
}

const TGetParentFn* TClassInfo::GetParentHook() const
{
    for (const TClassInfo* c = this; c; c = c->FParent)
        if (c->FGetParent)
            return &c->FGetParent;
    return nullptr;
}

void TClassInfo::AddProperty(TPropInfo prop)
{
    // Duplicates are refused by name without regard to case, so inheriting a name that is already
    // published also throws.
    if (FindProperty(prop.Name))
        throw EPropertyError("Property " + prop.Name + " is published twice by " + FName);
    // Each enumeration is registered only once, so FindEnumOfValue can later find it by one of its
    // value names.
    if (prop.Enum && std::find(KnownEnums().begin(), KnownEnums().end(), prop.Enum) == KnownEnums().end())
        KnownEnums().push_back(prop.Enum);
    FProps.push_back(std::move(prop));
}

void TClassInfo::SetParentHooks(TSetParentFn set, TGetParentFn get)
{
    FSetParent = std::move(set);
    FGetParent = std::move(get);
}

void TClassInfo::SetLastStored(bool stored)
{
    // With no property declared yet, NotStored and StoredWhen do nothing.
    if (!FProps.empty())
        FProps.back().Stored = stored;
}

void TClassInfo::SetLastStoredWhen(std::function<bool(TObject*)> pred)
{
    if (!FProps.empty())
        FProps.back().IsStored = std::move(pred);
}

void InheritProperty(TClassInfo& info, const std::string& name)
{
    // Searches from the parent upwards and copies the nearest ancestor's definition, accessors and
    // defaults included, appending it at the end of this class's list.
    for (const TClassInfo* c = info.Parent(); c; c = c->Parent())
        if (const TPropInfo* p = c->FindProperty(name)) {
            info.AddProperty(*p);
            return;
        }
    throw EPropertyError("Class " + info.Name() + " has no inherited property " + name);
}

void InheritAllProperties(TClassInfo& info)
{
    // Only the parent's own list is copied; since every class re-publishes explicitly, that list
    // already holds whatever the parent took from its ancestors. With no parent, nothing is added.
    if (info.Parent())
        for (const TPropInfo& p : info.Parent()->Properties())
            info.AddProperty(p);
}

const TClassInfo* ClassInfoOf(const TObject* object)
{
    // Goes by name alone: a class whose ClassName() returns its base's name gets the base's
    // information.
    return object ? TClassInfo::Find(object->ClassName()) : nullptr;
}

} // namespace hx
