/*
 * Checks that a colour code is a web code, lowers its six digits and hands both to the formatter
 * in the format's table row; the formatters only rearrange those digits. Settings values are
 * matched back to formats through the same table, in any case.
 */
#include "app/CopyFormat.h"

#include <cctype>

#include "framework/core/Chars.h"

namespace hx {

namespace {

bool IsWebCode(std::string_view code)
{
    // Exactly '#' plus six hex digits, in either case; a 3-digit '#f90' or a name is not a web
    // code.
    if (code.size() != 7 || code[0] != '#')
        return false;
    for (std::size_t i = 1; i < code.size(); ++i)
        if (HexDigit(code[i]) < 0)
            return false;
    return true;
}

int Channel(std::string_view digits, int index)
{
    // index picks the pair: in 'ff9900', index 1 gives 9 × 16 + 9 = 153.
    return HexDigit(digits[2 * index]) * 16 + HexDigit(digits[2 * index + 1]);
}

std::string Lower(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string Upper(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// "#" and digits, appended rather than "#" + digits: GCC 12's optimiser misreads that
// pattern as an overlapping copy (-Wrestrict).
std::string WithHash(std::string_view digits)
{
    std::string out;
    out.reserve(digits.size() + 1);
    out += '#';
    out += digits;
    return out;
}

} // namespace

std::string CopyAsWritten(std::string_view code, std::string_view /*digits*/)
{
    // Keeps the caller's case: '#FF9900' copies as '#FF9900' here, unlike the lowered digits.
    return std::string(code); // as a copy always was
}

std::string CopyUpperHex(std::string_view /*code*/, std::string_view digits)
{
    return WithHash(Upper(digits));
}

std::string CopyShortHex(std::string_view /*code*/, std::string_view digits)
{
    // Compares the two digits of each pair in the six digits FormatColorCode passes: 'ff9900'
    // gives '#f90', while 'ff9a00' stays '#ff9a00'.
    for (std::size_t i = 0; i < digits.size(); i += 2)
        if (digits[i] != digits[i + 1])
            return WithHash(digits);
    return {'#', digits[0], digits[2], digits[4]};
}

std::string CopyBareHex(std::string_view /*code*/, std::string_view digits)
{
    return std::string(digits);
}

std::string CopyRgb(std::string_view /*code*/, std::string_view digits)
{
    return "rgb(" + std::to_string(Channel(digits, 0)) + ", " + std::to_string(Channel(digits, 1)) + ", " +
           std::to_string(Channel(digits, 2)) + ")";
}

std::string FormatColorCode(std::string_view code, TCopyFormat format)
{
    // Only a valid code reaches a formatter, so the formatters can index six digits without
    // checks.
    if (!IsWebCode(code))
        return std::string(code);
    return CopyFormatRow(format).Format(code, Lower(code.substr(1)));
}

std::string_view CopyFormatName(TCopyFormat format)
{
    return CopyFormatRow(format).SettingsValue;
}

TCopyFormat CopyFormatFromName(std::string_view name)
{
    const std::string lower = Lower(name);
    for (const TCopyFormatRow& row : kCopyFormatTable)
        if (lower == row.SettingsValue)
            return row.Id;
    // An empty, unknown or misspelled value falls back to the default instead of failing.
    return kDefaultCopyFormat;
}

} // namespace hx
