// SPDX-License-Identifier: MIT
#include "UJsonTextCheck.h"

#include "UStreamDecoder.h"
#include "UTextCodec.h"

#include <QFile>
#include <cctype>
#include <memory>
#include <vector>

namespace JsonTextCheck {

namespace {

// A strict reader of JSON tokens over a text that may be cut: running out of
// text inside a token or a structure counts as valid only when the text is cut.
class TChecker {
public:
    // FCut decides what running out of text means: with it set, text that ends inside a token,
    // comment or container still counts as JSON, because the rest lies past the head.
    TChecker(QByteArrayView text, bool cut) : FAt(text.data()), FEnd(text.data() + text.size()), FCut(cut) {}

    // Reads values one after another until the text ends, so JSON lines pass as well as one
    // document. For example "[1]\n[2" with cut set: the first array reads whole, the second stops
    // inside itself, Value gives 0, and the result is true.
    bool Check()
    {
        bool first = true;
        for (;;) {
            const int blank = SkipBlanks(true);
            if (blank < 0)
                return false;
            // Empty text or text of only blanks and comments gives false, since no value has
            // started; after one value, reaching the end is success.
            if (FAt == FEnd)
                return !first;  // a value must start within the head
            // The wrapper is looked for only before the first value. A start of true, false or
            // null is not taken as a wrapper name, so text such as "null(" fails at the bracket
            // check below.
            if (first && IsNameStart(*FAt) && !StartsWithLiteral()) {
                // A "name(" wrapper around the data.
                while (FAt < FEnd && (IsNameStart(*FAt) || (*FAt >= '0' && *FAt <= '9') || *FAt == '.'))
                    ++FAt;
                if (SkipBlanks(false) < 0)
                    return false;
                // The text ended after the wrapper's name, before its "(".
                if (FAt == FEnd)
                    return FCut;
                if (*FAt++ != '(')
                    return false;
                FWrapped = true;
                continue;
            }
            // FWrapped is set only by a wrapper, so a ")" is accepted only to close one; an
            // optional ";" may follow it.
            if (!first && FWrapped && *FAt == ')') {
                ++FAt;
                if (SkipBlanks(false) < 0)
                    return false;
                if (FAt < FEnd && *FAt == ';')
                    ++FAt;
                FWrapped = false;
                continue;
            }
            // Only the first value must be an object or an array; later ones may be scalars, as in
            // JSON lines.
            if (first && *FAt != '{' && *FAt != '[')
                return false;
            const int result = Value();
            // A cut inside a value is accepted only when the whole text is a head; any -1 fails at
            // once.
            if (result != 1)
                return result == 0 && FCut;
            first = false;
        }
    }

private:
    static bool IsNameStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '$'; }

    bool StartsWithLiteral() const
    {
        for (const QByteArrayView word : {QByteArrayView("true"), QByteArrayView("false"), QByteArrayView("null")})
            if (QByteArrayView(FAt, FEnd - FAt).startsWith(word))
                return true;
        return false;
    }

    // Skips blanks and comments; "#" lines only between top-level values.
    // -1 for a comment that is no comment, else 0.
    int SkipBlanks(bool topLevel)
    {
        while (FAt < FEnd) {
            const char c = *FAt;
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
                ++FAt;
            } else if (c == '#' && topLevel) {
                while (FAt < FEnd && *FAt != '\n')
                    ++FAt;
            } else if (c == '/') {
                // A lone "/" at the very end may begin a comment in a cut text, so the rest is
                // consumed; in a whole text it is no comment.
                if (FEnd - FAt < 2)
                    return FCut ? (FAt = FEnd, 0) : -1;
                if (FAt[1] == '/') {
                    while (FAt < FEnd && *FAt != '\n')
                        ++FAt;
                } else if (FAt[1] == '*') {
                    const QByteArrayView rest(FAt + 2, FEnd - FAt - 2);
                    const qsizetype close = rest.indexOf("*/");
                    if (close < 0)
                        return FCut ? (FAt = FEnd, 0) : -1;
                    FAt += 2 + close + 2;
                } else {
                    // A "/" followed by any other character is neither comment form.
                    return -1;
                }
            } else {
                break;
            }
        }
        return 0;
    }

