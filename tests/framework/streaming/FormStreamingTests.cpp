// Reading and writing form descriptions with the tests' own classes: every value kind
// round-trips, defaults stay out, references and Loaded wait for the whole form.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <string_view>

#include "StreamingFixture.h"
#include "framework/streaming/FormReader.h"
#include "framework/streaming/FormWriter.h"

namespace hx::test {
namespace {

// Fixture for every test below: SetUp registers the sample classes and points TItem::Log at FLog,
// so a test can check the order in which setters and Loaded run, and TearDown clears that pointer
// again.
class FormStreaming : public testing::Test {
protected:
    void SetUp() override
    {
        RegisterSampleClasses();
        TItem::Log = &FLog;
    }
    void TearDown() override { TItem::Log = nullptr; }

    // Reads text into a fresh ownerless form under the name "sample.hxf" and lets any read error
    // escape into the test; components read into it are owned by the form (see b->Owner() below),
    // so dropping the pointer frees them all.
    std::unique_ptr<TSampleForm> Read(const std::string& text)
    {
        auto form = std::make_unique<TSampleForm>(nullptr);
        ReadComponent(form.get(), text, "sample.hxf");
        return form;
    }

    // One entry per logged event in the order they happened, such as "Tag A parent F" or "Loaded
    // F".
    std::vector<std::string> FLog;
};

// Every value kind, each away from its default, with nested children and a long binary.
const char* const kEveryKind = "object Sample1: TSampleForm\n"
                               "  Size = -42\n"
                               "  Flag = False\n"
                               "  Shade = shDark\n"
                               "  Marks = [mkBold, mkUnderline]\n"
                               "  Caption = 'It''s ＭＳ Ｐゴシック'#13#10'next'\n"
                               "  Color = $0080FF33\n"
                               "  Cursor = crHandPoint\n"
                               "  Charset = SHIFTJIS_CHARSET\n"
                               "  Pen.Width = 3\n"
                               "  Pen.Color = clBtnShadow\n"
                               "  Pen.Name = ''\n"
                               "  Pen.Marks = [mkItalic]\n"
                               "  Focus = Item3\n"
                               "  Data = {\n"
                               "    89504E470D0A1A0A0000000D49484452000000010000000108060000001F15C4\n"
                               "    89}\n"
                               "  OnCreate = FormCreate\n"
                               "  OnClose = FormClose\n"
                               "  object Item1: TItem\n"
                               "    Tag = 7\n"
                               "    Buddy = Item3\n"
                               "    object Item2: TItem\n"
                               "      OnClick = ItemClick\n"
                               "    end\n"
                               "  end\n"
                               "  object Item3: TItem\n"
                               "    Tag = 2147483647\n"
                               "  end\n"
                               "end\n";

TEST_F(FormStreaming, ReadingThenWritingGivesTheSameText)
{
    auto form = Read(kEveryKind);
    // The writer must reproduce the input byte for byte, so property order, nesting, line breaks
    // in Data and the spelling of every value kind all have to match what the reader accepted.
    EXPECT_EQ(WriteComponent(form.get()), kEveryKind);

    EXPECT_EQ(form->Size, -42);
    EXPECT_EQ(form->Shade, shDark);
    // Set elements map to bits in declared order (mkBold bit 0, mkItalic bit 1, mkUnderline bit
    // 2), so [mkBold, mkUnderline] is 0b101.
    EXPECT_EQ(form->Marks, 0b101u);
    // The doubled quote reads as one quote, and #13#10 outside the quotes adds CR LF between the
    // two quoted parts.
    EXPECT_EQ(form->Caption, "It's ＭＳ Ｐゴシック\r\nnext");
    EXPECT_EQ(form->Color, 0x0080FF33);
    EXPECT_EQ(form->Cursor, -21);
    EXPECT_EQ(form->Charset, 128);
    EXPECT_EQ(form->Pen.Color, clBtnShadow);
    EXPECT_EQ(form->Pen.Name, "");
    // Each pair of hex digits is one byte: 64 digits on the first line give 32 bytes, and the
    // trailing 89 makes 33.
    EXPECT_EQ(form->Data.size(), 33u);
    EXPECT_EQ(form->Data.substr(1, 3), "PNG");
    // Three, not two: Item2 is nested under Item1 in the text but is still owned by the form, and
    // it is counted in reading order between Item1 and Item3.
    ASSERT_EQ(form->ComponentCount(), 3);
    // Focus = Item3 appears before Item3 is read, yet it still resolves, to the third component in
    // reading order.
    EXPECT_EQ(form->Focus, form->Components(2));
}

// A component without a name is written by its class alone and reads back unnamed.
TEST_F(FormStreaming, ComponentsWithoutANameAreWrittenByTheirClassAlone)
{
    const std::string text = "object TSampleForm\n"
                             "  object TItem\n"
                             "    Tag = 1\n"
                             "  end\n"
                             "  object Item2: TItem\n"
                             "  end\n"
                             "end\n";
    auto form = Read(text);
    EXPECT_EQ(form->Name(), "");
    ASSERT_EQ(form->ComponentCount(), 2);
    EXPECT_EQ(form->Components(0)->Name(), "");
    std::string written = WriteComponent(form.get());
    // The comparison starts at the first child, because the root's own lines also include Flag and
    // Caption, which are always written.
    EXPECT_EQ(written.substr(written.find("  object TItem")), text.substr(text.find("  object TItem"))) << written;

    // Owned by the form and appended after Item2, so it is written last, by its class alone.
    new TItem(form.get()); // made in code, never named
    written = WriteComponent(form.get());
    EXPECT_NE(written.find("  object Item2: TItem\n  end\n  object TItem\n  end\nend\n"), std::string::npos) << written;
    // Reading the written text back and writing it again must give the same text, unnamed
    // component included.
    EXPECT_EQ(WriteComponent(Read(written).get()), written);
}

// Every cut and every stray character in a description that uses every value kind either
// reads or raises the located error: nothing else escapes, nothing crashes or leaks.
TEST_F(FormStreaming, DamagedDescriptionsFailCleanly)
{
    // Switched off so that the thousands of reads below append nothing to FLog.
    TItem::Log = nullptr;
    const std::string text = kEveryKind;
    const char strays[] = {'\'', '{', '}', '[', '=', '.', '#', '+', '-', '\n', '\xff', 'x', '\0'};
    // Only EReadError is caught, so any other exception type escapes and fails the test;
    // rfind(..., 0) == 0 checks that the message starts with the file name and a colon.
    auto tryRead = [](const std::string& damaged) {
        auto form = std::make_unique<TSampleForm>(nullptr);
        try {
            ReadComponent(form.get(), damaged, "d.hxf");
        } catch (const EReadError& e) {
            EXPECT_EQ(e.Message().rfind("d.hxf:", 0), 0u) << e.Message();
        }
    };
    // Every prefix of the text, from the empty string up to one character short of the whole.
    for (size_t cut = 0; cut < text.size(); ++cut)
        tryRead(text.substr(0, cut));
    // Every third position, each replaced by all 13 stray characters in turn, NUL and 0xFF
    // included.
    for (size_t at = 0; at < text.size(); at += 3)
        for (char c : strays) {
            std::string damaged = text;
            damaged[at] = c;
            tryRead(damaged);
        }
}

TEST_F(FormStreaming, StringsWithControlCharactersAndPlusJoinsRead)
{
    // A trailing + joins string parts across lines; #9 is a tab and #$41 gives the code in hex,
    // here 'A'.
    auto form = Read("object F: TSampleForm\n"
                     "  Caption = 'a' +\n"
                     "    #9'b'#$41 + 'c'''\n"
                     "end\n");
    EXPECT_EQ(form->Caption, "a\tbAc'");
    // QuoteString keeps printable runs inside quotes, writes control characters as #n outside them
    // and doubles quotes: "a\tbAc'" becomes 'a'#9'bAc'''.
    EXPECT_EQ(QuoteString(form->Caption), "'a'#9'bAc'''");
    EXPECT_EQ(QuoteString(""), "''");
}

// Each value kind as the writer spells it, at the edges of its range: what the reader of
// another program expects, byte for byte.
TEST_F(FormStreaming, ValuesAreSpelledExactlyAtTheEdgesOfTheirRange)
{
    // Set moves exactly one property off its default; Line is the single line the writer must then
    // produce for it.
    struct TCase {
        std::function<void(TSampleForm&)> Set;
        const char* Line;
    };
    // 32 bytes fit on one Data line; 64 bytes wrap into two lines of 32 bytes each, inside braces
    // of their own.
    const std::string bytes32(32, '\xA5');
    // Values without a name fall back to numbers: Shade 7, Cursor -100 and Charset 300 are written
    // as digits, and a Marks bit that has no element (bit 3) is written as [].
    const TCase cases[] = {
        {[](TSampleForm& f) { f.Size = std::numeric_limits<int>::min(); }, "  Size = -2147483648\n"},
        {[](TSampleForm& f) { f.Size = std::numeric_limits<int>::max(); }, "  Size = 2147483647\n"},
        {[](TSampleForm& f) { f.Size = 0; }, "  Size = 0\n"},
        {[](TSampleForm& f) { f.Shade = static_cast<TShade>(7); }, "  Shade = 7\n"},
        {[](TSampleForm& f) { f.Marks = 0b111; }, "  Marks = [mkBold, mkItalic, mkUnderline]\n"},
        {[](TSampleForm& f) { f.Marks = 0b1000; }, "  Marks = []\n"},
        {[](TSampleForm& f) { f.Color = clBlack; }, "  Color = clBlack\n"},
        {[](TSampleForm& f) { f.Color = clWhite; }, "  Color = clWhite\n"},
        {[](TSampleForm& f) { f.Color = clNone; }, "  Color = clNone\n"},
        {[](TSampleForm& f) { f.Color = clBtnShadow; }, "  Color = clBtnShadow\n"},
        {[](TSampleForm& f) { f.Color = 0x01020304; }, "  Color = $01020304\n"},
        {[](TSampleForm& f) { f.Color = -1; }, "  Color = $FFFFFFFF\n"},
        {[](TSampleForm& f) { f.Color = 0x7FFFFFFF; }, "  Color = $7FFFFFFF\n"},
        {[](TSampleForm& f) { f.Cursor = -21; }, "  Cursor = crHandPoint\n"},
        {[](TSampleForm& f) { f.Cursor = -22; }, "  Cursor = crSizeAll\n"}, // of two names, the first
        {[](TSampleForm& f) { f.Cursor = -100; }, "  Cursor = -100\n"},
        {[](TSampleForm& f) { f.Cursor = 5; }, "  Cursor = 5\n"},
        {[](TSampleForm& f) { f.Charset = 0; }, "  Charset = ANSI_CHARSET\n"},
        {[](TSampleForm& f) { f.Charset = 255; }, "  Charset = OEM_CHARSET\n"},
        {[](TSampleForm& f) { f.Charset = 300; }, "  Charset = 300\n"},
        {[](TSampleForm& f) { f.Caption = "'"; }, "  Caption = ''''\n"},
        {[](TSampleForm& f) { f.Caption = "a''b"; }, "  Caption = 'a''''b'\n"},
        {[](TSampleForm& f) { f.Caption = "\x7f"; }, "  Caption = #127\n"},
        {[](TSampleForm& f) { f.Caption = "\t'x'\n"; }, "  Caption = #9'''x'''#10\n"},
        {[](TSampleForm& f) { f.Caption = "x\x01\x1fy"; }, "  Caption = 'x'#1#31'y'\n"},
        {[](TSampleForm& f) { f.Caption = "\xC3\xA9 \xE3\x81\x82"; }, "  Caption = '\xC3\xA9 \xE3\x81\x82'\n"},
        {[](TSampleForm& f) { f.Pen.Name = "it's"; }, "  Pen.Name = 'it''s'\n"},
        {[](TSampleForm& f) { f.Pen.Color = 0x00ABCDEF; }, "  Pen.Color = $00ABCDEF\n"},
        {[](TSampleForm& f) { f.Data = "\x01"; }, "  Data = {01}\n"},
        {[&](TSampleForm& f) { f.Data = bytes32; },
         "  Data = {A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5}\n"},
        {[&](TSampleForm& f) { f.Data = bytes32 + bytes32; },
         "  Data = {\n"
         "    A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5\n"
         "    A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5}\n"},
    };
    // Each case gets a fresh form, so only the property that case sets differs from its default;
    // find allows the line to appear anywhere in the output.
    for (const TCase& c : cases) {
        TSampleForm form(nullptr);
        c.Set(form);
        const std::string written = WriteComponent(&form);
        EXPECT_NE(written.find(c.Line), std::string::npos) << c.Line << written;
    }
}

// A form written piece by piece gives the same text as written whole, however the pieces
// fall; a form that cannot be written gives no piece at all.
TEST_F(FormStreaming, WritingInPiecesGivesTheSameText)
{
    TItem::Log = nullptr;
    auto form = Read(kEveryKind);
    // 3000 extra items with tags -1500 to 1499, each pointing at one of the first three
    // components, make the text long enough that the sink is called more than once.
    for (int i = 0; i < 3000; ++i) {
        auto* item = new TItem(form.get());
        item->SetName("Extra" + std::to_string(i));
        item->SetTag(i - 1500);
        item->ParentItem = form->Components(i % 3);
    }
    std::string joined;
    int pieces = 0;
    // The sink gets the text in pieces, and the header names class "TOther" in place of the form's
    // own class.
    WriteComponent(form.get(), "TOther", [&](std::string_view piece) {
        joined += piece;
        ++pieces;
    });
    EXPECT_EQ(joined, WriteComponent(form.get(), "TOther"));
    EXPECT_GT(pieces, 1);

    // Its class name is not registered, so the writer cannot find properties for it and raises
    // EPropertyError.
    struct TUndeclared : TItem {
        using TItem::TItem;
        const char* ClassName() const override { return "TUndeclared"; }
    };
    new TUndeclared(form.get());
    pieces = 0;
    EXPECT_THROW(WriteComponent(form.get(), {}, [&](std::string_view) { ++pieces; }), EPropertyError);
    // Zero pieces: the error surfaces before anything reaches the sink, so a caller never sees a
    // partial description.
    EXPECT_EQ(pieces, 0);
    EXPECT_THROW(WriteComponent(form.get()), EPropertyError);
}

TEST_F(FormStreaming, DefaultsAreLeftOutAndPropertiesWithoutDefaultAlwaysWritten)
{
    TSampleForm form(nullptr);
    form.SetName("Fresh");
    // Flag (no default) and Caption (a string without default) are written although
    // they hold their initial values; everything else equals its default.
    EXPECT_EQ(WriteComponent(&form), "object Fresh: TSampleForm\n"
                                     "  Flag = False\n"
                                     "  Caption = ''\n"
                                     "end\n");
    // Pen.Width 2 is off its default and gets written; the class name passed in changes only the
    // header line.
    form.Pen.Width = 2;
    form.Color = clBtnFace; // the default, still left out
    EXPECT_EQ(WriteComponent(&form, "TOther"), "object Fresh: TOther\n"
                                               "  Flag = False\n"
                                               "  Caption = ''\n"
                                               "  Pen.Width = 2\n"
                                               "end\n");
}

TEST_F(FormStreaming, PropertiesKeepTheirDeclaredOrder)
{
    // The lookup ignores case: the lowercase name finds TSampleForm.
    const TClassInfo* info = TClassInfo::Find("tsampleform");
    ASSERT_NE(info, nullptr);
    std::vector<std::string> names;
    for (const TPropInfo& p : info->Properties())
        names.push_back(p.Name);
    EXPECT_EQ(names, (std::vector<std::string>{"Size", "Flag", "Shade", "Marks", "Caption", "Color", "Cursor",
                                               "Charset", "Pen", "Focus", "Data", "OnCreate", "OnClose"}));
    // A null object has no class info and gives nullptr rather than failing.
    EXPECT_EQ(ClassInfoOf(static_cast<TObject*>(nullptr)), nullptr);

    // A class re-publishes inherited properties in an order of its own.
    struct TReordered : TSampleForm {
        using TSampleForm::TSampleForm;
    };
    // Properties come in the order of the calls: inherited names in the order Inherit lists them,
    // then the new Int property, then OnCreate; anything not listed is left out.
    const TClassInfo* re = TClassInfo::Of<TReordered>("TReordered", info)
                               .Inherit("Color", "Size")
                               .Int(
                                   "Extra", [](TReordered&) { return 1; }, [](TReordered&, int) {})
                               .Inherit("OnCreate");
    names.clear();
    for (const TPropInfo& p : re->Properties())
        names.push_back(p.Name);
    EXPECT_EQ(names, (std::vector<std::string>{"Color", "Size", "Extra", "OnCreate"}));
    // Inheriting a name the parent lacks throws, as does naming a parent class that is not
    // registered.
    EXPECT_THROW(TClassInfo::Of<TReordered>("TReordered", info).Inherit("Missing"), EPropertyError);
    EXPECT_THROW(TClassInfo::Of<TReordered>("TReordered", std::string("TNoSuchClass")), EPropertyError);
}

TEST_F(FormStreaming, PropertiesApplyInListedOrderAfterTheParentIsSet)
{
    auto form = Read("object F: TSampleForm\n"
                     "  object A: TItem\n"
                     "    Tag = 1\n"
                     "    object B: TItem\n"
                     "      Tag = 2\n"
                     "      Tag = 3\n"
                     "    end\n"
                     "  end\n"
                     "end\n");
    // Each setter runs with the parent already set; a repeated Tag is applied twice, in order;
    // Loaded runs only after the whole form, root first, then the components in reading order.
    EXPECT_EQ(FLog, (std::vector<std::string>{"Tag A parent F", "Tag B parent A", "Tag B parent A", "Loaded F",
                                              "Loaded A", "Loaded B"}));
    auto* b = static_cast<TItem*>(form->Components(1));
    EXPECT_EQ(b->Owner(), form.get());
    // With two Tag lines, the last one wins.
    EXPECT_EQ(b->Tag(), 3);
}

TEST_F(FormStreaming, ReferencesResolveAfterTheWholeFormAndBeforeLoaded)
{
    auto form = Read("object F: TSampleForm\n"
                     "  Focus = Later\n"
                     "  object Early: TItem\n"
                     "    Buddy = Later\n"
                     "  end\n"
                     "  object Later: TItem\n"
                     "    Tag = 5\n"
                     "    Buddy = nil\n"
                     "  end\n"
                     "end\n");
    // Buddy = Later on Early is applied only after Later has been read and its Tag set; nil is
    // applied too; all references are resolved before the first Loaded.
    EXPECT_EQ(FLog, (std::vector<std::string>{"Tag Later parent F", "Buddy Early = Later", "Buddy Later = nil",
                                              "Loaded F", "Loaded Early", "Loaded Later"}));
    EXPECT_EQ(form->Focus, form->FindComponent("Later"));
    // After Read returns, no component is still marked as loading.
    for (int i = 0; i < form->ComponentCount(); ++i)
        EXPECT_FALSE(form->Components(i)->IsLoading());
    EXPECT_FALSE(form->IsLoading());
}

TEST_F(FormStreaming, HandlersBindByNameToTheRootForm)
{
    auto form = Read("object F: TSampleForm\n"
                     "  OnCreate = formcreate\n"
                     "  OnClose = FormClose\n"
                     "  object I: TItem\n"
                     "    OnClick = ItemClick\n"
                     "  end\n"
                     "end\n");
    ASSERT_TRUE(form->OnCreate.Assigned());
    EXPECT_EQ(form->OnCreate.Name(), "FormCreate");
    form->OnCreate(form.get());
    TCloseAction action = caHide;
    form->OnClose(form.get(), action);
    // FormClose in the sample form sets the action to caFree, which shows the handler actually
    // ran.
    EXPECT_EQ(action, caFree);
    auto* item = static_cast<TItem*>(form->Components(0));
    // The item's handler is a method of the root form, called with the item as sender, which logs
    // "ItemClick I".
    item->OnClick(item);
    EXPECT_EQ(form->Calls, (std::vector<std::string>{"FormCreate", "FormClose", "ItemClick I"}));
}

TEST_F(FormStreaming, AFallbackBindsHandlersTheMethodTableLacks)
{
    TSampleForm form(nullptr);
    std::vector<std::string> called;
    TFormReader reader;
    // The fallback is asked only for handler names the form's method table lacks, and it returns a
    // callable that records the name.
    reader.SetFallbackHandler([&](const std::string& name) { return [&called, name] { called.push_back(name); }; });
    reader.Read(&form, "object F: TMainForm1\n  OnClose = Whatever\n  OnCreate = FormCreate\nend\n", "f.hxf");
    // The reader keeps the root class named in the text even though the object it fills is a
    // TSampleForm.
    EXPECT_EQ(reader.RootClassName(), "TMainForm1");
    TCloseAction action = caHide;
    form.OnClose(&form, action);
    form.OnCreate(&form);
    // Only Whatever went through the fallback; FormCreate was found in the method table and ran
    // the form's own method.
    EXPECT_EQ(called, std::vector<std::string>{"Whatever"});
    EXPECT_EQ(form.Calls, std::vector<std::string>{"FormCreate"});
    // Passing RootClassName back gives the original header, and the fallback handler keeps its
    // name "Whatever" when written.
    EXPECT_EQ(
        WriteComponent(&form, reader.RootClassName()),
        "object F: TMainForm1\n  Flag = False\n  Caption = ''\n  OnCreate = FormCreate\n  OnClose = Whatever\nend\n");
}

TEST_F(FormStreaming, RegistryFindsClassesAndListsPalettePages)
{
    // FindClass ignores case and returns nullptr for an unknown name, while GetClass throws
    // EClassNotFound.
    ASSERT_NE(FindClass("titem"), nullptr);
    EXPECT_EQ(FindClass("TItem")->Info->Name(), "TItem");
    EXPECT_EQ(FindClass("TNothing"), nullptr);
    EXPECT_THROW(GetClass("TNothing"), EClassNotFound);
    RegisterComponents("Samples", {"TItem", "TSampleForm"});
    // Listing a class again, in another case, adds no duplicate to the page.
    RegisterComponents("Samples", {"titem"});
    const TPalettePage* page = nullptr;
    for (const TPalettePage& p : PalettePages())
        if (p.Name == "Samples")
            page = &p;
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->Classes, (std::vector<std::string>{"TItem", "TSampleForm"}));
    EXPECT_THROW(RegisterComponents("Samples", {"TNothing"}), EClassNotFound);

    // Registering and listing in one step, as a widget unit's Register does.
    struct TExtra : TItem {
        using TItem::TItem;
        const char* ClassName() const override { return "TExtra"; }
    };
    // ComponentClass builds the registration from the class info, and RegisterComponents both
    // registers it and lists it, here on a new page.
    RegisterComponents("More", {ComponentClass<TExtra>(TClassInfo::Of<TExtra>("TExtra", "TItem").InheritAll())});
    ASSERT_NE(FindClass("TExtra"), nullptr);
    auto owner = std::make_unique<TSampleForm>(nullptr);
    TComponent* extra = FindClass("TExtra")->Create(owner.get());
    EXPECT_STREQ(extra->ClassName(), "TExtra");
    // A new page is appended after the existing ones.
    EXPECT_EQ(PalettePages().back().Name, "More");
    EXPECT_EQ(PalettePages().back().Classes, std::vector<std::string>{"TExtra"});
}

} // namespace
} // namespace hx::test
