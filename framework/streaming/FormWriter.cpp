#include "framework/streaming/FormWriter.h"

#include <charconv>
#include <cstdint>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

#include "framework/core/Exception.h"
#include "framework/core/TypInfo.h"

namespace hx {

namespace {

// Bytes up to this many go on the property's line; longer data gets lines of its own.
constexpr size_t InlineBinaryBytes = 32;
constexpr size_t BinaryBytesPerLine = 32;
// A sink is handed the text once this much has gathered: large enough that handing it on
// costs nothing per line, small enough to stay in the cache.
constexpr size_t SinkPieceBytes = 64 * 1024;

// The most the writer reserves ahead for a text held whole.
constexpr size_t MaxReservedBytes = size_t{1} << 30;
// How much memory from a component object's start is fetched ahead: a control is about a
// kilobyte, and what it makes in its constructor (its font) often follows it.
constexpr size_t PrefetchBytes = 2048;

constexpr char HexDigits[] = "0123456789ABCDEF";

// Everything is appended straight to the text: a large form has millions of lines, and a
// temporary string per line or value would cost more than the text itself.
void AppendHex(std::string& out, const std::string& bytes, size_t from, size_t count)
{
    for (size_t i = from; i < from + count && i < bytes.size(); ++i) {
        const unsigned char b = static_cast<unsigned char>(bytes[i]);
        out += HexDigits[b >> 4];
        out += HexDigits[b & 15];
    }
}

void AppendDecimal(std::string& out, std::int64_t value)
{
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

// A colour without a name: $ and its eight hex digits, the high byte first.
void AppendColorHex(std::string& out, std::int64_t value)
{
    const auto bits = static_cast<std::uint32_t>(value);
    char text[9] = {'$'};
    for (int i = 0; i < 8; ++i)
        text[1 + i] = HexDigits[(bits >> (28 - 4 * i)) & 15];
    out.append(text, sizeof text);
}

// Control characters travel as #codes so that a value never breaks its line; a quote
// inside a quoted run is doubled.
void AppendQuoted(std::string& out, const std::string& text)
{
    const size_t start = out.size();
    bool quoted = false;
    size_t i = 0;
    while (i < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7F) {
            if (quoted)
                out += '\'';
            quoted = false;
            out += '#';
            AppendDecimal(out, c);
            ++i;
            continue;
        }
        if (!quoted)
            out += '\'';
        quoted = true;
        size_t run = i;
        while (run < text.size()) {
            const unsigned char r = static_cast<unsigned char>(text[run]);
            if (r < 0x20 || r == 0x7F || r == '\'')
                break;
            ++run;
        }
        out.append(text, i, run - i);
        i = run;
        if (i < text.size() && text[i] == '\'') {
            out += "''";
            ++i;
        }
    }
    if (quoted)
        out += '\'';
    if (out.size() == start)
        out += "''";
}

void AppendOrdinal(std::string& out, const TPropInfo& prop, std::int64_t value)
{
    const std::string_view ident = prop.Idents ? prop.Idents->Ident(value) : std::string_view();
    switch (prop.Kind) {
    case TTypeKind::Boolean: out += value ? "True" : "False"; return;
    case TTypeKind::Enumeration:
        if (value >= 0 && value < static_cast<std::int64_t>(prop.Enum->Values.size()))
            out += prop.Enum->Values[static_cast<size_t>(value)];
        else
            AppendDecimal(out, value);
        return;
    case TTypeKind::Set: {
        out += '[';
        bool first = true;
        for (size_t i = 0; i < prop.Enum->Values.size() && i < 63; ++i)
            if (value & (std::int64_t{1} << i)) {
                if (!first)
                    out += ", ";
                first = false;
                out += prop.Enum->Values[i];
            }
        out += ']';
        return;
    }
    case TTypeKind::Color:
        if (!ident.empty())
            out += ident;
        else
            AppendColorHex(out, value);
        return;
    default:
        if (!ident.empty())
            out += ident;
        else
            AppendDecimal(out, value);
        return;
    }
}

class TWriter {
public:
    TWriter(TComponent* root, const TTextSink* sink) : FRoot(root), FSink(sink)
    {
        FRootInfo = InfoOfComponent(root);
        // Every owned component nests under its parent component, or the root without one.
        for (int i = 0; i < root->ComponentCount(); ++i) {
            TComponent* c = root->Components(i);
            const TClassInfo* info = InfoOfComponent(c);
            TComponent* parent = nullptr;
            if (const TGetParentFn* hook = info->GetParentHook())
                parent = (*hook)(c);
            if (!parent || (parent != root && parent->Owner() != root))
                parent = root;
            FChildren[parent].push_back({c, info});
        }
        if (FSink)
            FOut.reserve(SinkPieceBytes + SinkPieceBytes / 4);
    }

