// SPDX-License-Identifier: MIT
#include "UJsonParser.h"

#include "USourceFile.h"
#include "UTextCodec.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

namespace {

// Blanks are the space and the characters 9 to 13 (tab, line feed, vertical tab, form feed,
// carriage return).
inline bool IsBlank(char16_t c) { return c == 32 || (c >= 9 && c <= 13); }
inline bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
// Only the characters a number may contain, in any order: "1e+5" and "--1" both scan as one token.
// ParseNumber does not check its form.
inline bool IsNumberChar(char16_t c)
{
    return IsDigit(c) || c == u'.' || c == u'-' || c == u'+' || c == u'e' || c == u'E';
}

// Returns the digit's value, or -1 for a character that is not a hex digit. For example, 'B' gives
// 11.
int HexValue(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

// The character goes into %1 through JsonCharText, so a control character appears in a message as
// its number, not raw.
QString Quoted(const char* pattern, char16_t c)
{
    return QString::fromLatin1(pattern).arg(JsonCharText(c));
}

}  // namespace

TJsonEscape DecodeJsonEscape(const char16_t* p, const char16_t* end)
{
    auto at = [&](int k) -> char16_t { return p + k < end ? p[k] : char16_t(0); };
    TJsonEscape e;
    e.Length = 2;
    const char16_t c = at(1);
    switch (c) {
    case 0: e.Status = TJsonEscape::Unterminated; return e;
    case u'"': e.Char = u'"'; return e;
    case u'\'': e.Char = u'\''; return e;
    case u'/': e.Char = u'/'; return e;
    case u'\\': e.Char = u'\\'; return e;
    case u'b': e.Char = 8; return e;
    case u'f': e.Char = 12; return e;
    case u'n': e.Char = 10; return e;
    case u'r': e.Char = 13; return e;
    case u't': e.Char = 9; return e;
    case u'u': {
        unsigned code = 0;
        for (int k = 2; k < 6; ++k) {
            const char16_t h = at(k);
            if (h == 0) {
                e.Status = TJsonEscape::Unterminated;
                return e;
            }
            const int v = HexValue(h);
            if (v < 0) {
                e.Status = TJsonEscape::BadHex;
                e.Char = h;
                e.Length = k;
                return e;
            }
            code = code * 16 + unsigned(v);
        }
        e.Char = char16_t(code);
        e.Length = 6;
        return e;
    }
    default:
        e.Status = TJsonEscape::BadCharacter;
        e.Char = c;
        return e;
    }
}

// Codes below 32 come back as decimal numbers and ASCII as the character itself. Anything else
// becomes "U+" with four upper-case hex digits, so 233 gives "U+00E9".
QString JsonCharText(char16_t c)
{
    if (c < 32)
        return QString::number(c);
    if (c < 128)
        return QString(QChar(c));
    return QStringLiteral("U+%1").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper();
}

// The arena's first block is the text size times four, clamped to 512 to 262144. So 100 characters
// give 512, and a million give 262144. The three scratch vectors are shared per thread, and the
// bases record how full they were. This parser then only touches entries above them, so a parser
// running inside another on the same thread does not disturb it.
TJsonParserState::TJsonParserState(QStringView text, TJsonDuplicates duplicates)
    : FText(text),
      FData(text.utf16()),
      FLength(text.size()),
      FDuplicates(duplicates),
      FIntern(text.size() >= InternThreshold),
      FPoolNames(text.size() >= NamePoolThreshold),
      // A tree takes about four bytes of arena per character of text.
      FArena(std::make_unique<TJsonArena>(size_t(std::clamp<qsizetype>(text.size() * 4, 512, 1 << 18)))),
      FMemberStack(ThreadScratch().Members),
      FElementStack(ThreadScratch().Elements),
      FStringBuffer(ThreadScratch().Text),
      FMemberBase(FMemberStack.size()),
      FElementBase(FElementStack.size())
{
}

// A throw leaves entries above the bases, so the vectors are cut back first. The member and
// element stacks are released only when no outer parser on this thread holds entries (base 0) and
// they grew past 65536 elements.
TJsonParserState::~TJsonParserState()
{
    // A failed parse leaves its open containers behind.
    FMemberStack.resize(FMemberBase);
    FElementStack.resize(FElementBase);
    // Keep what the lines of a file need, not what its largest document needed.
    constexpr size_t Keep = 1 << 16;
    if (FMemberBase == 0 && FMemberStack.capacity() > Keep)
        std::vector<TJsonMember>().swap(FMemberStack);
    if (FElementBase == 0 && FElementStack.capacity() > Keep)
        std::vector<TJsonValue*>().swap(FElementStack);
    if (FStringBuffer.capacity() > Keep)
        std::vector<char16_t>().swap(FStringBuffer);
}

// One scratch set per thread, so parsers on different threads never share these vectors.
TJsonParserState::TScratch& TJsonParserState::ThreadScratch()
{
    thread_local TScratch scratch;
    return scratch;
}

// A character put back by Unread comes first. Line feeds are counted and the next line's start is
// recorded for PositionText. A NUL in the text ends it just as its real end does. At the end FPos
// moves once past the length, so FPos - 1 is the index just after the last real character.
// ParseNumber and ParseBareToken rely on this to cut their token.
char16_t TJsonParserState::Read()
{
    if (FHasPending) {
        FHasPending = false;
        return FPending;
    }
    if (FAtEnd)
        return 0;
    if (FPos < FLength) {
        const char16_t c = FData[FPos++];
        if (c == u'\n') {
            ++FLineFeeds;
            FLineStart = FPos;
        } else if (c == 0) {
            FAtEnd = true;
        }
        return c;
    }
    FAtEnd = true;
    ++FPos;
    return 0;
}

// c has already been read, and the first non-blank character is returned. Comments are not skipped
// here, so a comment between a name and its ":" is an error.
char16_t TJsonParserState::SkipBlanks(char16_t c)
{
    while (IsBlank(c))
        c = Read();
    return c;
}

char16_t TJsonParserState::SkipBlanksAndComments(char16_t c)
{
    for (;;) {
        if (IsBlank(c)) {
            c = Read();
        } else if (c == u'/') {
            SkipComment();
            c = Read();
        } else {
            return c;
        }
    }
}

// Called just after a "/" was read. The character ending the comment (CR, or the one after "*") is
// consumed, so the caller's next Read returns what follows the comment.
void TJsonParserState::SkipComment()
{
    const char16_t kind = Read();
    if (kind == u'/') {
        // A line comment runs to a carriage return; a bare line feed does not end it.
        char16_t c;
        do
            c = Read();
        while (c != 13 && c != 0);
    } else if (kind == u'*') {
        // The first "*" ends a block comment, and the character after it goes too.
        char16_t c;
        do
            c = Read();
        while (c != u'*' && c != 0);
        if (c == u'*')
            Read();
    }
    // "/" followed by anything else: both characters are dropped.
}

// Fail never returns. The switch in ReadString relies on this, since its cases have no break after
// the calls.
void TJsonParserState::Fail(const QString& message) { throw EJsonParseError(message); }

// FPos is set so that FPos - 1 is the quote. FLineFeeds is still the count up to the quote,
// because ReadString reads FData directly rather than through Read.
void TJsonParserState::FailUnterminated(qsizetype quote)
{
    // Reported at the opening quote: that is where the reader has to look.
    FPos = quote + 1;
    Fail(QStringLiteral("Unterminated UnicodeString"));
}

QString TJsonParserState::PositionText() const
{
    if (FLineFeeds == 0)
        return QStringLiteral("line 1, col %1").arg(FPos);
    return QStringLiteral("line %1, col %2 (offset %3)").arg(FLineFeeds + 1).arg(FPos - FLineStart).arg(FPos);
}

// An empty text is stored as null; the callers keep the length beside it. With interning on, equal
// texts share one arena copy. The map key is rebuilt on that copy, because text may be a view of
// FStringBuffer, which the next escaped string overwrites.
const char16_t* TJsonParserState::StoreText(QStringView text)
{
    if (text.isEmpty())
        return nullptr;
    if (!FIntern)
        return FArena->CopyText(text.utf16(), size_t(text.size()));
    const std::u16string_view key(text.utf16(), size_t(text.size()));
    auto it = FInterned.find(key);
    if (it != FInterned.end())
        return it->second;
    const char16_t* copy = FArena->CopyText(text.utf16(), size_t(text.size()));
    FInterned.emplace(std::u16string_view(copy, key.size()), copy);
    return copy;
}

// Names go into an open-addressing table with linear probing, whose size is a power of two
// starting at 1024. A repeated name returns the pointer stored for it the first time, so equal
// names share their text.
const char16_t* TJsonParserState::StoreName(QStringView name, uint32_t hash)
{
    if (!FPoolNames || name.isEmpty())
        return StoreText(name);
    if (FNamePool.empty())
        FNamePool.assign(1024, TPooledName{nullptr, 0, 0});
    size_t mask = FNamePool.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        TPooledName& slot = FNamePool[i];
        if (!slot.Text)
            break;
        if (slot.Hash == hash && QStringView(slot.Text, slot.Length) == name)
            return slot.Text;
    }
    const char16_t* copy = StoreText(name);
    // The table doubles before it would be more than half full. With 512 names in 1024 slots,
    // adding one needs 1026 > 1024, so it grows to 2048 and every entry is re-probed with the new
    // mask.
    if (2 * (FNamePoolUsed + 1) > FNamePool.size()) {
        std::vector<TPooledName> grown(FNamePool.size() * 2, TPooledName{nullptr, 0, 0});
        mask = grown.size() - 1;
        for (const TPooledName& old : FNamePool) {
            if (!old.Text)
                continue;
            size_t i = old.Hash & mask;
            while (grown[i].Text)
                i = (i + 1) & mask;
            grown[i] = old;
        }
        FNamePool.swap(grown);
    }
    // The probe starts again, because a growth above makes the earlier slot index stale.
    size_t i = hash & mask;
    while (FNamePool[i].Text)
        i = (i + 1) & mask;
    FNamePool[i] = TPooledName{copy, int(name.size()), hash};
    ++FNamePoolUsed;
    return copy;
}

