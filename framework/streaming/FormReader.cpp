/*
 * Reads a form description into an existing root component. TFormReader::Read hands the text to a
 * TReadSession, which validates it and then pulls tokens from TLexer one at a time. It creates
 * child objects and sets properties as they appear, but defers component references until the
 * whole text is read, so a name may refer to a component declared further down. Once the text is
 * complete, it calls Loaded on every component in the order they were opened. If any step throws,
 * the loading flags are cleared and the error leaves as an EReadError that carries its position.
 */
#include "framework/streaming/FormReader.h"

#include <cstdint>
#include <cstring>
#include <strings.h>
#include <utility>
#include <vector>

#include "framework/core/MessageText.h"
#include "framework/core/StartupMarks.h"
#include "framework/core/TypInfo.h"
#include "framework/runtime/Form.h"
#include "framework/runtime/PointerTracker.h"
#include "framework/services/Translator.h"
#include "framework/streaming/ClassRegistry.h"
#include "framework/streaming/FormLexer.h"
#include "framework/streaming/FrameworkClasses.h"

namespace hx {

// CutLongNames is applied to both the message and FText, so the stored text matches what the
// "file:line:column: " message shows.
EReadError::EReadError(const std::string& fileName, int line, int column, const std::string& text)
    : Exception(fileName + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + CutLongNames(text)),
      FFileName(fileName), FLine(line), FColumn(column), FText(CutLongNames(text))
{ }

namespace {

using namespace formtext;

bool SameText(const std::string& a, const char* b)
{
    // Case-insensitive equality; unequal lengths are rejected before strcasecmp runs, so "Cap"
    // never matches "Caption".
    return std::strlen(b) == a.size() && strcasecmp(a.c_str(), b) == 0;
}

// A component of another live form: "Form2" names the form, "Form2.Action1" one of its
// components. Null when there is none.
TComponent* FindGlobalComponent(const std::string& name)
{
    // With no dot, substr(0, npos) keeps the whole name and the form itself is the answer;
    // "Form2.Action1" gives form "Form2" and component "Action1".
    const size_t dot = name.find('.');
    const std::string formName = name.substr(0, dot);
    // The first form with a matching name decides: if it lacks the component, the result is null
    // and no later form is tried.
    for (TForm* form : PointerTracker().Forms())
        if (SameText(form->Name(), formName.c_str()))
            return dot == std::string::npos ? form : form->FindComponent(name.substr(dot + 1));
    return nullptr;
}

// A property value as written, before it meets its property.
struct TValue {
    TToken Token;                 // Ident, Integer, String or Binary; Symbol '[' for a set
    std::vector<TToken> SetItems; // identifiers of a set
};

// One description being read: the open objects form an explicit stack, so the depth of
// nesting costs heap, never call stack. With an object open, the next token decides:
//
//   Name = value     set the property on the innermost open object (references wait)
//   object N: C      create C owned by the root, parent it to the innermost object, push
//   end              pop; once the root is closed only the end of the text may follow
//   end of text      error: an object is still open
class TReadSession {
public:
    // TLexer keeps references to text and fileName, and FFallback is a reference too, so all three
    // must outlive the session.
    TReadSession(TComponent* root, const std::string& text, const std::string& fileName,
                 const TFormReader::TFallbackHandler& fallback)
        : FRoot(root), FLex(text, fileName), FFallback(fallback)
    { }

    std::string Run()
    {
        // Validation runs before anything is created or flagged as loading, so refused text leaves
        // the root untouched.
        FLex.Validate();
        try {
            ReadAll();
        } catch (...) {
            // Every component flagged so far is taken out of loading, but Loaded is not called on
            // this path; created children stay owned by the root.
            for (const TLoaded& l : FLoaded)
                l.Component->SetLoading(false);
            throw;
        }
        return FRootClassName;
    }

private:
    struct TFrame {
        TComponent* Component;
        const TClassInfo* Info;
        TPos At;
    };
    struct TLoaded {
        TComponent* Component;
        TPos At;
    };
    struct TPendingReference {
        TObject* Target;
        const TPropInfo* Prop;
        TToken Name;
    };

    [[noreturn]] void Fail(TPos at, const std::string& message) const { FLex.Fail(at, message); }

