/*
 * Reads and writes UTF-8 and hex digits for the framework's text. Utf8SequenceLength checks a
 * whole sequence, while Utf8LeadLength reads only the lead byte. Utf8Middle snaps the centre to a
 * lead byte, then steps outward with PreviousCodePoint and NextCodePoint, so its cost follows
 * count, not the text's length.
 */
#include "framework/core/Chars.h"

namespace hx {

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

int Utf8LeadLength(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    // 110xxxxx leads 2 bytes, 1110xxxx leads 3 and 11110xxx leads 4; continuation bytes and 0xF8
    // to 0xFF fall through to 1.
    if ((lead >> 5) == 0x6)
        return 2;
    if ((lead >> 4) == 0xE)
        return 3;
    if ((lead >> 3) == 0x1E)
        return 4;
    return 1;
}

void AppendUtf8(std::string& out, std::uint32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::size_t Utf8SequenceLength(const std::string& s, std::size_t i)
{
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = b(i);
    if (c < 0x80)
        return 1;
    std::size_t n;
    std::uint32_t cp;
    // 0xC0 and 0xC1 are left out because they can only lead overlong two-byte forms.
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
        cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        cp = c & 0x07;
    } else {
        return 0;
    }
    if (i + n > s.size())
        return 0;
    for (std::size_t k = 1; k < n; ++k) {
        if (!IsUtf8Continuation(b(i + k)))
            return 0;
        cp = (cp << 6) | (b(i + k) & 0x3F);
    }
    // Three-byte values below U+0800 and four-byte values below U+10000 are overlong; for example,
    // E0 80 80 decodes to 0 and is rejected.
    if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return n;
}

namespace {

// One code point back from i (i > 0), or one forward (i < size): a sequence has at most three
// continuation bytes, so a run of stray ones is stepped over a byte at a time past that.
std::size_t PreviousCodePoint(std::string_view text, std::size_t i)
{
    std::size_t j = i - 1;
    for (int n = 0; n < 3 && j > 0 && IsUtf8Continuation(static_cast<unsigned char>(text[j])); ++n)
        --j;
    // If j still sits on a continuation byte after three steps, the run is stray and only one byte
    // is stepped back.
    return IsUtf8Continuation(static_cast<unsigned char>(text[j])) ? i - 1 : j;
}

std::size_t NextCodePoint(std::string_view text, std::size_t i)
{
    std::size_t j = i + 1;
    // A stray continuation byte at i counts as a code point of its own.
    if (IsUtf8Continuation(static_cast<unsigned char>(text[i])))
        return j;
    for (int n = 0; n < 3 && j < text.size() && IsUtf8Continuation(static_cast<unsigned char>(text[j])); ++n)
        ++j;
    return j;
}

} // namespace

std::string_view Utf8Middle(std::string_view text, std::size_t count)
{
    if (text.size() <= count)
        return text;
    std::size_t middle = text.size() / 2;
    std::size_t lead = middle;
    // Moves back to the lead byte of the character the centre falls in; if none lies within three
    // bytes, the byte centre stands.
    for (int n = 0; n < 3 && lead > 0 && IsUtf8Continuation(static_cast<unsigned char>(text[lead])); ++n)
        --lead;
    if (!IsUtf8Continuation(static_cast<unsigned char>(text[lead])))
        middle = lead;
    std::size_t begin = middle, end = middle;
    // With count 5, this takes 2 code points before the centre and 3 after; both loops stop at the
    // ends of the text.
    for (std::size_t n = 0; n < count / 2 && begin > 0; ++n)
        begin = PreviousCodePoint(text, begin);
    for (std::size_t n = 0; n < count - count / 2 && end < text.size(); ++n)
        end = NextCodePoint(text, end);
    return text.substr(begin, end - begin);
}

} // namespace hx