// Null, boolean and empty-string nodes have no text and take the inline layout with zero bytes of
// text.
TJsonValue* TJsonParserState::NewImmediate(TJsonValueKind kind, QStringView text, bool flag)
{
    // Shared copies point to their text; every other scalar carries it behind the node.
    if (FIntern && !text.isEmpty()) {
        void* memory = FArena->Allocate(sizeof(TJsonSharedImmediate), alignof(TJsonSharedImmediate));
        return new (memory) TJsonSharedImmediate(kind, StoreText(text), int(text.size()), flag);
    }
    const size_t bytes = size_t(text.size()) * sizeof(char16_t);
    void* memory = FArena->Allocate(sizeof(TJsonImmediate) + bytes, alignof(TJsonImmediate));
    auto* node = new (memory) TJsonImmediate(kind, int(text.size()), flag, false);
    if (bytes)
        std::memcpy(reinterpret_cast<char16_t*>(node + 1), text.utf16(), bytes);
    return node;
}

// A string without escapes is a view into the source text. One with escapes is a view into
// FStringBuffer, valid only until the next ReadString. Callers therefore store it (StoreName,
// NewImmediate) before reading on.
QStringView TJsonParserState::ReadString()
{
    const qsizetype quote = FPos - 1;  // the opening quote, already read
    qsizetype i = FPos;
    // Most strings have no escapes: they are taken straight from the text.
    while (i < FLength) {
        const char16_t c = FData[i];
        if (c == u'"') {
            const QStringView result(FData + FPos, i - FPos);
            FPos = i + 1;
            return result;
        }
        // A NUL counts as the end of the text, as it does in Read.
        if (c == u'\\' || c == 0)
            break;
        ++i;
    }
    if (i >= FLength || FData[i] == 0)
        FailUnterminated(quote);

    // The escape-free part before i is copied first. The rest is then decoded one character at a
    // time.
    FStringBuffer.assign(FData + FPos, FData + i);
    auto at = [&](qsizetype k) -> char16_t { return k < FLength ? FData[k] : char16_t(0); };
    for (;;) {
        const char16_t c = at(i);
        if (c == 0)
            FailUnterminated(quote);
        if (c == u'"') {
            FPos = i + 1;
            return QStringView(FStringBuffer.data(), qsizetype(FStringBuffer.size()));
        }
        if (c != u'\\') {
            FStringBuffer.push_back(c);
            ++i;
            continue;
        }
        // For "a\tb", the buffer already holds "a". The escape adds 9 and moves i two places, then
        // "b" follows.
        const TJsonEscape e = DecodeJsonEscape(FData + i, FData + FLength);
        switch (e.Status) {
        case TJsonEscape::Ok: break;
        case TJsonEscape::Unterminated: FailUnterminated(quote);
        case TJsonEscape::BadHex:
            FPos = i + e.Length + 1;
            Fail(Quoted("Invalid unicode hex character \"%1\"", e.Char));
        case TJsonEscape::BadCharacter:
            FPos = i + 2;
            Fail(Quoted("Invalid character \"%1\" after escape", e.Char));
        }
        FStringBuffer.push_back(e.Char);
        i += e.Length;
    }
}