    // Runs fn and gives any error it raises this position. With a verb the message reads
    // "<verb> <subject>: <error>", put together only when there is an error: a description
    // sets hundreds of thousands of properties, and nearly all of them without one.
    template <class F>
    void At(TPos pos, const char* verb, const std::string& subject, F&& fn)
    {
        try {
            fn();
        } catch (const EReadError&) {
            throw;
        } catch (const std::exception& e) {
            // For example, verb "Cannot set", subject "Caption" and error "x" read "Cannot set
            // Caption: x".
            Fail(pos, verb ? verb + (" " + subject) + ": " + e.what() : std::string(e.what()));
        }
    }
    template <class F>
    void At(TPos pos, F&& fn)
    {
        // With no verb the subject is never used; FRootClassName only fills the parameter.
        At(pos, nullptr, FRootClassName, std::forward<F>(fn));
    }

    TToken Expect(TTok kind, char symbol, const char* what)
    {
        TToken t = FLex.Next();
        // The symbol is compared only when a Symbol is expected; other kinds pass 0.
        if (t.Kind != kind || (kind == TTok::Symbol && t.Symbol != symbol))
            Fail(t.At, std::string(what) + " expected but " + TokenName(t) + " found");
        return t;
    }

    bool IsKeyword(const TToken& t, const char* word) const { return t.Kind == TTok::Ident && SameText(t.Text, word); }

    // After 'object': "Name: TClass", or "TClass" alone for a component without a name.
    std::pair<TToken, TToken> Header()
    {
        TToken first = Expect(TTok::Ident, 0, "Object name");
        const TToken next = FLex.Peek();
        // With no ':', the one identifier is the class: "object TButton" gives an empty name that
        // keeps TButton's position for SetName errors.
        if (next.Kind != TTok::Symbol || next.Symbol != ':') {
            TToken unnamed = first;
            unnamed.Text.clear();
            return {std::move(unnamed), std::move(first)};
        }
        FLex.Next();
        return {std::move(first), Expect(TTok::Ident, 0, "Class name")};
    }

    void ReadAll()
    {
        TToken t = FLex.Next();
        if (!IsKeyword(t, "object"))
            Fail(t.At, "'object' expected");
        const std::pair<TToken, TToken> header = Header();
        const TToken& name = header.first;
        const TToken& cls = header.second;
        // Only the written class name is recorded; the root is not built from it, and its own type
        // information is used below.
        FRootClassName = cls.Text;
        const TClassInfo* info = ClassInfoOf(FRoot);
        if (!info)
            Fail(cls.At, std::string("Class ") + FRoot->ClassName() + " has no type information");
        // The root is flagged and listed before SetName, so a failing name still has its flag
        // cleared by Run.
        FRoot->SetLoading(true);
        FLoaded.push_back({FRoot, t.At});
        At(name.At, [&] { FRoot->SetName(name.Text); });
        // The root frame's position is its 'object' keyword, which the "Missing 'end'" message
        // reports.
        FStack.push_back({FRoot, info, t.At});

        // Each Step consumes one property, 'object' or 'end'; the loop stops only when the root's
        // 'end' empties the stack.
        while (!FStack.empty())
            Step();
        const TToken trailing = FLex.Next();
        if (trailing.Kind != TTok::End)
            Fail(trailing.At, "Text after the end of the root object");
        // References are resolved only after the whole text is read, so they may name components
        // that appear later.
        ResolveReferences();
        // Loaded follows FLoaded order: the root first, then children in the order they were
        // opened. Each component leaves loading right after its own Loaded, while later ones are
        // still loading.
        for (const TLoaded& l : FLoaded)
            At(l.At, [&] {
                l.Component->Loaded();
                l.Component->SetLoading(false);
            });
    }

    void Step()
    {
        const TToken t = FLex.Next();
        // The error names the innermost object still open.
        if (t.Kind == TTok::End)
            Fail(t.At, "Missing 'end' of object " + FStack.back().Component->Name() + " begun at line " +
                           std::to_string(FStack.back().At.Line));
        if (IsKeyword(t, "end")) {
            FStack.pop_back();
            return;
        }
        if (IsKeyword(t, "object")) {
            OpenChild(t);
            return;
        }
        if (t.Kind != TTok::Ident)
            Fail(t.At, std::string("Property name expected but ") + TokenName(t) + " found");
        // A property line is Name, '=' and one value; the value is assigned at once, or queued if
        // it is a reference.
        Expect(TTok::Symbol, '=', "'='");
        const TValue value = ReadValue();
        Assign(t, value);
    }