    std::string Write(const std::string& rootClassName)
    {
        Object({FRoot, FRootInfo}, rootClassName.empty() ? std::string_view(FRoot->ClassName()) : rootClassName, 0);
        if (FSink && !FOut.empty())
            (*FSink)(FOut);
        return FSink ? std::string() : std::move(FOut);
    }

private:
    struct TEntry {
        TComponent* Component;
        const TClassInfo* Info;
    };

    // Class information by the class's name, asked once per name: a form of many buttons
    // asks for the same few classes again and again.
    const TClassInfo* InfoOf(const TObject* obj)
    {
        // ClassName() hands out a string that outlives the object and no object changes
        // class while it is written, so the pointer itself can stand for the name.
        const char* name = obj->ClassName();
        const auto [at, added] = FInfoByName.try_emplace(name, nullptr);
        if (added)
            at->second = ClassInfoOf(obj);
        return at->second;
    }

    // Checked before anything is written, so that a form that cannot be written gives no
    // text at all.
    const TClassInfo* InfoOfComponent(const TComponent* c)
    {
        const TClassInfo* info = InfoOf(c);
        if (!info)
            throw EPropertyError(std::string("Class ") + c->ClassName() + " has no type information");
        return info;
    }

    // The next component's object is brought towards the cache while this one is written:
    // a large form's components are far apart and each getter would otherwise wait on memory.
    static void Prefetch(const TComponent* c)
    {
        // Addresses past the object's end are only hints: a prefetch never faults.
        const auto at = reinterpret_cast<std::uintptr_t>(c);
        for (std::uintptr_t offset = 0; offset < PrefetchBytes; offset += 64)
            __builtin_prefetch(reinterpret_cast<const void*>(at + offset));
    }

    void Object(const TEntry& entry, std::string_view className, int depth)
    {
        const TComponent* c = entry.Component;
        const size_t indent = static_cast<size_t>(depth) * 2;
        // A component without a name (made in code, or renamed to '') is written by its
        // class alone.
        FOut.append(indent, ' ').append("object ");
        if (!c->Name().empty())
            FOut.append(c->Name()).append(": ");
        FOut.append(className) += '\n';
        FPropertyIndent = indent + 2;
        std::string head(FPropertyIndent, ' ');
        Properties(entry.Component, *entry.Info, head);
        // Looked up, not inserted: a leaf adds no entry, so the table holds only the parents.
        if (const auto children = FChildren.find(entry.Component); children != FChildren.end()) {
            const std::vector<TEntry>& list = children->second;
            for (size_t i = 0; i < list.size(); ++i) {
                if (i + 1 < list.size())
                    Prefetch(list[i + 1].Component);
                Object(list[i], list[i].Component->ClassName(), depth + 1);
            }
        }
        FOut.append(indent, ' ').append("end\n");
        if (FSink && FOut.size() >= SinkPieceBytes) {
            (*FSink)(FOut);
            FOut.clear();
        } else if (!FSink && ++FWritten == SampleComponents) {
            ReserveForTheRest();
        }
    }

    // The text of a large form, held whole, would otherwise grow by doubling: each step a
    // fresh block, the text copied into it, every page touched anew. Once a sample of the
    // components is written, room for all of them at the sample's rate is made at once,
    // unless the sample foretells more than is sane to ask for in advance (a few components
    // with large images first): that text still grows as it comes.
    void ReserveForTheRest()
    {
        const size_t components = static_cast<size_t>(FRoot->ComponentCount()) + 1;
        const size_t foreseen = FOut.size() / SampleComponents * components / 8 * 9;
        if (foreseen <= MaxReservedBytes)
            FOut.reserve(foreseen);
    }

    // head: the indent and, for a sub-object, the dotted path to it (Font.).
    void Properties(TObject* obj, const TClassInfo& info, std::string& head)
    {
        const std::vector<TPropInfo>& props = info.Properties();
        const std::vector<std::string>& lineHeads = LineHeads(info, head);
        for (size_t i = 0; i < props.size(); ++i)
            if (props[i].Stored && (!props[i].IsStored || props[i].IsStored(obj)))
                Property(obj, props[i], head, lineHeads[i]);
    }

