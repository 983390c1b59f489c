#pragma once
// The tool's command line, GNU style. Parsing is pure (no toolkit, no display, no output):
// HexatintMain prints what it decides and exits for --help, --version and errors before
// anything of the GUI is made.
//
//   argument            means
//   --help, -h          usage on standard output, exit 0
//   --version, -V       "Hexatint91 <version>", exit 0
//   --pick              start a pick (in the running window when there is one)
//   --he, --vers, --p   an unambiguous prefix of a long option stands for it
//   -hV                 short options may be grouped
//   --                  ends the options (the tool takes no other arguments)
//   anything else       an error naming it: one line on standard error, exit 2
//
// Arguments are read from left to right and the first --help, --version or error decides:
// "--help --bogus" shows the help, "--bogus --help" is an error. --pick may be repeated.
#include <string>
#include <string_view>
#include <vector>

namespace hx {

enum class TStartAction { Run, Help, Version, UnknownOption, StrayArgument };

struct TCommandLine {
    TStartAction Action = TStartAction::Run;
    bool Pick = false;
    // The argument an error names, as given (UnknownOption: the option, e.g. "-x" out of "-hx").
    std::string Offending;
};

TCommandLine ParseCommandLine(const std::vector<std::string_view>& arguments);
// argv[1] … argv[argc - 1]; none when argv is null.
std::vector<std::string_view> ArgumentsOf(int argc, char** argv);

// "Hexatint91 <version>" and its line break.
std::string VersionText();
// The usage, every option explained, in the user's language.
std::string HelpText();
// The one line an error prints (with its line break), in the user's language: names the
// argument, quoted, control characters escaped and a long one cut, and points to --help.
std::string CommandLineErrorText(const TCommandLine& line);
// What a parsed line makes the process do before any window: the text for standard output
// or standard error and the exit status; Run prints nothing.
struct TCommandLineAnswer {
    std::string Out;
    std::string Err;
    int Status = 0;
};
TCommandLineAnswer AnswerCommandLine(const TCommandLine& line);

} // namespace hx
