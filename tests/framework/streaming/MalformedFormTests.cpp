// Malformed descriptions: each gives one located error, builds nothing half-way that
// outlives the root, and never crashes (the suite runs under the address sanitizer).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "StreamingFixture.h"
#include "framework/streaming/FormReader.h"

namespace hx::test {
namespace {

// One malformed description: What labels the case in failure traces, Text is read under the file
// name bad.hxf, and Error must equal the caught message exactly.
struct TMalformed {
    const char* What;
    std::string Text;
    const char* Error; // the whole message: file:line:column: text
};

// Nests depth objects each inside the one before, then closes them all; Nested(2) gives object F,
// object I0, object I1 and three end lines, so the text has 2·depth+2 lines.
std::string Nested(int depth)
{
    std::string text = "object F: TSampleForm\n";
    for (int i = 0; i < depth; ++i)
        text += "object I" + std::to_string(i) + ": TItem\n";
    for (int i = 0; i < depth; ++i)
        text += "end\n";
    return text + "end\n";
}

std::vector<TMalformed> Cases()
{
    const std::string head = "object F: TSampleForm\n";
    // Built by appending: GCC 12 misreads `string + '\0' + ...` as an overlapping copy.
    std::string withNul = head + "  Caption = 'a";
    withNul += '\0';
    withNul += "b'\nend\n";
    return {
        {"unterminated string", head + "  Caption = 'open\nend\n", "bad.hxf:2:13: Unterminated string"},
        {"missing end", head + "  object I: TItem\n  end\n", "bad.hxf:4:1: Missing 'end' of object F begun at line 1"},
        {"unknown property", head + "  Sise = 3\nend\n", "bad.hxf:2:3: Unknown property Sise of class TSampleForm"},
        {"unknown sub-property", head + "  Pen.Style = 3\nend\n", "bad.hxf:2:3: Unknown property Style of class TPen2"},
        {"enum value of another type", head + "  Shade = toCold\nend\n",
         "bad.hxf:2:11: toCold is a value of TTone, not of TShade"},
        {"unknown enum value", head + "  Shade = shPale\nend\n", "bad.hxf:2:11: shPale is not a value of TShade"},
        {"set element of another type", head + "  Marks = [mkBold, shDark]\nend\n",
         "bad.hxf:2:20: shDark is a value of TShade, not of TMark"},
        {"missing component", head + "  Focus = Nobody\n  object I: TItem\n  end\nend\n",
         "bad.hxf:2:11: Component Nobody not found"},
        {"reference of the wrong class", head + "  Focus = F\nend\n", "bad.hxf:2:11: F is not a TItem"},
        {"handler not in the method table", head + "  OnCreate = FormDestroy\nend\n",
         "bad.hxf:2:14: Handler FormDestroy is not a method of TSampleForm"},
        {"handler of the wrong type", head + "  OnCreate = FormClose\nend\n",
         "bad.hxf:2:14: Handler FormClose does not fit event OnCreate (TNotifyEvent)"},
        {"unknown class", head + "  object X: TNothing\n  end\nend\n", "bad.hxf:2:13: Class TNothing not found"},
        {"duplicate name", head + "  object I: TItem\n  end\n  object i: TItem\n  end\nend\n",
         "bad.hxf:4:10: A component named i already exists"},
        {"bad integer", head + "  Size = 'ten'\nend\n", "bad.hxf:2:10: Invalid value for Size: Integer expected"},
        {"integer out of range", head + "  Size = 2147483648\nend\n", "bad.hxf:2:10: Integer out of range"},
        {"bad boolean", head + "  Flag = Yes\nend\n", "bad.hxf:2:10: Invalid value for Flag: True or False expected"},
        {"bad colour name", head + "  Color = clPink\nend\n",
         "bad.hxf:2:11: Invalid value for Color: clPink is not a TColor value"},
        {"object property without a dotted name", head + "  Pen = 1\nend\n",
         "bad.hxf:2:3: Property Pen is an object; set its properties (Pen.Name)"},
        {"odd binary", head + "  Data = {ABC}\nend\n", "bad.hxf:2:14: Odd number of hex digits in binary data"},
        {"unterminated binary", head + "  Data = {AB", "bad.hxf:2:10: Unterminated binary data"},
        {"missing equals", head + "  Size 3\nend\n", "bad.hxf:2:8: '=' expected but number found"},
        {"trailing garbage", head + "end\nend\n", "bad.hxf:3:1: Text after the end of the root object"},
        {"no object", "Size = 3\n", "bad.hxf:1:1: 'object' expected"},
        {"empty", "", "bad.hxf:1:1: 'object' expected"},
        {"NUL byte", withNul, "bad.hxf:2:15: NUL byte in form description"},
        {"invalid UTF-8", head + "  Caption = 'ＭＳ\xC3\x28'\nend\n",
         "bad.hxf:2:16: Invalid UTF-8 in form description"},
        {"overlong UTF-8", head + "  Caption = '\xC0\xAF'\nend\n", "bad.hxf:2:14: Invalid UTF-8 in form description"},
        {"stray character", head + "  Size = 3;\nend\n", "bad.hxf:2:11: Unexpected character ';'"},
        {"character code zero", head + "  Caption = #0\nend\n", "bad.hxf:2:13: Invalid character code"},
        {"100 000 nested objects", Nested(100000), "bad.hxf:1001:1: Objects nested deeper than 1000"},
    };
}

TEST(MalformedForm, EachErrorNamesFileLineAndColumn)
{
    RegisterSampleClasses();
    for (const TMalformed& c : Cases()) {
        SCOPED_TRACE(c.What);
        // A fresh root for each case, held by a unique_ptr, frees whatever a failed read attached
        // to it when the iteration ends, so the sanitizer would report anything left outside it.
        auto form = std::make_unique<TSampleForm>(nullptr);
        try {
            ReadComponent(form.get(), c.Text, "bad.hxf");
            // Reached only if the read returned; an exception other than EReadError is not caught
            // here and fails the test.
            ADD_FAILURE() << "no error";
        } catch (const EReadError& e) {
            EXPECT_EQ(e.Message(), c.Error);
        }
        // Whatever was built stays with the root, which frees it; nothing is left loading.
        EXPECT_FALSE(form->IsLoading());
        // Each owned component is checked too, since a read that stopped midway could leave any of
        // them still loading.
        for (int i = 0; i < form->ComponentCount(); ++i)
            EXPECT_FALSE(form->Components(i)->IsLoading());
    }
}

// Columns count characters, wherever a bad byte falls among the bytes the reader passes
// over in bulk: after runs of plain text of every length, after characters of several bytes,
// long identifiers and doubled quotes.
TEST(MalformedForm, ColumnsCountCharactersAfterRunsOfText)
{
    RegisterSampleClasses();
    const std::string head = "object F: TSampleForm\n";
    std::vector<std::pair<std::string, std::string>> cases;
    // A run of n letters puts the character ゴ at column 14+n and the bad byte right after it at
    // 15+n; for n = 3 the quote is 13, xxx fills 14 to 16, ゴ is 17 and the bad byte 18.
    for (int n = 0; n <= 17; ++n) {
        const std::string run(static_cast<size_t>(n), 'x');
        const std::string column = std::to_string(15 + n);
        std::string withNul = head + "  Caption = '" + run + "ゴ";
        withNul += '\0';
        withNul += "'\nend\n";
        cases.emplace_back(withNul, "bad.hxf:2:" + column + ": NUL byte in form description");
        cases.emplace_back(head + "  Caption = '" + run + "ゴ\xC3\x28'\nend\n",
                           "bad.hxf:2:" + column + ": Invalid UTF-8 in form description");
    }
    // The quote is 13, the full-width Ｍ and Ｓ 14 and 15, a space 16, a doubled quote 17 and 18, Ｐ
    // 19, another doubled quote 20 and 21, ゴ 22, the closing quote 23 and a space 24, so ';' is at
    // 25.
    cases.emplace_back(head + "  Caption = 'ＭＳ ''Ｐ''ゴ' ;\nend\n", "bad.hxf:2:25: Unexpected character ';'");
    // Forty A's fill columns 3 to 42 and a space 43, so the number is at 44.
    cases.emplace_back(head + "  " + std::string(40, 'A') + " 3\nend\n", "bad.hxf:2:44: '=' expected but number found");
    cases.emplace_back(head + "\n\t  \r\n  Pen.Width = -11 ;\nend\n", "bad.hxf:4:19: Unexpected character ';'");
    for (const auto& [text, error] : cases) {
        SCOPED_TRACE(text);
        TSampleForm form(nullptr);
        try {
            ReadComponent(&form, text, "bad.hxf");
            ADD_FAILURE() << "no error";
        } catch (const EReadError& e) {
            EXPECT_EQ(e.Message(), error);
        }
    }
}

TEST(MalformedForm, ErrorsRaisedBySettersCarryTheValuesPosition)
{
    RegisterSampleClasses();
    TItem form(nullptr); // a root whose class does not declare what the text sets
    try {
        // Properties are looked up on the root's own class TItem, not on the TSampleForm the text
        // names, and the error points at the property name in column 3.
        ReadComponent(&form, "object F: TSampleForm\n  Size = 1\nend\n", "x.hxf");
        FAIL();
    } catch (const EReadError& e) {
        EXPECT_EQ(e.Message(), "x.hxf:2:3: Unknown property Size of class TItem");
        EXPECT_EQ(e.Line(), 2);
        EXPECT_EQ(e.Column(), 3);
        EXPECT_EQ(e.FileName(), "x.hxf");
    }
    try {
        // This error comes from the Name setter refusing the value, yet it is located at column
        // 10, where the quoted value begins.
        ReadComponent(&form, "object F: TItem\n  Name = '1abc'\nend\n", "x.hxf");
        FAIL();
    } catch (const EReadError& e) {
        EXPECT_EQ(e.Message(), "x.hxf:2:10: Cannot set Name: ''1abc'' is not a valid component name");
    }
}

} // namespace
} // namespace hx::test