// The first character was already read, so FPos - 1 is its index. For "12,", start is 0 and the
// ',' leaves FPos at 3, so end is 2 and the text is "12". At the end of the text the extra FPos
// step in Read gives the same result. The terminator goes back for the caller.
TJsonValue* TJsonParserState::ParseNumber(char16_t)
{
    // The number is taken verbatim: leading zeros, "+", several points all pass.
    const qsizetype start = FPos - 1;
    char16_t c;
    do
        c = Read();
    while (IsNumberChar(c));
    const qsizetype end = FPos - 1;  // the character that ended it
    Unread(c);
    return NewImmediate(TJsonValueKind::Number, QStringView(FData + start, end - start));
}

// Only ",", "}" or the end stop the token, and it keeps String kind. In "NaN }" the text is "NaN
// ", trailing blank included.
TJsonValue* TJsonParserState::ParseBareToken(char16_t)
{
    // Shell-export forms such as ObjectId("..."), ISODate(...), NaN: everything
    // up to the next "," or "}" is the token's text, blanks included.
    const qsizetype start = FPos - 1;
    char16_t c;
    do
        c = Read();
    while (c != u',' && c != u'}' && c != 0);
    const qsizetype end = FPos - 1;
    Unread(c);
    return NewImmediate(TJsonValueKind::String, QStringView(FData + start, end - start));
}

