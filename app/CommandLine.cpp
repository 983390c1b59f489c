/*
 * Turns the arguments into one TCommandLine, and that into text for standard output or error plus
 * an exit status. ParseCommandLine stops at the first argument that decides an action. It passes
 * through Decided, so any --pick seen earlier is kept, and FindLongOption resolves whole names or
 * unique prefixes. Error lines quote the offending argument through Quoted, which keeps it to one
 * terminal line.
 */
#include "app/CommandLine.h"

#include <array>
#include <cstdio>

#include "framework/services/Translator.h"

namespace hx {

namespace {

struct TLongOption {
    std::string_view Name;
    TStartAction Action; // Run for --pick
};
constexpr std::array<TLongOption, 3> kLongOptions = {{
    {"help", TStartAction::Help},
    {"version", TStartAction::Version},
    {"pick", TStartAction::Run},
}};

// The long option name (without "--") stands for: the one it equals, else the only one it
// begins; null when none or several.
const TLongOption* FindLongOption(std::string_view name)
{
    // An exact name returns before prefixes are counted, so a name that is also another's prefix
    // still chooses its own option.
    const TLongOption* found = nullptr;
    int matches = 0;
    for (const TLongOption& option : kLongOptions) {
        if (option.Name == name)
            return &option;
        // An empty name, a prefix of every option, matches none; with these names '--v' gives
        // Version and '--x' gives null.
        if (!name.empty() && option.Name.substr(0, name.size()) == name) {
            found = &option;
            ++matches;
        }
    }
    return matches == 1 ? found : nullptr;
}

TCommandLine Decided(TCommandLine line, TStartAction action, std::string_view offending = {})
{
    line.Action = action;
    line.Offending = std::string(offending);
    return line;
}

// Longest argument an error message quotes whole, in bytes.
constexpr std::size_t kQuotedLength = 64;

// arg in single quotes for one line of a terminal: control characters as C escapes, a long
// argument cut (never inside a UTF-8 sequence) and marked with "...".
std::string Quoted(std::string_view arg)
{
    std::size_t cut = arg.size();
    // Steps back over UTF-8 continuation bytes (10xxxxxx) to a first byte, which is left out: a
    // two-byte character at bytes 63 and 64 makes cut 63.
    if (cut > kQuotedLength) {
        cut = kQuotedLength;
        while (cut > 0 && (static_cast<unsigned char>(arg[cut]) & 0xC0) == 0x80)
            --cut;
    }
    std::string text = "'";
    for (std::size_t i = 0; i < cut; ++i) {
        const auto c = static_cast<unsigned char>(arg[i]);
        if (c == '\n')
            text += "\\n";
        else if (c == '\t')
            text += "\\t";
        else if (c < 0x20 || c == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
            text += escaped;
        } else if (c == '\\' || c == '\'') {
            text += '\\';
            text += static_cast<char>(c);
        } else {
            text += static_cast<char>(c);
        }
    }
    if (cut < arg.size())
        text += "...";
    return text + "'";
}

} // namespace

TCommandLine ParseCommandLine(const std::vector<std::string_view>& arguments)
{
    TCommandLine line;
    bool optionsEnded = false;
    for (std::string_view arg : arguments) {
        // An empty argument, a lone '-', one without a leading '-' and any argument after '--' are
        // stray.
        if (optionsEnded || arg.size() < 2 || arg[0] != '-')
            return Decided(line, TStartAction::StrayArgument, arg);
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        if (arg[1] == '-') {
            const TLongOption* option = FindLongOption(arg.substr(2));
            if (!option)
                return Decided(line, TStartAction::UnknownOption, arg);
            // Only --pick lets parsing go on; repeating it sets Pick again.
            if (option->Action != TStartAction::Run)
                return Decided(line, option->Action);
            line.Pick = true;
            continue;
        }
        // A group of short options: each letter in turn.
        for (const char letter : arg.substr(1)) {
            if (letter == 'h')
                return Decided(line, TStartAction::Help);
            if (letter == 'V')
                return Decided(line, TStartAction::Version);
            return Decided(line, TStartAction::UnknownOption, std::string("-") + letter);
        }
    }
    return line;
}

std::vector<std::string_view> ArgumentsOf(int argc, char** argv)
{
    std::vector<std::string_view> arguments;
    // argv[0] is skipped, and a null entry becomes an empty view, which parsing rejects as stray;
    // the views point into argv.
    for (int i = 1; argv && i < argc; ++i)
        arguments.emplace_back(argv[i] ? argv[i] : "");
    return arguments;
}

std::string VersionText()
{
    return std::string("Hexatint91 ") + HEXATINT_VERSION + "\n";
}

std::string HelpText()
{
    // One text a line: the catalogs hold each line as the translator sees it.
    const std::string lines[] = {
        Tr("CommandLine", "使い方: Hexatint91 [オプション]"),
        Tr("CommandLine", "91 色の Web セーフカラーから選んで、その #rrggbb のコードをクリップボードにコピーします。"),
        Tr("CommandLine",
           "セッションごとにウィンドウは一つです。二度目の起動は、動いているウィンドウを前面に出します。"),
        "",
        Tr("CommandLine", "  --pick         画面から色を取得します (動いているウィンドウがあれば、そのウィンドウで)"),
        Tr("CommandLine", "  -h, --help     この説明を表示して終了します"),
        Tr("CommandLine", "  -V, --version  バージョンを表示して終了します"),
        "",
        Tr("CommandLine",
           "終了ステータス: 0 は正常終了、1 はディスプレイを開けなかったとき、2 はコマンドラインの誤りです。"),
    };
    // Every line, the last included, gets its line break; the blank ones are not translated.
    std::string text;
    for (const std::string& l : lines)
        text += l + "\n";
    return text;
}

std::string CommandLineErrorText(const TCommandLine& line)
{
    const std::string quoted = Quoted(line.Offending);
    // Any action but UnknownOption takes the stray-argument message.
    const std::string message =
        line.Action == TStartAction::UnknownOption
            ? Tr("CommandLine", "%1 は不明なオプションです (詳しくは 'Hexatint91 --help')", {quoted})
            : Tr("CommandLine", "余分な引数 %1 があります (詳しくは 'Hexatint91 --help')", {quoted});
    return "Hexatint91: " + message + "\n";
}

TCommandLineAnswer AnswerCommandLine(const TCommandLine& line)
{
    switch (line.Action) {
    // Run leaves both texts empty with status 0.
    case TStartAction::Run: return {};
    case TStartAction::Help: return {HelpText(), "", 0};
    case TStartAction::Version: return {VersionText(), "", 0};
    case TStartAction::UnknownOption:
    case TStartAction::StrayArgument: return {"", CommandLineErrorText(line), 2};
    }
    return {};
}

} // namespace hx
