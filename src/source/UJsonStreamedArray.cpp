// SPDX-License-Identifier: MIT
#include "UJsonStreamedArray.h"

#include "UJsonParser.h"
#include "UJsonWriter.h"
#include "USourceFile.h"
#include "UTextCodec.h"

#include <QHash>
#include <QStringDecoder>
#include <algorithm>
#include <cstring>
#include <limits>
#include <map>

// A container whose layout the scan keeps: the root, and every container that
// is a member of a kept object. Elements of a kept array are not descended
// into: they are parsed when they are read.
struct TScannedNode {
    bool Object = false;
    std::vector<qint64> Starts;     // each element's or member value's first byte, then the closing bracket
    std::vector<qint64> KeyStarts;  // an object's member names: the opening quote of each
    std::vector<int> Children;      // an object's members: the kept node of each, or -1
};

namespace {

constexpr qint64 ChunkSize = 4 << 20;
// The parser's own limit: the scan stops at the bracket where the parser would.
constexpr size_t MaxDepth = TJsonParserState::MaxDepth;
// A member of a kept object up to this size is parsed when the document is
// opened; a larger array or object is streamed in its turn.
constexpr qint64 SmallValue = 64 << 10;

// Strict JSON, byte by byte, across chunk boundaries, recording the layout of
// the kept containers. Bytes of 128 and above pass unchecked: the decoder
// turns invalid ones into U+FFFD on either road.
class TStrictDocumentScanner {
public:
    explicit TStrictDocumentScanner(std::vector<TScannedNode>& nodes) : FNodes(nodes) {}

    // False as soon as the text is not strict JSON.
    bool Feed(const unsigned char* p, qsizetype n, qint64 base);
    // True when one array or object ended and only blanks followed it.
    bool Finished() const { return FState == TState::Done; }
    // The offset of the bracket nested deeper than the parser allows, or -1.
    qint64 TooDeepAt() const { return FTooDeepAt; }

private:
    enum class TState : uint8_t { Start, ValueOrClose, Value, KeyOrClose, Key, Colon, CommaOrClose, String, Escape, Unicode, Number, Literal, Done };
    enum class TNumber : uint8_t { Minus, Zero, Int, Dot, Frac, E, ESign, Exp };