// Only the letters are checked, not what follows them. "nullx" passes here, and the 'x' then fails
// at the caller's separator check.
TJsonValue* TJsonParserState::ParseLiteral(char16_t first)
{
    const char16_t* rest = first == u't' ? u"rue" : first == u'f' ? u"alse" : u"ull";
    for (; *rest; ++rest)
        if (Read() != *rest)
            Fail(QStringLiteral("Invalid immediate value"));
    if (first == u'n')
        return NewImmediate(TJsonValueKind::Null, QStringView());
    return NewImmediate(TJsonValueKind::Boolean, QStringView(), first == u't');
}

// On the end of text, "]" or "}", the character is put back and null returned. This lets
// ParseArray close an empty array and ParseObject report a missing value. The root has depth 0,
// and each container passes depth + 1 to its contents.
TJsonValue* TJsonParserState::ParseValue(int depth)
{
    const char16_t c = SkipBlanksAndComments(Read());
    switch (c) {
    case 0:
    case u']':
    case u'}': Unread(c); return nullptr;
    case u'"': {
        return NewImmediate(TJsonValueKind::String, ReadString());
    }
    case u'-':
    case u'0': case u'1': case u'2': case u'3': case u'4':
    case u'5': case u'6': case u'7': case u'8': case u'9': return ParseNumber(c);
    case u'I':
    case u'N':
    case u'O': return ParseBareToken(c);
    case u't':
    case u'f':
    case u'n': return ParseLiteral(c);
    case u'{':
    case u'[':
        if (depth >= MaxDepth)
            Fail(QStringLiteral("Nesting deeper than %1 levels").arg(MaxDepth));
        return c == u'{' ? ParseObject(depth) : ParseArray(depth);
    default: Fail(Quoted("Invalid value start character \"%1\"", c));
    }
}

