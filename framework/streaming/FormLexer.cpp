/*
 * Splits a form description into tokens. There are identifiers (dotted names become one token),
 * integers (decimal or $hex, with an optional leading minus), strings (quoted pieces and #codes,
 * joined by '+'), brace-enclosed binary data, and the single-character symbols. Next skips
 * whitespace, records where the token starts and dispatches on its first character. Line and
 * column are kept up to date step by step by Advance, SkipSpace and Ident, one column per code
 * point. PositionOf recounts them from the start of the text only when Validate finds a bad byte.
 * Peek runs Next and then puts back I, FLine and FColumn.
 */
#include "framework/streaming/FormLexer.h"

#include <cstring>

#include "framework/core/Chars.h"

namespace hx::formtext {

namespace {

bool IsIdentStart(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}
bool IsIdentChar(char c)
{
    return IsIdentStart(c) || (c >= '0' && c <= '9');
}
bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

} // namespace

// Plain ASCII (no NUL, no byte above 0x7F) is passed over eight bytes at a time; the
// position of a bad byte is counted only once one is found.
void TLexer::Validate() const
{
    // A word of eight plain ASCII letters has no high bit and no zero byte, so the test gives 0
    // and all eight are passed at once; any other word is handled one sequence at a time, and the
    // next round tries eight bytes again from the new position.
    constexpr std::uint64_t kOnes = 0x0101010101010101ull, kHighs = 0x8080808080808080ull;
    const size_t n = S.size();
    size_t i = 0;
    while (i < n) {
        if (i + 8 <= n) {
            std::uint64_t w;
            std::memcpy(&w, S.data() + i, 8);
            // A high bit set, or a zero byte (the classic test: (w - 1s) & ~w & highs).
            if (((w | ((w - kOnes) & ~w)) & kHighs) == 0) {
                i += 8;
                continue;
            }
        }
        if (S[i] == '\0')
            Fail(PositionOf(i), "NUL byte in form description");
        // A length of 0 marks a byte that does not start a valid UTF-8 sequence.
        const size_t length = Utf8SequenceLength(S, i);
        if (length == 0)
            Fail(PositionOf(i), "Invalid UTF-8 in form description");
        i += length;
    }
}

// Linear in end, so it is used only to place an error. A newline raises Line and resets Column to
// 1; continuation bytes add no column, so a multi-byte character counts as one.
TPos TLexer::PositionOf(size_t end) const
{
    TPos p;
    for (size_t i = 0; i < end; ++i) {
        const unsigned char c = static_cast<unsigned char>(S[i]);
        if (c == '\n') {
            ++p.Line;
            p.Column = 1;
        } else if (!IsUtf8Continuation(c)) {
            ++p.Column;
        }
    }
    return p;
}

TToken TLexer::Peek()
{
    const size_t i = I;
    const int line = FLine, column = FColumn;
    TToken t = Next();
    I = i;
    FLine = line;
    FColumn = column;
    return t;
}

TToken TLexer::Next()
{
    SkipSpace();
    TToken t;
    // The position is taken after whitespace, so it points at the token's first character; at the
    // end of the text the token keeps its default kind.
    t.At = Here();
    if (I >= S.size())
        return t;
    const char c = S[I];
    if (IsIdentStart(c))
        return Ident(t);
    // A leading '-' starts a number, so negative literals are one token; '$' starts a hex number.
    if ((c >= '0' && c <= '9') || c == '$' || c == '-')
        return Number(t);
    if (c == '\'' || c == '#')
        return String(t);
    if (c == '{')
        return Binary(t);
    if (c == '=' || c == ':' || c == '[' || c == ']' || c == ',') {
        Advance();
        t.Kind = TTok::Symbol;
        t.Symbol = c;
        return t;
    }
    // The message quotes the whole UTF-8 sequence; the minimum of 1 still shows a lone invalid
    // byte.
    Fail(t.At,
         std::string("Unexpected character '") + S.substr(I, std::max<size_t>(1, Utf8SequenceLength(S, I))) + "'");
}

void TLexer::Advance()
{
    const unsigned char c = static_cast<unsigned char>(S[I++]);
    if (c == '\n') {
        ++FLine;
        FColumn = 1;
    } else if (!IsUtf8Continuation(c)) {
        ++FColumn;
    }
}

void TLexer::SkipSpace()
{
    while (I < S.size() && IsSpace(S[I])) {
        if (S[I] == '\n') {
            ++FLine;
            FColumn = 1;
        } else {
            ++FColumn;
        }
        ++I;
    }
}

// Identifiers are ASCII: a run of them is one column per byte, taken at once.
TToken TLexer::Ident(TToken& t)
{
    t.Kind = TTok::Ident;
    for (;;) {
        const size_t start = I;
        while (I < S.size() && IsIdentChar(S[I]))
            ++I;
        t.Text.append(S, start, I - start);
        FColumn += static_cast<int>(I - start);
        // "Form1.Button1" becomes one identifier. A dot not followed by an identifier start ends
        // the identifier and is left for the next call.
        if (I + 1 < S.size() && S[I] == '.' && IsIdentStart(S[I + 1])) {
            t.Text += '.';
            Advance();
            continue;
        }
        return t;
    }
}

TToken TLexer::Number(TToken& t)
{
    t.Kind = TTok::Integer;
    bool negative = false;
    if (S[I] == '-') {
        negative = true;
        Advance();
    }
    const bool hex = I < S.size() && S[I] == '$';
    if (hex)
        Advance();
    const int base = hex ? 16 : 10;
    std::uint64_t value = 0;
    int digits = 0;
    while (I < S.size()) {
        const int d = hex ? HexDigit(S[I]) : (S[I] >= '0' && S[I] <= '9' ? S[I] - '0' : -1);
        if (d < 0)
            break;
        value = value * base + static_cast<std::uint64_t>(d);
        // Checked after every digit, so the 64-bit sum cannot overflow; both bases stop at
        // 0xFFFFFFFF.
        if (value > 0xFFFFFFFFull)
            Fail(t.At, "Integer out of range");
        ++digits;
        Advance();
    }
    if (digits == 0)
        Fail(t.At, "Number expected");
    // "12abc" is rejected rather than split into a number and an identifier.
    if (I < S.size() && IsIdentChar(S[I]))
        Fail(Here(), "Invalid number");
    // $hex spans the 32 bits (system colours have the top bit set); decimal is signed.
    std::int64_t v = static_cast<std::int64_t>(value);
    // "$FFFFFFFF" becomes -1 and "-$FF" becomes -255. In decimal, 2147483648 is allowed only with
    // the minus, giving -2147483648.
    if (hex)
        v = static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
    else if (value > 0x7FFFFFFFull + (negative ? 1 : 0))
        Fail(t.At, "Integer out of range");
    t.Int = negative ? -v : v;
    return t;
}

TToken TLexer::String(TToken& t)
{
    t.Kind = TTok::String;
    // 'ab' + #65 + 'c' gives "abAc". When no '+' follows, the whitespace just skipped is given
    // back, leaving the position where the string ended.
    for (;;) {
        StringPieces(t.Text);
        const size_t saveI = I;
        const int saveLine = FLine, saveColumn = FColumn;
        SkipSpace();
        if (I < S.size() && S[I] == '+') {
            Advance();
            SkipSpace();
            if (I >= S.size() || (S[I] != '\'' && S[I] != '#'))
                Fail(Here(), "String expected after '+'");
            continue;
        }
        I = saveI;
        FLine = saveLine;
        FColumn = saveColumn;
        return t;
    }
}

void TLexer::StringPieces(std::string& out)
{
    // Pieces may also touch without '+': 'a'#13#10'b' is one string.
    while (I < S.size() && (S[I] == '\'' || S[I] == '#')) {
        const TPos start = Here();
        if (S[I] == '#') {
            Advance();
            const bool hex = I < S.size() && S[I] == '$';
            if (hex)
                Advance();
            std::uint32_t cp = 0;
            int digits = 0;
            while (I < S.size()) {
                const int d = hex ? HexDigit(S[I]) : (S[I] >= '0' && S[I] <= '9' ? S[I] - '0' : -1);
                if (d < 0)
                    break;
                cp = cp * (hex ? 16 : 10) + static_cast<std::uint32_t>(d);
                if (cp > 0x10FFFF)
                    Fail(start, "Invalid character code");
                ++digits;
                Advance();
            }
            // #0 and UTF-16 surrogate codes are refused; codes above 0x10FFFF are caught digit by
            // digit.
            if (digits == 0 || cp == 0 || (cp >= 0xD800 && cp <= 0xDFFF))
                Fail(start, "Invalid character code");
            AppendUtf8(out, cp);
            continue;
        }
        Advance();
        for (;;) {
            // A quoted piece cannot span lines.
            if (I >= S.size() || S[I] == '\n' || S[I] == '\r')
                Fail(start, "Unterminated string");
            if (S[I] == '\'') {
                // A doubled quote inside a piece is one quote: 'it''s' gives it's.
                if (I + 1 < S.size() && S[I + 1] == '\'') {
                    out += '\'';
                    Advance();
                    Advance();
                    continue;
                }
                Advance();
                break;
            }
            // Advance runs for every byte so the column stays right; the run is then appended at
            // once.
            const size_t from = I;
            while (I < S.size() && S[I] != '\'' && S[I] != '\n' && S[I] != '\r')
                Advance();
            out.append(S, from, I - from);
        }
    }
}

TToken TLexer::Binary(TToken& t)
{
    t.Kind = TTok::Binary;
    Advance();
    // Holds a pending high nibble, or -1. Whitespace may fall between digits: "{0A 1b}" gives the
    // raw bytes 0x0A and 0x1B.
    int high = -1;
    for (;;) {
        if (I >= S.size())
            Fail(t.At, "Unterminated binary data");
        const char c = S[I];
        if (c == '}') {
            if (high >= 0)
                Fail(Here(), "Odd number of hex digits in binary data");
            Advance();
            return t;
        }
        if (!IsSpace(c)) {
            const int d = HexDigit(c);
            if (d < 0)
                Fail(Here(), "Invalid character in binary data");
            if (high < 0) {
                high = d;
            } else {
                t.Text += static_cast<char>((high << 4) | d);
                high = -1;
            }
        }
        Advance();
    }
}

// Names a token's kind for error messages; "token" covers a value outside the enumeration.
const char* TokenName(const TToken& t)
{
    switch (t.Kind) {
    case TTok::Ident: return "identifier";
    case TTok::Integer: return "number";
    case TTok::String: return "string";
    case TTok::Binary: return "binary data";
    case TTok::Symbol: return "symbol";
    case TTok::End: return "end of file";
    }
    return "token";
}

} // namespace hx::formtext