    static bool IsBlank(unsigned char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }
    static bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
    static bool IsHex(unsigned char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

    bool BeginValue(unsigned char c, qint64 offset);
    bool Close(unsigned char c, qint64 offset);
    // False when c cannot go on the number; Done tells whether it may end there.
    bool NumberStep(unsigned char c);
    bool NumberComplete() const
    {
        return FNumber == TNumber::Zero || FNumber == TNumber::Int || FNumber == TNumber::Frac || FNumber == TNumber::Exp;
    }

    std::vector<TScannedNode>& FNodes;
    std::vector<char> FStack;
    std::vector<int> FNodeStack;  // the kept node of each open container, or -1
    qint64 FTooDeepAt = -1;
    TState FState = TState::Start;
    TNumber FNumber = TNumber::Int;
    bool FKey = false;
    int FHexDigits = 0;
    const char* FLiteral = nullptr;
};

bool TStrictDocumentScanner::Feed(const unsigned char* p, qsizetype n, qint64 base)
{
    for (qsizetype i = 0; i < n; ++i) {
        unsigned char c = p[i];
        switch (FState) {
        case TState::String:
            while (c != '"' && c != '\\' && c >= 0x20) {
                if (++i == n)
                    return true;
                c = p[i];
            }
            if (c == '\\')
                FState = TState::Escape;
            else if (c == '"')
                FState = FKey ? TState::Colon : TState::CommaOrClose;
            else
                return false;  // a control character
            break;
        case TState::Escape:
            if (c == 'u') {
                FHexDigits = 0;
                FState = TState::Unicode;
            } else if (c == '"' || c == '\\' || c == '/' || c == 'b' || c == 'f' || c == 'n' || c == 'r' || c == 't') {
                FState = TState::String;
            } else {
                return false;
            }
            break;
        case TState::Unicode:
            if (!IsHex(c))
                return false;
            if (++FHexDigits == 4)
                FState = TState::String;
            break;
        case TState::Number:
            if (NumberStep(c))
                break;
            if (!NumberComplete())
                return false;
            FState = TState::CommaOrClose;
            --i;  // the character after the number is read again
            break;
        case TState::Literal:
            if (c != static_cast<unsigned char>(*FLiteral))
                return false;
            if (*++FLiteral == 0)
                FState = TState::CommaOrClose;
            break;
        default:
            if (IsBlank(c))
                break;
            switch (FState) {
            case TState::Start:
                // A scalar document is left to the parser.
                if ((c != '[' && c != '{') || !BeginValue(c, base + i))
                    return false;
                break;
            case TState::ValueOrClose:
                if (c == ']') {
                    if (!Close(c, base + i))
                        return false;
                    break;
                }
                [[fallthrough]];
            case TState::Value:
                if (!BeginValue(c, base + i))
                    return false;
                break;
            case TState::KeyOrClose:
                if (c == '}') {
                    if (!Close(c, base + i))
                        return false;
                    break;
                }
                [[fallthrough]];
            case TState::Key:
                if (c != '"')
                    return false;
                if (FNodeStack.back() >= 0)
                    FNodes[size_t(FNodeStack.back())].KeyStarts.push_back(base + i);
                FKey = true;
                FState = TState::String;
                break;
            case TState::Colon:
                if (c != ':')
                    return false;
                FState = TState::Value;
                break;
            case TState::CommaOrClose:
                if (c == ',')
                    FState = FStack.back() == '[' ? TState::Value : TState::Key;
                else if (!Close(c, base + i))
                    return false;
                break;
            default:  // Done: only blanks may follow, and the zero bytes some tools pad a file with
                if (c != 0)
                    return false;
            }
        }
    }
    return true;
}

bool TStrictDocumentScanner::BeginValue(unsigned char c, qint64 offset)
{
    // -2: this value is the document itself.
    const int parent = FNodeStack.empty() ? -2 : FNodeStack.back();
    const bool inKeptObject = parent >= 0 && FNodes[size_t(parent)].Object;
    if (parent >= 0)
        FNodes[size_t(parent)].Starts.push_back(offset);
    switch (c) {
    case '{':
    case '[': {
        if (FStack.size() >= MaxDepth) {
            FTooDeepAt = offset;
            return false;
        }
        int kept = -1;
        if (parent == -2 || inKeptObject) {
            kept = int(FNodes.size());
            FNodes.emplace_back().Object = c == '{';
        }
        if (inKeptObject)
            FNodes[size_t(parent)].Children.push_back(kept);
        FStack.push_back(char(c));
        FNodeStack.push_back(kept);
        FState = c == '{' ? TState::KeyOrClose : TState::ValueOrClose;
        return true;
    }
    case '"':
        FKey = false;
        FState = TState::String;
        break;
    case 't': FLiteral = "rue"; FState = TState::Literal; break;
    case 'f': FLiteral = "alse"; FState = TState::Literal; break;
    case 'n': FLiteral = "ull"; FState = TState::Literal; break;
    default:
        if (c != '-' && !IsDigit(c))
            return false;
        FNumber = c == '-' ? TNumber::Minus : c == '0' ? TNumber::Zero : TNumber::Int;
        FState = TState::Number;
        break;
    }
    if (inKeptObject)
        FNodes[size_t(parent)].Children.push_back(-1);
    return true;
}

bool TStrictDocumentScanner::Close(unsigned char c, qint64 offset)
{
    if (FStack.empty() || (c == ']') != (FStack.back() == '[') || (c != ']' && c != '}'))
        return false;
    if (FNodeStack.back() >= 0)
        FNodes[size_t(FNodeStack.back())].Starts.push_back(offset);
    FStack.pop_back();
    FNodeStack.pop_back();
    FState = FStack.empty() ? TState::Done : TState::CommaOrClose;
    return true;
}

bool TStrictDocumentScanner::NumberStep(unsigned char c)
{
    const bool digit = IsDigit(c);
    switch (FNumber) {
    case TNumber::Minus:
        if (!digit)
            return false;
        FNumber = c == '0' ? TNumber::Zero : TNumber::Int;
        return true;
    case TNumber::Zero:
    case TNumber::Int:
        if (digit && FNumber == TNumber::Int)
            return true;
        if (c == '.')
            FNumber = TNumber::Dot;
        else if (c == 'e' || c == 'E')
            FNumber = TNumber::E;
        else
            return false;
        return true;
    case TNumber::Dot:
    case TNumber::Frac:
        if (digit) {
            FNumber = TNumber::Frac;
            return true;
        }
        if (FNumber == TNumber::Frac && (c == 'e' || c == 'E')) {
            FNumber = TNumber::E;
            return true;
        }
        return false;
    case TNumber::E:
        if (c == '+' || c == '-') {
            FNumber = TNumber::ESign;
            return true;
        }
        [[fallthrough]];
    case TNumber::ESign:
    case TNumber::Exp:
        if (!digit)
            return false;
        FNumber = TNumber::Exp;
        return true;
    }
    return false;
}

// A value's text without the blanks, the separator (comma, or a name's
// colon) and the blanks after it.
QByteArrayView TrimmedBefore(QByteArrayView bytes, char separator)
{
    auto trimBlanks = [&] {
        while (!bytes.isEmpty() && static_cast<unsigned char>(bytes.back()) <= ' ')
            bytes.chop(1);
    };
    trimBlanks();
    if (bytes.endsWith(separator))
        bytes.chop(1);
    trimBlanks();
    return bytes;
}

std::unique_ptr<TJsonValue> ParseBytes(QByteArrayView bytes)
{
    return TJsonValue::ParseString(QString::fromUtf8(bytes), TJsonDuplicates::DropDuplicates);
}

}  // namespace

// Makes the document's value from the scan: the kept arrays streamed, the
// members of kept objects parsed from their text when they are small.
class TJsonDocumentBuilder {
public:
    TJsonDocumentBuilder(const QString& fileName, std::vector<TScannedNode> nodes, qint64 size)
        : FFileName(fileName), FNodes(std::move(nodes)), FSize(size)
    {
    }