// Members collect on the shared stack above base; a nested object pushes and pops its own entries
// above them. "{}" skips the loop. After a comma a name must follow, so a trailing comma in an
// object fails.
TJsonValue* TJsonParserState::ParseObject(int depth)
{
    const size_t base = FMemberStack.size();
    char16_t c = SkipBlanksAndComments(Read());
    if (c == u'"') {
        for (;;) {
            const QStringView name = ReadString();
            const uint32_t hash = JsonNameHash(name);
            TJsonMember member{StoreName(name, hash), int(name.size()), hash, nullptr};
            c = SkipBlanks(Read());
            if (c != u':')
                Fail(Quoted("Invalid object pair name separator character \"%1\"", c));
            member.Value = ParseValue(depth + 1);
            if (!member.Value)
                Fail(QStringLiteral("Missing element value"));
            FMemberStack.push_back(member);
            c = SkipBlanks(Read());
            if (c != u',')
                break;
            c = SkipBlanksAndComments(Read());
            if (c != u'"')
                Fail(Quoted("Invalid object pair name start character \"%1\"", c));
        }
    }
    // Needed when the loop ended with c at a "/": SkipBlanks stops at comments, so a comment
    // before "}" is skipped here.
    c = SkipBlanksAndComments(c);
    if (c != u'}')
        Fail(Quoted("Invalid object termination character \"%1\"", c));

    TJsonMember* first = FMemberStack.data() + base;
    size_t count = FMemberStack.size() - base;
    // Small objects compare each member with every later one. Larger ones walk from the end with a
    // set, so the first sighting is the last occurrence. Either way, members a, b, a keep b, a.
    if (FDuplicates == TJsonDuplicates::DropDuplicates && count > 1) {
        // The last occurrence of a name wins; survivors keep their order.
        std::vector<bool> drop(count, false);
        bool any = false;
        if (count <= 16) {
            for (size_t i = 0; i + 1 < count; ++i)
                for (size_t j = i + 1; j < count; ++j)
                    if (first[i].Hash == first[j].Hash && first[i].NameView() == first[j].NameView()) {
                        drop[i] = any = true;
                        break;
                    }
        } else {
            std::unordered_set<std::u16string_view> seen;
            seen.reserve(count);
            for (size_t i = count; i-- > 0;)
                if (!seen.emplace(reinterpret_cast<const char16_t*>(first[i].Name), size_t(first[i].NameLength)).second)
                    drop[i] = any = true;
        }
        if (any) {
            size_t kept = 0;
            for (size_t i = 0; i < count; ++i)
                if (!drop[i])
                    first[kept++] = first[i];
            count = kept;
        }
    }
    // The members follow the header in the same arena block. The assert keeps them aligned there.
    static_assert(sizeof(TJsonObject) % alignof(TJsonMember) == 0);
    void* memory = FArena->Allocate(sizeof(TJsonObject) + count * sizeof(TJsonMember), alignof(TJsonObject));
    auto* object = new (memory) TJsonObject(int(count), false);
    auto* members = reinterpret_cast<TJsonMember*>(object + 1);
    std::copy(first, first + count, members);
    // The stack is cut back only after the copy, which reads from it. This leaves the enclosing
    // container's own entries on top.
    FMemberStack.resize(base);
    // Each child points to its container. For the top node ParseRoot points them at the root
    // instead.
    for (size_t i = 0; i < count; ++i)
        members[i].Value->FOwner = object;
    return object;
}

