/*
 * A plain reference reading of a settings file. RawLines splits at each LF and keeps a CRLF or LF
 * as the line's break; LogicalLines adds that a CR ending the file ends its last line.
 * ReferenceValue and NamesIn walk those lines and use HeaderName to spot bracketed section
 * headers; names compare case-blind in ASCII only. ReferenceInteger is separate and parses decimal
 * or hex text into a 32-bit int. No state is shared between calls.
 */
#include "tests/fuzz/IniReference.h"

#include <charconv>
#include <cstdint>

namespace hx::fuzz {

std::string_view TrimBlanks(std::string_view s)
{
    // Blanks are only space and tab, so an empty or all-blank view gives an empty view.
    const std::size_t first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

bool SameAscii(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Only 'A'..'Z' fold, by adding 32, so bytes above 0x7F must match exactly.
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

std::vector<TRawLine> RawLines(std::string_view file)
{
    std::vector<TRawLine> lines;
    // A file ending in "\n" yields no empty last line, because the loop stops once the view is
    // empty: "a\r\nb" gives {"a","\r\n"} and {"b",""}.
    while (!file.empty()) {
        const std::size_t lf = file.find('\n');
        if (lf == std::string_view::npos) {
            lines.push_back({file, ""});
            break;
        }
        // A CR counts as part of the break only when it sits directly before the LF; any other CR
        // stays in the text.
        const bool crlf = lf > 0 && file[lf - 1] == '\r';
        lines.push_back({file.substr(0, crlf ? lf - 1 : lf), crlf ? "\r\n" : "\n"});
        file.remove_prefix(lf + 1);
    }
    return lines;
}

namespace {

// The lines as the reader sees them: a CR that ends the file ends its last line.
std::vector<TRawLine> LogicalLines(std::string_view file)
{
    std::vector<TRawLine> lines = RawLines(file);
    if (!lines.empty() && lines.back().Break.empty() && !lines.back().Text.empty() &&
        lines.back().Text.back() == '\r') {
        lines.back().Text.remove_suffix(1);
        lines.back().Break = "\r";
    }
    return lines;
}

// A section header's name, when the line is one.
std::optional<std::string_view> HeaderName(std::string_view line)
{
    const std::string_view t = TrimBlanks(line);
    if (t.empty() || t[0] != '[')
        return std::nullopt;
    // The name ends at the first ']' and the rest of the line is ignored, so "[a]x" names "a".
    const std::size_t close = t.find(']');
    if (close == std::string_view::npos)
        return std::nullopt;
    return TrimBlanks(t.substr(1, close - 1));
}

} // namespace

std::optional<std::string> ReferenceValue(std::string_view file, std::string_view section, std::string_view key)
{
    if (file.substr(0, 3) == "\xEF\xBB\xBF")
        file.remove_prefix(3);
    bool inside = false;
    for (const TRawLine& line : LogicalLines(file)) {
        if (const auto name = HeaderName(line.Text)) {
            if (inside)
                return std::nullopt; // only the first section of that name counts
            // A header with another name turns inside off, so keys under it are skipped.
            inside = SameAscii(*name, section);
            continue;
        }
        const std::string_view t = TrimBlanks(line.Text);
        if (!inside || t.empty())
            continue;
        // Without '=', eq is npos, so the whole line is compared as the key and a match gives an
        // empty value.
        const std::size_t eq = t.find('=');
        if (!SameAscii(TrimBlanks(t.substr(0, eq)), key))
            continue;
        std::string_view value = eq == std::string_view::npos ? std::string_view() : TrimBlanks(t.substr(eq + 1));
        // One pair of matching quotes is stripped, and only once: "\"x\"" gives x, while "'x\"" is
        // kept as it is.
        if (value.size() >= 2 && (value[0] == '\'' || value[0] == '"') && value.back() == value[0])
            value = value.substr(1, value.size() - 2);
        return std::string(value.substr(0, 2047));
    }
    return std::nullopt;
}

std::optional<int> ReferenceInteger(std::string_view text)
{
    // Only spaces are skipped before the sign, not tabs; trailing blanks leave bytes that
    // from_chars does not take, and that rejects the text.
    while (!text.empty() && text[0] == ' ')
        text.remove_prefix(1);
    bool negative = false;
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    int base = 10;
    // The hex forms are "0x", "0X", "$", "x" or "X" after the sign, so "-$10" gives -16.
    if (text.starts_with("0x") || text.starts_with("0X")) {
        base = 16;
        text.remove_prefix(2);
    } else if (!text.empty() && (text[0] == '$' || text[0] == 'x' || text[0] == 'X')) {
        base = 16;
        text.remove_prefix(1);
    }
    // from_chars takes no sign or prefix of its own here, and must consume everything.
    if (text.empty() || text[0] == '-' || text[0] == '+')
        return std::nullopt;
    std::uint64_t magnitude = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    // Hex may use all 32 bits and wraps: "$FFFFFFFF" gives -1. A negative decimal may reach
    // 0x80000000, so "-2147483648" gives INT_MIN.
    const std::uint64_t limit = base == 16 ? 0xFFFFFFFFu : (negative ? 0x80000000u : 0x7FFFFFFFu);
    if (magnitude > limit)
        return std::nullopt;
    // The negation is done in unsigned arithmetic, so it wraps instead of overflowing a signed
    // int.
    const std::uint32_t bits =
        negative ? 0u - static_cast<std::uint32_t>(magnitude) : static_cast<std::uint32_t>(magnitude);
    return static_cast<int>(bits);
}

TNames NamesIn(std::string_view file, std::size_t limit)
{
    TNames names;
    // Repeated names are kept. Keys come from any non-blank line that is not a header, even lines
    // before the first header.
    for (const TRawLine& line : LogicalLines(file)) {
        if (const auto name = HeaderName(line.Text)) {
            if (names.Sections.size() < limit)
                names.Sections.emplace_back(*name);
            continue;
        }
        const std::string_view t = TrimBlanks(line.Text);
        if (!t.empty() && names.Keys.size() < limit)
            names.Keys.emplace_back(TrimBlanks(t.substr(0, t.find('='))));
    }
    return names;
}

} // namespace hx::fuzz