    void OpenChild(const TToken& keyword)
    {
        // The stack counts the root, so at most MaxObjectNesting objects are ever open together.
        if (static_cast<int>(FStack.size()) >= MaxObjectNesting)
            Fail(keyword.At, "Objects nested deeper than " + std::to_string(MaxObjectNesting));
        const std::pair<TToken, TToken> header = Header();
        const TToken& name = header.first;
        const TToken& cls = header.second;
        const TRegisteredClass* rc = FindClass(cls.Text);
        if (!rc)
            Fail(cls.At, "Class " + cls.Text + " not found");
        TComponent* child = nullptr;
        // Every child is owned by the root, however deep it is nested; if Create throws, At
        // raises, so a null child is never used.
        At(cls.At, [&] { child = rc->Create(FRoot); });
        child->SetLoading(true);
        FLoaded.push_back({child, keyword.At});
        At(name.At, [&] { child->SetName(name.Text); });
        // Without a parent hook the child gets no parent, but it is still pushed so its properties
        // and children nest under it.
        if (const TSetParentFn* hook = rc->Info->SetParentHook())
            At(keyword.At, [&] { (*hook)(child, FStack.back().Component); });
        FStack.push_back({child, rc->Info, keyword.At});
    }

    TValue ReadValue()
    {
        TValue v;
        v.Token = FLex.Next();
        switch (v.Token.Kind) {
        case TTok::Ident:
        case TTok::Integer:
        case TTok::String:
        case TTok::Binary: return v;
        case TTok::Symbol:
            // Only '[' starts a value among symbols; any other symbol, and the end of the text,
            // fall through to the error.
            if (v.Token.Symbol == '[') {
                ReadSet(v);
                return v;
            }
            break;
        case TTok::End: break;
        }
        Fail(v.Token.At, std::string("Property value expected but ") + TokenName(v.Token) + " found");
    }

    void ReadSet(TValue& v)
    {
        // "[]" gives an empty set. "[a,]" fails at ']' with "Set element expected", and duplicate
        // elements are kept.
        TToken t = FLex.Next();
        if (t.Kind == TTok::Symbol && t.Symbol == ']')
            return;
        for (;;) {
            if (t.Kind != TTok::Ident)
                Fail(t.At, "Set element expected");
            v.SetItems.push_back(t);
            t = FLex.Next();
            if (t.Kind == TTok::Symbol && t.Symbol == ']')
                return;
            if (t.Kind != TTok::Symbol || t.Symbol != ',')
                Fail(t.At, "',' or ']' expected");
            t = FLex.Next();
        }
    }

    // Follows a dotted name through sub-objects to the object and property it sets.
    std::pair<TObject*, const TPropInfo*> Resolve(const TToken& name)
    {
        // Names are resolved against the innermost open object; "Font.Height" first reads Font as
        // a sub-object, then sets Height on that object.
        TObject* target = FStack.back().Component;
        const TClassInfo* info = FStack.back().Info;
        size_t start = 0;
        for (;;) {
            const size_t dot = name.Text.find('.', start);
            const std::string part =
                name.Text.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
            const TPropInfo* prop = info->FindProperty(part);
            if (!prop)
                Fail(name.At, "Unknown property " + part + " of class " + info->Name());
            if (dot == std::string::npos) {
                // A final part that is itself an object cannot take a value; only its own
                // properties can.
                if (prop->Kind == TTypeKind::Class)
                    Fail(name.At, "Property " + part + " is an object; set its properties (" + part + ".Name)");
                return {target, prop};
            }
            if (prop->Kind != TTypeKind::Class)
                Fail(name.At, "Property " + part + " has no sub-properties");
            TPersistent* sub = prop->GetObject(target);
            if (!sub)
                Fail(name.At, "Property " + part + " holds no object");
            const TClassInfo* subInfo = ClassInfoOf(sub);
            // If the sub-object's own class has no type information, the property's declared type
            // name is tried next.
            if (!subInfo)
                subInfo = TClassInfo::Find(prop->TypeName);
            if (!subInfo)
                Fail(name.At, std::string("Class ") + sub->ClassName() + " has no type information");
            target = sub;
            info = subInfo;
            start = dot + 1;
        }
    }