// ParseValue returns null on "]", so "[]" gives no elements. "[1,]" is accepted, unlike a trailing
// comma in an object.
TJsonValue* TJsonParserState::ParseArray(int depth)
{
    const size_t base = FElementStack.size();
    for (;;) {
        TJsonValue* value = ParseValue(depth + 1);
        if (!value)
            break;
        FElementStack.push_back(value);
        // A non-comma is put back, so the closing check below, which also skips comments, sees it.
        const char16_t c = SkipBlanks(Read());
        if (c != u',') {
            Unread(c);
            break;
        }
    }
    const char16_t c = SkipBlanksAndComments(Read());
    if (c != u']')
        Fail(Quoted("Invalid array termination character \"%1\"", c));

    const size_t count = FElementStack.size() - base;
    static_assert(sizeof(TJsonArray) % alignof(TJsonValue*) == 0);
    void* memory = FArena->Allocate(sizeof(TJsonArray) + count * sizeof(TJsonValue*), alignof(TJsonArray));
    auto* array = new (memory) TJsonArray(int(count), false);
    auto* items = reinterpret_cast<TJsonValue**>(array + 1);
    std::copy(FElementStack.begin() + qsizetype(base), FElementStack.end(), items);
    FElementStack.resize(base);
    for (size_t i = 0; i < count; ++i)
        items[i]->FOwner = array;
    return array;
}

// A parse error is thrown again with its position added. Empty text gives null. With rest given,
// any text after the root other than blanks and comments is recorded, with its position and an
// excerpt. Without rest, that text is not looked at.
std::unique_ptr<TJsonValue> TJsonParserState::ParseRoot(TJsonRest* rest)
{
    TJsonValue* value = nullptr;
    try {
        value = ParseValue(0);
        if (value && rest) {
            const char16_t c = SkipBlanksAndComments(Read());
            if (c != 0) {
                rest->Position = PositionText();
                // A short excerpt of its first line, enough to recognise it.
                const qsizetype start = FPos - 1;
                qsizetype end = start;
                // The excerpt stops after 20 characters or at the end of its line.
                while (end < FLength && end - start < 20 && FData[end] != u'\r' && FData[end] != u'\n')
                    ++end;
                rest->Text = FText.mid(start, end - start).toString();
            }
        }
    } catch (const EJsonParseError& e) {
        throw EJsonParseError(e.Message() + QStringLiteral(", at ") + PositionText());
    }
    if (!value)
        return nullptr;
    FInterned.clear();

    // The root is the one node outside the arena: it owns the arena.
    std::unique_ptr<TJsonValue> root;
    switch (value->ValueKind()) {
    case TJsonValueKind::Object: {
        auto* node = static_cast<TJsonObject*>(value);
        root = std::make_unique<TJsonRoot<TJsonSharedObject>>(std::move(FArena), FLineFeeds, node->Members(), node->ElementCount());
        break;
    }
    case TJsonValueKind::Array: {
        auto* node = static_cast<TJsonArray*>(value);
        root = std::make_unique<TJsonRoot<TJsonSharedArray>>(std::move(FArena), FLineFeeds, node->Items(), node->ElementCount());
        break;
    }
    default: {
        auto* node = static_cast<TJsonImmediate*>(value);
        const QStringView text = node->TextView();
        root = std::make_unique<TJsonRoot<TJsonSharedImmediate>>(std::move(FArena), FLineFeeds, node->ValueKind(),
                                                           text.utf16(), int(text.size()), node->BoolValue());
        break;
    }
    }
    // The children were linked to the arena node the root copied. They now point to the root,
    // which owns them through the arena.
    for (int i = 0, n = root->ElementCount(); i < n; ++i)
        root->GetElement(i)->FOwner = root.get();
    return root;
}

// Each call uses its own state, so the arena and pools are never shared between trees.
std::unique_ptr<TJsonValue> TJsonValue::ParseString(QStringView text, TJsonDuplicates duplicates, TJsonRest* rest)
{
    TJsonParserState state(text, duplicates);
    return state.ParseRoot(rest);
}

// The whole file is read and decoded with the encoding detected from its bytes. Duplicate names
// are dropped, the last one winning. A file that cannot be opened raises EInOutError with its
// path.
std::unique_ptr<TJsonValue> TJsonValue::ParseFile(const QString& path, TJsonRest* rest)
{
    const std::unique_ptr<QIODevice> file = OpenSourceFile(path);
    if (!file->isOpen())
        throw EInOutError(QStringLiteral("Can not open file \"%1\": %2").arg(path, file->errorString()));
    return ParseString(DecodeText(file->readAll(), Encodings::AutoDetect), TJsonDuplicates::DropDuplicates, rest);
}