    std::unique_ptr<TJsonValue> Build()
    {
        Collect(0);
        ReadRanges();
        return Make(0);
    }

private:
    // Where member or element i of a kept node lies, the comma after it included.
    std::pair<qint64, qint64> Span(const TScannedNode& node, size_t i) const
    {
        return {node.Starts[i], node.Object && i + 1 < node.KeyStarts.size() ? node.KeyStarts[i + 1] : node.Starts[i + 1]};
    }
    bool Streamed(const TScannedNode& node, size_t i) const
    {
        const auto [from, to] = Span(node, i);
        return node.Children[i] >= 0 && to - from > SmallValue;
    }

    // The texts to read: the names of kept objects and their small members.
    void Collect(int index)
    {
        const TScannedNode& node = FNodes[size_t(index)];
        if (!node.Object)
            return;
        for (size_t i = 0; i < node.KeyStarts.size(); ++i) {
            FTexts[node.KeyStarts[i]].End = node.Starts[i];
            if (Streamed(node, i)) {
                Collect(node.Children[i]);
            } else {
                const auto [from, to] = Span(node, i);
                FTexts[from].End = to;
            }
        }
    }

    // One pass through the file, forwards, so that a compressed file is
    // decompressed once more at most.
    void ReadRanges()
    {
        if (FTexts.empty())
            return;
        const std::unique_ptr<QIODevice> file = OpenSourceFile(FFileName);
        const QString changed = QStringLiteral("File \"%1\" changed while it was read.").arg(FFileName);
        for (auto& [from, text] : FTexts) {
            if (!file->isOpen() || !file->seek(from))
                throw EJsonException(changed);
            text.Bytes = file->read(text.End - from);
            if (text.Bytes.size() != text.End - from)
                throw EJsonException(changed);
        }
    }