    // 1: a whole value was read; 0: the text ended inside it; -1: no JSON.
    int Value()
    {
        // The open containers: '{' or '['.
        std::vector<char> open;
        // The containers are tracked on an explicit stack, not by recursion, so deep nesting costs
        // no call stack. ValueOrClose and NameOrClose hold only right after an opening bracket, so
        // "[]" and "{}" pass. After a comma only Value or Name is expected, so "[1,]" and {"a":1,}
        // fail.
        enum class TExpect { Value, ValueOrClose, NameOrClose, Name, Colon, CommaOrClose } expect = TExpect::Value;
        for (;;) {
            if (SkipBlanks(false) < 0)
                return -1;
            if (FAt == FEnd)
                return 0;
            const char c = *FAt;
            switch (expect) {
            case TExpect::Value:
            case TExpect::ValueOrClose:
                if (c == ']' && expect == TExpect::ValueOrClose) {
                    ++FAt;
                    // An empty array closes here; the break then treats the array as a value that
                    // ended.
                    open.pop_back();
                    break;
                }
                if (c == '{' || c == '[') {
                    ++FAt;
                    open.push_back(c);
                    expect = c == '{' ? TExpect::NameOrClose : TExpect::ValueOrClose;
                    // Nothing has ended yet, so the value-ended step below is skipped.
                    continue;
                }
                if (const int r = Scalar(); r != 1)
                    return r;
                break;
            case TExpect::NameOrClose:
            case TExpect::Name:
                if (c == '}' && expect == TExpect::NameOrClose) {
                    ++FAt;
                    open.pop_back();
                    break;
                }
                if (c != '"')
                    return -1;
                if (const int r = String(); r != 1)
                    return r;
                expect = TExpect::Colon;
                continue;
            case TExpect::Colon:
                if (c != ':')
                    return -1;
                ++FAt;
                expect = TExpect::Value;
                continue;
            case TExpect::CommaOrClose:
                // The character is consumed before it is checked; a wrong one fails anyway.
                ++FAt;
                if (c == ',') {
                    // open is never empty here: CommaOrClose is only set after the check that
                    // returns when it is.
                    expect = open.back() == '{' ? TExpect::Name : TExpect::Value;
                    continue;
                }
                // The closing bracket must match the innermost open one: "[1}" fails.
                if (c != (open.back() == '{' ? '}' : ']'))
                    return -1;
                open.pop_back();
                break;
            }
            // A value ended.
            if (open.empty())
                return 1;
            // A scalar at top level returns 1 at once, because open is empty.
            expect = TExpect::CommaOrClose;
        }
    }

    int Scalar()
    {
        const char c = *FAt;
        if (c == '"')
            return String();
        if (c == '-' || (c >= '0' && c <= '9'))
            return Number();
        for (const QByteArrayView word : {QByteArrayView("true"), QByteArrayView("false"), QByteArrayView("null")}) {
            const QByteArrayView rest(FAt, FEnd - FAt);
            if (rest.startsWith(word)) {
                FAt += word.size();
                // A literal must not run into a name: "trueX" fails.
                return FAt < FEnd && IsNameStart(*FAt) ? -1 : 1;
            }
            // The rest reaches the end of the text, so text ending in "fal" is a word cut short.
            if (word.startsWith(rest))
                return 0;  // cut inside the word
        }
        return -1;
    }

    int String()
    {
        ++FAt;  // the opening quote
        while (FAt < FEnd) {
            const auto c = static_cast<unsigned char>(*FAt++);
            if (c == '"')
                return 1;
            // Raw control characters are not allowed inside a string.
            if (c < 0x20)
                return -1;
            if (c != '\\')
                continue;
            if (FAt == FEnd)
                return 0;
            const char e = *FAt++;
            if (e == 'u') {
                for (int i = 0; i < 4; ++i, ++FAt) {
                    if (FAt == FEnd)
                        return 0;
                    if (!std::isxdigit(static_cast<unsigned char>(*FAt)))
                        return -1;
                }
            } else if (!QByteArrayView("\"\\/bfnrt").contains(e)) {
                return -1;
            }
        }
        // The text ended before the closing quote.
        return 0;
    }

