// The command line: what each argument list makes the tool do, the texts it prints for help,
// version and errors (in the user's language), and the exit status.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "framework/services/Translator.h"

namespace hx::test {
namespace {

using A = TStartAction;

// Each row feeds ParseCommandLine one argument list and checks all three fields of the result: the
// action chosen, whether --pick was seen, and the argument an error names, which is empty when
// there is no error.
TEST(CommandLine, EachArgumentListDecidesOneAction)
{
    // The 5000-character argument and option show that length alone changes nothing here:
    // Offending holds the whole text, and the cut to 64 bytes is seen only in the printed error
    // further down.
    const std::string overlong(5000, 'x');
    const std::string overlongOption = "--" + overlong;
    struct Case {
        std::vector<std::string_view> Arguments;
        TStartAction Action;
        // Pick is true only when --pick, or a prefix such as --pi, came before whatever decided
        // the action. {"--pick", "--version"} keeps it true, while {"--pickx"} leaves it false.
        bool Pick;
        // For a group of short options, Offending names only the first bad letter: "-xh" gives
        // "-x", and "-hq" never reaches q because help decides first.
        std::string Offending;
    };
    const Case cases[] = {
        {{}, A::Run, false, ""},
        {{"--pick"}, A::Run, true, ""},
        {{"--pick", "--pick"}, A::Run, true, ""},
        {{"--help"}, A::Help, false, ""},
        {{"-h"}, A::Help, false, ""},
        {{"--version"}, A::Version, false, ""},
        {{"-V"}, A::Version, false, ""},
        // The first of help, version or an error decides.
        {{"--help", "--bogus"}, A::Help, false, ""},
        {{"--bogus", "--help"}, A::UnknownOption, false, "--bogus"},
        {{"--version", "--help"}, A::Version, false, ""},
        {{"--pick", "--version"}, A::Version, true, ""},
        {{"--pick", "stray"}, A::StrayArgument, true, "stray"},
        // Unambiguous prefixes of long options, as GNU programs take them.
        {{"--pi"}, A::Run, true, ""},
        {{"--h"}, A::Help, false, ""},
        {{"--vers"}, A::Version, false, ""},
        {{"--pickx"}, A::UnknownOption, false, "--pickx"},
        {{"--help=yes"}, A::UnknownOption, false, "--help=yes"},
        // Short options in a group, each in turn.
        {{"-hV"}, A::Help, false, ""},
        {{"-Vh"}, A::Version, false, ""},
        {{"-xh"}, A::UnknownOption, false, "-x"},
        {{"-H"}, A::UnknownOption, false, "-H"},
        {{"-p"}, A::UnknownOption, false, "-p"},
        // "--" ends the options; the tool takes no other argument.
        {{"--"}, A::Run, false, ""},
        {{"--pick", "--"}, A::Run, true, ""},
        {{"--", "--help"}, A::StrayArgument, false, "--help"},
        {{"--", "--"}, A::StrayArgument, false, "--"},
        {{""}, A::StrayArgument, false, ""},
        {{"-"}, A::StrayArgument, false, "-"},
        {{"file.png"}, A::StrayArgument, false, "file.png"},
        {{overlong}, A::StrayArgument, false, overlong},
        {{overlongOption}, A::UnknownOption, false, overlongOption},
    };
    for (const Case& c : cases) {
        std::string label;
        for (std::string_view a : c.Arguments)
            label += "[" + std::string(a.substr(0, 20)) + "]";
        SCOPED_TRACE(label);
        const TCommandLine line = ParseCommandLine(c.Arguments);
        EXPECT_EQ(line.Action, c.Action);
        EXPECT_EQ(line.Pick, c.Pick);
        EXPECT_EQ(line.Offending, c.Offending);
    }
}

// ArgumentsOf drops argv[0] and keeps the rest. An argc of 0 with a null argv, or an argc of 1,
// gives an empty list.
TEST(CommandLine, ArgumentsSkipTheProgramNameAndTakeNoneWithoutArgv)
{
    char name[] = "Hexatint91";
    char pick[] = "--pick";
    char* argv[] = {name, pick, nullptr};
    EXPECT_EQ(ArgumentsOf(2, argv), std::vector<std::string_view>{"--pick"});
    EXPECT_TRUE(ArgumentsOf(0, nullptr).empty());
    EXPECT_TRUE(ArgumentsOf(1, argv).empty());
}

// Selects a language for one test and the texts as written again afterwards.
class CommandLineText : public ::testing::Test {
protected:
    // Restoring kSourceLanguage after every test keeps a language chosen by one test from leaking
    // into the next.
    void TearDown() override { SelectLanguage(std::string(kSourceLanguage)); }
};

TEST_F(CommandLineText, HelpAndVersionGoToStandardOutputWithStatusZero)
{
    SelectLanguage("en");
    const TCommandLineAnswer help = AnswerCommandLine(ParseCommandLine({"--help"}));
    EXPECT_EQ(help.Status, 0);
    EXPECT_TRUE(help.Err.empty());
    // Only the first line of the help is compared whole. The options are merely looked for, so the
    // rest of the layout may change without breaking this test.
    EXPECT_EQ(help.Out.substr(0, help.Out.find('\n')), "Usage: Hexatint91 [OPTION]");
    for (const char* option : {"--pick", "-h, --help", "-V, --version"})
        EXPECT_NE(help.Out.find(option), std::string::npos) << option;

    const TCommandLineAnswer version = AnswerCommandLine(ParseCommandLine({"-V"}));
    EXPECT_EQ(version.Status, 0);
    EXPECT_EQ(version.Out, "Hexatint91 " HEXATINT_TEST_VERSION "\n");
    EXPECT_TRUE(version.Err.empty());

    // A Run action prints nothing and answers with status 0.
    const TCommandLineAnswer run = AnswerCommandLine(ParseCommandLine({"--pick"}));
    EXPECT_EQ(run.Status, 0);
    EXPECT_TRUE(run.Out.empty() && run.Err.empty());
}

TEST_F(CommandLineText, HelpSpeaksJapaneseUnderTheJapaneseLocale)
{
    SelectLanguage("ja");
    const std::string help = HelpText();
    EXPECT_EQ(help.substr(0, help.find('\n')), "使い方: Hexatint91 [オプション]");
    // The option line is matched whole, with its leading spaces and padding, so the Japanese text
    // keeps the same columns as the English one.
    EXPECT_NE(help.find("  -h, --help     この説明を表示して終了します\n"), std::string::npos);
    // The version line is the same in every language.
    EXPECT_EQ(VersionText(), "Hexatint91 " HEXATINT_TEST_VERSION "\n");
}

TEST_F(CommandLineText, AnErrorIsOneLineOnStandardErrorNamingTheArgumentWithStatusTwo)
{
    SelectLanguage("en");
    struct Case {
        std::vector<std::string_view> Arguments;
        std::string Line;
    };
    // A 100-character argument is printed as its first 64 characters followed by "...".
    const std::string overlong = std::string(100, 'x');
    // 62 ASCII letters, then a three-byte character across the 64-byte cut: it is left out whole.
    const std::string cutInCharacter = std::string(62, 'a') + "色" + "tail";
    // Control characters come out escaped (\n, \t, \x1b) and a quote as \', so an error is always
    // a single printable line. A "%" passes through as written.
    const Case cases[] = {
        {{"--bogus"}, "Hexatint91: unknown option '--bogus' (see 'Hexatint91 --help')\n"},
        {{"-hq"}, ""}, // help first: no error
        {{"-qh"}, "Hexatint91: unknown option '-q' (see 'Hexatint91 --help')\n"},
        {{""}, "Hexatint91: unexpected argument '' (see 'Hexatint91 --help')\n"},
        {{"two\nlines\tand\x1b[31m"},
         "Hexatint91: unexpected argument 'two\\nlines\\tand\\x1b[31m' (see 'Hexatint91 --help')\n"},
        {{"it's"}, "Hexatint91: unexpected argument 'it\\'s' (see 'Hexatint91 --help')\n"},
        {{"%1%2"}, "Hexatint91: unexpected argument '%1%2' (see 'Hexatint91 --help')\n"},
        {{overlong}, "Hexatint91: unexpected argument '" + std::string(64, 'x') + "...' (see 'Hexatint91 --help')\n"},
        {{cutInCharacter},
         "Hexatint91: unexpected argument '" + std::string(62, 'a') + "...' (see 'Hexatint91 --help')\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Line);
        const TCommandLineAnswer answer = AnswerCommandLine(ParseCommandLine(c.Arguments));
        // An empty Line marks a list that is no error, so only its status of 0 is checked.
        if (c.Line.empty()) {
            EXPECT_EQ(answer.Status, 0);
            continue;
        }
        // Every error gives status 2, nothing on standard output, and exactly the expected line on
        // standard error.
        EXPECT_EQ(answer.Status, 2);
        EXPECT_TRUE(answer.Out.empty());
        EXPECT_EQ(answer.Err, c.Line);
    }

    // CommandLineErrorText gives the error line without AnswerCommandLine. In Japanese the word
    // order changes, but the program name, the quoted argument and the --help hint stay the same.
    SelectLanguage("ja");
    EXPECT_EQ(CommandLineErrorText(ParseCommandLine({"--bogus"})),
              "Hexatint91: '--bogus' は不明なオプションです (詳しくは 'Hexatint91 --help')\n");
}

} // namespace
} // namespace hx::test