    // Texts a user reads (captions, hints) in the user's language, looked up under the root's
    // class; every other string, and a text without a translation, as written.
    std::string Translated(const TPropInfo& prop, const std::string& text) const
    {
        // Only Caption and Hint, in any letter case, are translated, using the root's class as the
        // lookup key.
        if (!SameText(prop.Name, "Caption") && !SameText(prop.Name, "Hint"))
            return text;
        return Tr(FRoot->ClassName(), text);
    }

    [[noreturn]] void Invalid(const TToken& name, const TToken& value, const std::string& why) const
    {
        // The error points at the value, not the property name.
        Fail(value.At, "Invalid value for " + name.Text + ": " + why);
    }

    void Expect(const TToken& name, const TToken& value, TTok kind, const char* what) const
    {
        if (value.Kind != kind)
            Invalid(name, value, std::string(what) + " expected");
    }

    void Assign(const TToken& name, const TValue& value)
    {
        // Plain variables, not a structured binding: the lambdas below capture them, which
        // clang before 16 refuses for bindings (the fuzz build uses clang).
        const std::pair<TObject*, const TPropInfo*> resolved = Resolve(name);
        TObject* const target = resolved.first;
        const TPropInfo* const prop = resolved.second;
        const TToken& v = value.Token;
        auto setOrdinal = [&](std::int64_t x) {
            At(v.At, "Cannot set", name.Text, [&] { prop->SetOrdinal(target, x); });
        };

        switch (prop->Kind) {
        case TTypeKind::Integer:
        case TTypeKind::Color:
        case TTypeKind::Cursor: {
            // Either a number or an identifier known to the property's Idents; Invalid does not
            // return, so control never falls into the Boolean case.
            if (v.Kind == TTok::Integer)
                return setOrdinal(v.Int);
            std::int64_t x = 0;
            if (v.Kind == TTok::Ident && prop->Idents && prop->Idents->FromIdent(v.Text, x))
                return setOrdinal(x);
            Invalid(name, v,
                    v.Kind == TTok::Ident ? v.Text + " is not a " + prop->TypeName + " value"
                                          : prop->TypeName + " expected");
        }
        case TTypeKind::Boolean:
            if (v.Kind == TTok::Ident && (SameText(v.Text, "True") || SameText(v.Text, "False")))
                return setOrdinal(SameText(v.Text, "True") ? 1 : 0);
            Invalid(name, v, "True or False expected");
        case TTypeKind::Enumeration:
            Expect(name, v, TTok::Ident, "Enumeration value");
            return setOrdinal(EnumValue(*prop, v));
        case TTypeKind::Set: {
            // A set value's token is its '[' symbol; each element adds the bit at its enumeration
            // index, so [a, c] with a=0 and c=2 gives mask 5.
            Expect(name, v, TTok::Symbol, "Set");
            std::int64_t mask = 0;
            for (const TToken& item : value.SetItems)
                mask |= std::int64_t{1} << EnumValue(*prop, item);
            return setOrdinal(mask);
        }
        case TTypeKind::String:
            Expect(name, v, TTok::String, "String");
            // Only String properties pass through Translated; Binary bytes are stored as read.
            return At(v.At, "Cannot set", name.Text, [&] { prop->SetString(target, Translated(*prop, v.Text)); });
        case TTypeKind::Binary:
            Expect(name, v, TTok::Binary, "Binary data");
            return At(v.At, "Cannot set", name.Text, [&] { prop->SetString(target, v.Text); });
        case TTypeKind::Component:
            Expect(name, v, TTok::Ident, "Component name");
            // Component values are queued with their token, which keeps the position for errors
            // later in ResolveReferences.
            FReferences.push_back({target, prop, v});
            return;
        case TTypeKind::Event: Expect(name, v, TTok::Ident, "Handler name"); return BindHandler(target, *prop, v);
        case TTypeKind::Class: break;
        }
        Invalid(name, v, "not a streamable property");
    }

