#include "UJsonRecordScanner.h"

#include "UJsonParser.h"

#include <algorithm>

namespace {

inline bool IsNumberChar(char16_t c)
{
    return (c >= u'0' && c <= u'9') || c == u'.' || c == u'-' || c == u'+' || c == u'e' || c == u'E';
}

void Assign(QString& target, const char16_t* begin, const char16_t* end)
{
    // Into target's own buffer when it has one: a row's values then cost no allocation.
    target.resize(end - begin);
    std::copy(begin, end, target.data());
}

}  // namespace

bool TJsonRecordScanner::ReadName(QStringView& name)
{
    const char16_t* start = FAt;
    for (; FAt < FEnd; ++FAt) {
        const char16_t c = *FAt;
        if (c == u'"') {
            name = QStringView(start, FAt - start);
            ++FAt;
            return true;
        }
        if (c == u'\\' || c == 0)
            return false;
    }
    return false;
}

bool TJsonRecordScanner::ReadScalar(char16_t first, QString& target)
{
    const char16_t* start = FAt - 1;
    switch (first) {
    case u'"':
        for (const char16_t* p = FAt; p < FEnd; ++p) {
            if (*p == u'"') {
                Assign(target, FAt, p);
                FAt = p + 1;
                return true;
            }
            if (*p == u'\\')
                return ReadEscapedString(p, target);
            if (*p == 0)
                return false;
        }
        return false;
    case u'-':
    case u'0': case u'1': case u'2': case u'3': case u'4':
    case u'5': case u'6': case u'7': case u'8': case u'9':
        // Taken verbatim, as the parser does: the digits that reach the database are the file's.
        while (FAt < FEnd && IsNumberChar(*FAt))
            ++FAt;
        Assign(target, start, FAt);
        return true;
    case u't':
    case u'f':
    case u'n': {
        const QStringView word = first == u't' ? QStringView(u"true") : first == u'f' ? QStringView(u"false") : QStringView(u"null");
        if (FEnd - start < word.size() || QStringView(start, word.size()) != word)
            return false;
        FAt = start + word.size();
        Assign(target, word.utf16(), word.utf16() + word.size());
        return true;
    }
    default: return false;
    }
}

bool TJsonRecordScanner::ReadEscapedString(const char16_t* escape, QString& target)
{
    Assign(target, FAt, escape);
    for (const char16_t* p = escape; p < FEnd;) {
        const char16_t c = *p;
        if (c == u'"') {
            FAt = p + 1;
            return true;
        }
        if (c == 0)
            return false;
        if (c != u'\\') {
            target.append(QChar(c));
            ++p;
            continue;
        }
        const TJsonEscape e = DecodeJsonEscape(p, FEnd);
        if (e.Status != TJsonEscape::Ok)
            return false;
        target.append(QChar(e.Char));
        p += e.Length;
    }
    return false;
}

bool TJsonRecordScanner::AtRecordEnd()
{
    char16_t c = Next();
    if (c == u',')
        c = Next();
    return c == 0 && FAt == FEnd;
}
