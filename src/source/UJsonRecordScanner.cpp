// SPDX-License-Identifier: MIT
#include "UJsonRecordScanner.h"

#include <cstring>

namespace {

inline bool IsNumberChar(char c)
{
    return (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E';
}

inline bool IsContinuation(const char* p, const char* end)
{
    return p < end && (uchar(*p) & 0xC0) == 0x80;
}

// The length of the well-formed UTF-8 sequence at p (a byte of 0x80 or
// more), or 0: a decoder would put U+FFFD in its place, which only the
// tree's road reproduces.
int Utf8SequenceAt(const char* p, const char* end)
{
    const uchar b = uchar(*p);
    if (b >= 0xC2 && b <= 0xDF)
        return IsContinuation(p + 1, end) ? 2 : 0;
    if (b >= 0xE0 && b <= 0xEF) {
        if (!IsContinuation(p + 1, end) || !IsContinuation(p + 2, end))
            return 0;
        const uchar c = uchar(p[1]);
        // Overlong forms and surrogates are not characters.
        if ((b == 0xE0 && c < 0xA0) || (b == 0xED && c > 0x9F))
            return 0;
        return 3;
    }
    if (b >= 0xF0 && b <= 0xF4) {
        if (!IsContinuation(p + 1, end) || !IsContinuation(p + 2, end) || !IsContinuation(p + 3, end))
            return 0;
        const uchar c = uchar(p[1]);
        if ((b == 0xF0 && c < 0x90) || (b == 0xF4 && c > 0x8F))
            return 0;
        return 4;
    }
    return 0;
}

// Whether none of the eight bytes at p is '"', '\\', zero or 0x80 and above.
inline bool IsPlainAscii8(const char* p)
{
    constexpr quint64 Ones = 0x0101010101010101ULL;
    constexpr quint64 Highs = 0x8080808080808080ULL;
    quint64 v;
    std::memcpy(&v, p, sizeof v);
    const auto hasZero = [](quint64 x) { return (x - Ones) & ~x & Highs; };
    return ((v & Highs) | hasZero(v) | hasZero(v ^ (Ones * '"')) | hasZero(v ^ (Ones * '\\'))) == 0;
}

int HexValue(char h)
{
    if (h >= '0' && h <= '9')
        return h - '0';
    if (h >= 'a' && h <= 'f')
        return h - 'a' + 10;
    if (h >= 'A' && h <= 'F')
        return h - 'A' + 10;
    return -1;
}

// The four hex digits of a \u escape at p (after the "\u"); -1 when any is missing or bad.
int HexUnit(const char* p, const char* end)
{
    if (end - p < 4)
        return -1;
    int code = 0;
    for (int k = 0; k < 4; ++k) {
        const int v = HexValue(p[k]);
        if (v < 0)
            return -1;
        code = code * 16 + v;
    }
    return code;
}

void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

void Assign(TScannedText& target, const char* begin, const char* end, qsizetype utf16Size)
{
    target.Data = begin;
    target.Size = end - begin;
    target.Utf16Size = utf16Size;
    target.HasNul = false;
}

}  // namespace

bool TJsonRecordScanner::ReadName(QByteArrayView& name)
{
    const char* start = FAt;
    for (; FAt < FEnd; ++FAt) {
        const char c = *FAt;
        if (c == '"') {
            name = QByteArrayView(start, FAt - start);
            ++FAt;
            return true;
        }
        if (c == '\\' || c == 0)
            return false;
    }
    return false;
}

bool TJsonRecordScanner::ReadScalar(char first, TScannedText& target)
{
    const char* start = FAt - 1;
    switch (first) {
    case '"': {
        // Every byte is looked at once: the end, an escape, a zero byte, or
        // the lead of a multi-byte character that must be well formed.
        qsizetype units = 0;
        for (const char* p = FAt; p < FEnd;) {
            // Eight plain bytes at once: none the end, an escape, zero or above ASCII.
            if (FEnd - p >= 8 && IsPlainAscii8(p)) {
                units += 8;
                p += 8;
                continue;
            }
            const char c = *p;
            if (uchar(c) >= 0x80) {
                const int length = Utf8SequenceAt(p, FEnd);
                if (length == 0)
                    return false;
                units += length == 4 ? 2 : 1;
                p += length;
                continue;
            }
            if (c == '"') {
                Assign(target, FAt, p, units);
                FAt = p + 1;
                return true;
            }
            if (c == '\\')
                return ReadEscapedString(p, target);
            if (c == 0)
                return false;
            ++units;
            ++p;
        }
        return false;
    }
    case '-':
    case '0': case '1': case '2': case '3': case '4':
    case '5': case '6': case '7': case '8': case '9':
        // Taken verbatim, as the parser does: the digits that reach the database are the file's.
        while (FAt < FEnd && IsNumberChar(*FAt))
            ++FAt;
        Assign(target, start, FAt, FAt - start);
        return true;
    case 't':
    case 'f':
    case 'n': {
        const QByteArrayView word = first == 't' ? QByteArrayView("true") : first == 'f' ? QByteArrayView("false") : QByteArrayView("null");
        if (FEnd - start < word.size() || std::memcmp(start, word.data(), size_t(word.size())) != 0)
            return false;
        FAt = start + word.size();
        Assign(target, word.data(), word.data() + word.size(), word.size());
        return true;
    }
    default: return false;
    }
}

bool TJsonRecordScanner::ReadEscapedString(const char* escape, TScannedText& target)
{
    std::string& out = target.Decoded;
    out.assign(FAt, escape);
    // The length in UTF-16 units of what was copied; the rest is counted as it comes.
    qsizetype units = 0;
    for (const char* q = FAt; q < escape; ++q)
        units += (uchar(*q) & 0xC0) != 0x80 ? (uchar(*q) >= 0xF0 ? 2 : 1) : 0;
    bool hasNul = false;
    for (const char* p = escape; p < FEnd;) {
        const char c = *p;
        if (uchar(c) >= 0x80) {
            const int length = Utf8SequenceAt(p, FEnd);
            if (length == 0)
                return false;
            out.append(p, size_t(length));
            units += length == 4 ? 2 : 1;
            p += length;
            continue;
        }
        if (c == '"') {
            target.Data = out.data();
            target.Size = qsizetype(out.size());
            target.Utf16Size = units;
            target.HasNul = hasNul;
            FAt = p + 1;
            return true;
        }
        if (c == 0)
            return false;
        if (c != '\\') {
            out += c;
            ++units;
            ++p;
            continue;
        }
        if (p + 1 >= FEnd)
            return false;
        char32_t decoded = 0;
        int length = 2;
        switch (p[1]) {
        case '"': decoded = '"'; break;
        case '\'': decoded = '\''; break;
        case '/': decoded = '/'; break;
        case '\\': decoded = '\\'; break;
        case 'b': decoded = 8; break;
        case 'f': decoded = 12; break;
        case 'n': decoded = 10; break;
        case 'r': decoded = 13; break;
        case 't': decoded = 9; break;
        case 'u': {
            const int unit = HexUnit(p + 2, FEnd);
            if (unit < 0)
                return false;
            length = 6;
            decoded = char32_t(unit);
            // A surrogate counts only as half of a pair: a lone one has no
            // UTF-8, and the tree keeps it as it is.
            if (unit >= 0xDC00 && unit <= 0xDFFF)
                return false;
            if (unit >= 0xD800 && unit <= 0xDBFF) {
                const int low = FEnd - p >= 8 && p[6] == '\\' && p[7] == 'u' ? HexUnit(p + 8, FEnd) : -1;
                if (low < 0xDC00 || low > 0xDFFF)
                    return false;
                decoded = 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(low) - 0xDC00);
                length = 12;
            }
            break;
        }
        default: return false;
        }
        hasNul = hasNul || decoded == 0;
        AppendUtf8(out, decoded);
        units += decoded >= 0x10000 ? 2 : 1;
        p += length;
    }
    return false;
}

bool TJsonRecordScanner::AtRecordEnd()
{
    char c = Next();
    if (c == ',')
        c = Next();
    return c == 0 && FAt == FEnd;
}