    // The start of each property's line up to its value ("    Font.Color = "), made once
    // per class, indent and path: a large form writes the same few over and over.
    const std::vector<std::string>& LineHeads(const TClassInfo& info, const std::string& head)
    {
        const auto [at, added] = FLineHeads.try_emplace({&info, head});
        if (added)
            for (const TPropInfo& p : info.Properties())
                at->second.push_back(head + p.Name + " = ");
        return at->second;
    }

    void Property(TObject* obj, const TPropInfo& p, std::string& head, const std::string& lineHead)
    {
        switch (p.Kind) {
        case TTypeKind::Integer:
        case TTypeKind::Boolean:
        case TTypeKind::Enumeration:
        case TTypeKind::Set:
        case TTypeKind::Color:
        case TTypeKind::Cursor: {
            const std::int64_t v = p.GetOrdinal(obj);
            if (!p.Default || *p.Default != v) {
                FOut.append(lineHead);
                AppendOrdinal(FOut, p, v);
                FOut += '\n';
            }
            return;
        }
        case TTypeKind::String: {
            const std::string v = p.GetString(obj);
            if (!p.DefaultString || *p.DefaultString != v) {
                FOut.append(lineHead);
                AppendQuoted(FOut, v);
                FOut += '\n';
            }
            return;
        }
        case TTypeKind::Binary: return Binary(lineHead, p.GetString(obj));
        case TTypeKind::Class: {
            TPersistent* sub = p.GetObject(obj);
            if (!sub)
                return;
            const TClassInfo* subInfo = InfoOf(sub);
            if (!subInfo)
                subInfo = TClassInfo::Find(p.TypeName);
            if (subInfo) {
                const size_t headSize = head.size();
                head.append(p.Name) += '.';
                Properties(sub, *subInfo, head);
                head.resize(headSize);
            }
            return;
        }
        case TTypeKind::Component: {
            TComponent* c = p.GetComponent(obj);
            if (c && !c->Name().empty()) {
                FOut.append(lineHead);
                AppendReferenceName(c);
                FOut += '\n';
            }
            return;
        }
        case TTypeKind::Event: {
            // A handler bound in code has no name and cannot be written.
            const std::string handler = p.GetHandlerName(obj);
            if (!handler.empty()) {
                FOut.append(lineHead);
                FOut.append(handler) += '\n';
            }
            return;
        }
        }
    }

    // A component of the root's family by its name; one of another (named) form as
    // Form2.Action1, which the reader finds among the live forms.
    void AppendReferenceName(const TComponent* c)
    {
        const TComponent* owner = c->Owner();
        if (!(c == FRoot || owner == FRoot || !owner || owner->Name().empty()))
            FOut.append(owner->Name()) += '.';
        FOut.append(c->Name());
    }

    void Binary(const std::string& lineHead, const std::string& bytes)
    {
        if (bytes.empty())
            return;
        FOut.append(lineHead);
        FOut += '{';
        if (bytes.size() <= InlineBinaryBytes) {
            AppendHex(FOut, bytes, 0, bytes.size());
            FOut.append("}\n");
            return;
        }
        FOut += '\n';
        for (size_t i = 0; i < bytes.size(); i += BinaryBytesPerLine) {
            FOut.append(FPropertyIndent + 2, ' ');
            AppendHex(FOut, bytes, i, BinaryBytesPerLine);
            FOut.append(i + BinaryBytesPerLine >= bytes.size() ? "}\n" : "\n");
        }
    }

    TComponent* FRoot;
    const TTextSink* FSink;
    const TClassInfo* FRootInfo = nullptr;
    // Components written, and how many are written before the text's size is foreseen.
    static constexpr size_t SampleComponents = 1000;
    size_t FWritten = 0;
    size_t FPropertyIndent = 0; // of the component whose properties are being written
    std::unordered_map<TComponent*, std::vector<TEntry>> FChildren;
    std::unordered_map<const char*, const TClassInfo*> FInfoByName;
    std::map<std::pair<const TClassInfo*, std::string>, std::vector<std::string>> FLineHeads;
    std::string FOut;
};

} // namespace

std::string QuoteString(const std::string& text)
{
    std::string out;
    AppendQuoted(out, text);
    return out;
}

std::string WriteComponent(TComponent* root, const std::string& rootClassName)
{
    if (!root)
        throw EPropertyError("No component to write");
    return TWriter(root, nullptr).Write(rootClassName);
}

void WriteComponent(TComponent* root, const std::string& rootClassName, const TTextSink& sink)
{
    if (!root)
        throw EPropertyError("No component to write");
    TWriter(root, &sink).Write(rootClassName);
}

} // namespace hx