    std::unique_ptr<TJsonValue> Make(int index)
    {
        TScannedNode& node = FNodes[size_t(index)];
        if (!node.Object)
            return std::unique_ptr<TJsonValue>(new TJsonStreamedArray(FFileName, std::move(node.Starts), FSize));
        TJsonStreamedMembers members;
        QHash<QString, size_t> last;
        for (size_t i = 0; i < node.KeyStarts.size(); ++i) {
            QString name = TextOf(ParseBytes(TrimmedBefore(FTexts[node.KeyStarts[i]].Bytes, ':')).get());
            last[name] = members.Names.size();
            members.Names.push_back(std::move(name));
            members.Values.push_back(Streamed(node, i) ? Make(node.Children[i]) : ParseBytes(TrimmedBefore(FTexts[node.Starts[i]].Bytes, ',')));
        }
        // The last member of a name wins and the others keep their order, as in the parser.
        size_t kept = 0;
        for (size_t i = 0; i < members.Names.size(); ++i) {
            if (last.value(members.Names[i]) != i)
                continue;
            members.Names[kept] = std::move(members.Names[i]);
            members.Values[kept] = std::move(members.Values[i]);
            ++kept;
        }
        members.Names.resize(kept);
        members.Values.resize(kept);
        for (size_t i = 0; i < kept; ++i) {
            const QString& name = members.Names[i];
            members.Entries.push_back({reinterpret_cast<const char16_t*>(name.constData()), int(name.size()), JsonNameHash(name),
                                       members.Values[i].get()});
        }
        return std::make_unique<TJsonStreamedObject>(std::move(members));
    }