    int Number()
    {
        const char* start = FAt;
        if (*FAt == '-')
            ++FAt;
        auto digits = [&] {
            const char* from = FAt;
            while (FAt < FEnd && *FAt >= '0' && *FAt <= '9')
                ++FAt;
            return FAt - from;
        };
        // A lone "-" at the end is a cut.
        if (FAt == FEnd)
            return 0;
        // A leading zero stands alone: in "01" the check at the end sees the digit 1 and fails.
        if (*FAt == '0')
            ++FAt;
        else if (digits() == 0)
            return -1;
        if (FAt < FEnd && *FAt == '.') {
            ++FAt;
            // A fraction and an exponent need digits. "1." at the end of the text is a cut, but
            // "1.x" fails.
            if (digits() == 0)
                return FAt == FEnd ? 0 : -1;
        }
        if (FAt < FEnd && (*FAt == 'e' || *FAt == 'E')) {
            ++FAt;
            if (FAt < FEnd && (*FAt == '+' || *FAt == '-'))
                ++FAt;
            if (digits() == 0)
                return FAt == FEnd ? 0 : -1;
        }
        // A number that reaches the end of the text is a cut even when it is well formed, since
        // more digits may follow.
        if (FAt == FEnd)
            return 0;  // more digits may follow
        // The number must end at a delimiter: "0x" and "01" fail.
        return FAt > start && !IsNameStart(*FAt) && !(*FAt >= '0' && *FAt <= '9') ? 1 : -1;
    }

    const char* FAt;
    const char* FEnd;
    bool FCut;
    bool FWrapped = false;
};

}  // namespace

bool IsJsonText(QByteArrayView utf8, bool cut)
{
    return TChecker(utf8, cut).Check();
}

QByteArray TextHead(QByteArrayView data, bool dataIsWhole, bool& cut)
{
    QByteArray head;
    // The head is cut when data is not the whole source, even before any decoding.
    cut = !dataIsWhole;
    // Compression is recognised from data's first bytes; the text is decoded into a buffer of
    // HeadSize bytes.
    if (const TCompressionFormat* format = TCompressionFormats::Instance().Find(data)) {
        head.resize(HeadSize);
        try {
            const std::unique_ptr<TStreamDecoder> decoder = format->Create();
            size_t in = 0, out = 0;
            for (;;) {
                const TDecodeStep step = decoder->Decode(data.data() + in, size_t(data.size()) - in, head.data() + out,
                                                         size_t(head.size()) - out);
                in += step.Consumed;
                out += step.Produced;
                // Decoding stops when the buffer is full or a step makes no progress. After a
                // stream ends, the loop goes on only while input remains.
                if (out == size_t(head.size()) || (step.Consumed == 0 && step.Produced == 0))
                    break;
                if (step.StreamEnd && in == size_t(data.size()))
                    break;
            }
            head.resize(qsizetype(out));
            // The end of the decoded text is known only when all of it fitted.
            cut = cut || out == size_t(HeadSize);
        } catch (const EDecodeError&) {
            // The empty head that damaged data gives fails IsJsonText, because no value starts in
            // it.
            return {};
        }
    } else {
        // Data that is not compressed is taken as it stands, cut at HeadSize bytes.
        head = data.first(qMin(HeadSize, data.size())).toByteArray();
        cut = cut || data.size() > HeadSize;
    }
    const QString encoding = EncodingFromBom(head);
    // Text without a byte-order mark is taken as UTF-8.
    if (encoding.isEmpty())
        return head;
    if (encoding == Encodings::Utf8)
        return head.mid(BomOf(encoding).size());
    // A cut UTF-16 text may end in half a character; the decoder marks it and the check ignores it.
    QByteArray text = DecodeText(head, encoding).toUtf8();
    if (cut && text.endsWith("\xEF\xBF\xBD"))
        text.chop(3);
    return text;
}

bool FileHoldsJson(const QString& fileName)
{
    QFile file(fileName);
    // A file that cannot be opened holds no JSON.
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Compressed data of HeadSize bytes decodes to at least as many.
    const QByteArray data = file.read(HeadSize);
    bool cut = false;
    // atEnd tells whether the bytes read are the whole file.
    const QByteArray head = TextHead(data, file.atEnd(), cut);
    return IsJsonText(head, cut);
}

}  // namespace JsonTextCheck