    std::int64_t EnumValue(const TPropInfo& prop, const TToken& item)
    {
        // A value's ordinal is its index in the enumeration's list of names.
        const int index = prop.Enum->IndexOf(item.Text);
        if (index >= 0)
            return index;
        // The error says so when the identifier belongs to a different enumeration.
        if (const TEnumInfo* other = FindEnumOfValue(item.Text))
            Fail(item.At, item.Text + " is a value of " + other->Name + ", not of " + prop.Enum->Name);
        Fail(item.At, item.Text + " is not a value of " + prop.Enum->Name);
    }

    void BindHandler(TObject* target, const TPropInfo& prop, const TToken& handler)
    {
        // Handlers are looked up on the root's class (the bottom frame), not on the class of the
        // object whose event is being set.
        const TClassInfo* rootInfo = FStack.front().Info;
        if (const TMethodInfo* m = rootInfo->FindMethod(handler.Text)) {
            // The handler's event type must equal the property's event type exactly.
            if (m->EventType != prop.EventType)
                Fail(handler.At,
                     "Handler " + handler.Text + " does not fit event " + prop.Name + " (" + prop.TypeName + ")");
            At(handler.At, "Cannot bind", handler.Text, [&] { prop.SetEvent(target, m->Bind(FRoot)); });
            return;
        }
        // Without a fallback, an unknown handler name is an error; with one, the fallback's result
        // is wrapped into an event that keeps the name.
        if (!FFallback)
            Fail(handler.At, "Handler " + handler.Text + " is not a method of " + rootInfo->Name());
        At(handler.At, "Cannot bind", handler.Text,
           [&] { prop.SetEvent(target, prop.MakeEvent(FFallback(handler.Text), handler.Text)); });
    }

    void ResolveReferences()
    {
        for (const TPendingReference& r : FReferences) {
            TComponent* c = nullptr;
            // "nil" leaves c null, and SetComponent then gets a null value.
            if (!SameText(r.Name.Text, "nil")) {
                // The lookup order is the root's own name, then the root's owned components, then
                // other live forms.
                c = SameText(r.Name.Text, FRoot->Name().c_str()) ? FRoot : FRoot->FindComponent(r.Name.Text);
                if (!c)
                    c = FindGlobalComponent(r.Name.Text);
                if (!c)
                    Fail(r.Name.At, "Component " + r.Name.Text + " not found");
                // The found component must be accepted by the property's type before it is set.
                if (!r.Prop->AcceptsComponent(c))
                    Fail(r.Name.At, r.Name.Text + " is not a " + r.Prop->TypeName);
            }
            At(r.Name.At, "Cannot set", r.Prop->Name, [&] { r.Prop->SetComponent(r.Target, c); });
        }
    }

    TComponent* FRoot;
    TLexer FLex;
    const TFormReader::TFallbackHandler& FFallback;
    std::string FRootClassName;
    // The innermost open object is at the back and the root at the front.
    std::vector<TFrame> FStack;
    // Components in creation order, used for Loaded and for clearing the loading flags on error.
    std::vector<TLoaded> FLoaded;
    std::vector<TPendingReference> FReferences;
};

} // namespace

void TFormReader::Read(TComponent* root, const std::string& text, const std::string& fileName)
{
    // Without a root there is nothing to read into, so the error is placed at 1:1.
    if (!root)
        throw EReadError(fileName, 1, 1, "No root object to read into");
    // Framework classes are registered before reading, so FindClass can find them in the
    // description.
    RegisterFrameworkClasses();
    TReadSession session(root, text, fileName, FFallback);
    // FRootClassName changes only after a successful read; on error the exception leaves before
    // the assignment.
    FRootClassName = session.Run();
}

void ReadComponent(TComponent* root, const std::string& text, const std::string& fileName)
{
    // A new reader is used, so this path has whatever fallback a default-built reader holds.
    TFormReader reader;
    reader.Read(root, text, fileName);
    // The startup mark is set only after a successful read, because errors propagate past it.
    MarkStartup("description read");
}

} // namespace hx