    QString FFileName;
    std::vector<TScannedNode> FNodes;
    qint64 FSize;
    struct TText {
        qint64 End = 0;
        QByteArray Bytes;
    };
    std::map<qint64, TText> FTexts;  // by where each starts
};

std::unique_ptr<TJsonValue> OpenStreamedDocument(const QString& fileName, qint64* tooDeepAt)
{
    if (tooDeepAt)
        *tooDeepAt = -1;
    const std::unique_ptr<QIODevice> file = OpenSourceFile(fileName);
    if (!file->isOpen())
        return nullptr;
    std::vector<TScannedNode> nodes;
    TStrictDocumentScanner scanner(nodes);
    QByteArray chunk(ChunkSize, Qt::Uninitialized);
    qint64 offset = 0;
    for (;;) {
        const qint64 got = file->read(chunk.data(), ChunkSize);
        if (got < 0)
            return nullptr;
        if (got == 0)
            break;
        const auto* p = reinterpret_cast<const unsigned char*>(chunk.constData());
        qsizetype skip = 0;
        // A UTF-8 mark is skipped; a UTF-16 one is not strict and stops the scan.
        if (offset == 0 && got >= 3 && EncodingFromBom(chunk) == Encodings::Utf8)
            skip = 3;
        if (!scanner.Feed(p + skip, qsizetype(got) - skip, offset + skip)) {
            if (tooDeepAt)
                *tooDeepAt = scanner.TooDeepAt();
            return nullptr;
        }
        offset += got;
    }
    if (!scanner.Finished())
        return nullptr;
    for (const TScannedNode& node : nodes)
        if (node.Starts.size() - 1 > size_t(std::numeric_limits<int>::max()))
            return nullptr;
    return TJsonDocumentBuilder(fileName, std::move(nodes), offset).Build();
}

std::unique_ptr<TJsonStreamedArray> TJsonStreamedArray::Open(const QString& fileName)
{
    std::unique_ptr<TJsonValue> document = OpenStreamedDocument(fileName);
    if (!dynamic_cast<TJsonStreamedArray*>(document.get()))
        return nullptr;
    return std::unique_ptr<TJsonStreamedArray>(static_cast<TJsonStreamedArray*>(document.release()));
}

TJsonStreamedArray::TJsonStreamedArray(const QString& fileName, std::vector<qint64> starts, qint64 fileSize)
    : FFileName(fileName), FStarts(std::move(starts)), FFileSize(fileSize)
{
    FStarts.shrink_to_fit();
}

TJsonStreamedArray::~TJsonStreamedArray() = default;

QString TJsonStreamedArray::GetName(int index) const
{
    return index < 0 || index >= ElementCount() ? QString() : QString::number(index);
}

QByteArrayView TJsonStreamedArray::ElementBytes(int index) const
{
    const qint64 start = FStarts[size_t(index)];
    const qint64 end = FStarts[size_t(index) + 1];
    const qint64 windowEnd = FWindowStart + FWindow.size();
    if (start < FWindowStart || end > windowEnd) {
        const QString changed = QStringLiteral("File \"%1\" changed while it was read.").arg(FFileName);
        if (!FFile)
            FFile = OpenSourceFile(FFileName);
        // The file must be the one that was scanned, else the offsets mean
        // nothing; a compressed file's size is known only at its end.
        if (!FFile->isOpen() || (CompressionOf(*FFile).isEmpty() && FFile->size() != FFileSize))
            throw EJsonException(changed);
        // Records are read in order: the window goes on from where it ends, so
        // that a compressed file is never decompressed again from its start.
        if (start >= FWindowStart && start <= windowEnd && FFile->pos() == windowEnd) {
            // Moved to the front of the one buffer: dropping the front of a
            // QByteArray leaves its room there, and growing it again would
            // take a fresh allocation for every window.
            const qsizetype dropped = qsizetype(start - FWindowStart);
            std::memmove(FWindow.data(), FWindow.constData() + dropped, size_t(FWindow.size() - dropped));
            FWindow.truncate(FWindow.size() - dropped);
        } else {
            if (!FFile->seek(start))
                throw EJsonException(changed);
            FWindow.clear();
        }
        FWindowStart = start;
        const qsizetype kept = FWindow.size();
        const qint64 wanted = std::min(std::max(ChunkSize, end - start), FFileSize - start);
        FWindow.resize(wanted);
        const qint64 got = FFile->read(FWindow.data() + kept, wanted - kept);
        FWindow.resize(kept + std::max<qint64>(got, 0));
        if (FWindow.size() < end - start)
            throw EJsonException(changed);
    }
    // The element runs up to the comma (or the bracket) that follows it, blanks aside.
    return TrimmedBefore(QByteArrayView(FWindow.constData() + (start - FWindowStart), end - start), ',');
}

TJsonValue* TJsonStreamedArray::GetElement(int index) const
{
    if (index < 0 || index >= ElementCount())
        return nullptr;
    ++FUseClock;
    for (TCached& c : FCache) {
        if (c.Index == index) {
            c.LastUse = FUseClock;
            return c.Tree.get();
        }
    }
    std::shared_ptr<TJsonValue> tree(ParseBytes(ElementBytes(index)));
    if (int(FCache.size()) < CacheSize) {
        FCache.push_back({index, FUseClock, std::move(tree)});
        return FCache.back().Tree.get();
    }
    auto oldest = std::min_element(FCache.begin(), FCache.end(),
                                   [](const TCached& a, const TCached& b) { return a.LastUse < b.LastUse; });
    *oldest = {index, FUseClock, std::move(tree)};
    return oldest->Tree.get();
}

TJsonValue* TJsonStreamedArray::GetItem(QStringView name) const
{
    return GetElement(JsonArrayIndex(name, ElementCount()));
}

void TJsonStreamedArray::Write(TJsonWriter& writer) const
{
    writer.BeginArray();
    for (int i = 0, n = ElementCount(); i < n; ++i) {
        if (i > 0)
            writer.Separator();
        GetElement(i)->Write(writer);
    }
    writer.EndArray();
}

std::shared_ptr<TJsonValue> TJsonStreamedArray::Share(const TJsonValue* element) const
{
    for (const TCached& c : FCache)
        if (c.Tree.get() == element)
            return c.Tree;
    return nullptr;
}
