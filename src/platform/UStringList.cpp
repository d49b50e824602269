// SPDX-License-Identifier: MIT
#include "UStringList.h"

#include "UFoldedIndex.h"

namespace {

// Shorter lists are scanned: building an index would cost more than it saves.
constexpr int IndexFromCount = 32;

QStringView NameOf(const QString& item)
{
    // This is the part before the first '='. With no '=' it is a null view, not an empty one, so
    // "=x" has an empty name while "x" has none.
    const qsizetype eq = item.indexOf(QLatin1Char('='));
    return eq >= 0 ? QStringView(item).left(eq) : QStringView();
}

}  // namespace

TStringList::TStringList(const TStringList& other) : FItems(other.FItems)
{
    // The other list's indexes are shared, not rebuilt. The lock keeps Index from building into
    // them while they are copied.
    std::lock_guard lock(other.FIndexLock);
    FEntryIndex = other.FEntryIndex;
    FNameIndex = other.FNameIndex;
}

TStringList::TStringList(TStringList&& other) noexcept
    : FItems(std::move(other.FItems)), FEntryIndex(std::move(other.FEntryIndex)),
      FNameIndex(std::move(other.FNameIndex))
{
}

TStringList& TStringList::operator=(const TStringList& other)
{
    if (this != &other) {
        // The copy takes other's lock, and the move that follows needs none.
        TStringList copy(other);
        *this = std::move(copy);
    }
    return *this;
}

TStringList& TStringList::operator=(TStringList&& other) noexcept
{
    FItems = std::move(other.FItems);
    FEntryIndex = std::move(other.FEntryIndex);
    FNameIndex = std::move(other.FNameIndex);
    return *this;
}

TStringList::~TStringList() = default;

const TFoldedIndex* TStringList::Index(TIndex& index, bool byName) const
{
    std::lock_guard lock(FIndexLock);
    // The index is built on the first lookup and under FIndexLock, so const lookups build it only
    // once. The name index leaves out items with no '='.
    if (!index) {
        auto built = std::make_shared<TFoldedIndex>();
        built->Reserve(FItems.size());
        for (int i = 0; i < FItems.size(); ++i) {
            if (!byName)
                built->Add(FItems[i], i);
            else if (const QStringView name = NameOf(FItems[i]); name.data())
                built->Add(name, i);
        }
        index = std::move(built);
    }
    return index.get();
}

void TStringList::Changed()
{
    FEntryIndex.reset();
    FNameIndex.reset();
}

void TStringList::Appended(const QString& s)
{
    // This runs after the append, so the new item is the last one.
    const int position = FItems.size() - 1;
    // A shared index belongs to a copy too, which keeps it as it is.
    if (FEntryIndex.use_count() == 1)
        FEntryIndex->Add(s, position);
    else
        FEntryIndex.reset();
    const QStringView name = NameOf(s);
    if (!name.data())
        return;
    if (FNameIndex.use_count() == 1)
        FNameIndex->Add(name, position);
    else
        FNameIndex.reset();
}

int TStringList::Add(const QString& s)
{
    FItems.append(s);
    Appended(FItems.last());
    return FItems.size() - 1;
}

int TStringList::IndexOf(const QString& s) const
{
    // From 32 items on, the folded index answers. Shorter lists are scanned without letter case
    // and give the first match, or -1.
    if (FItems.size() >= IndexFromCount)
        return Index(FEntryIndex, false)->Find(s);
    for (int i = 0; i < FItems.size(); ++i)
        if (FItems[i].compare(s, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int TStringList::IndexOfName(const QString& name) const
{
    if (FItems.size() >= IndexFromCount)
        return Index(FNameIndex, true)->Find(name);
    for (int i = 0; i < FItems.size(); ++i) {
        const QStringView own = NameOf(FItems[i]);
        // own.data() leaves out items without '='.
        if (own.data() && own.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString TStringList::Names(int index) const
{
    const QString& item = FItems[index];
    // The split is at the first '=': "a=b=c" has name "a" and value "b=c". With no '=' both are
    // empty.
    const int eq = item.indexOf(QLatin1Char('='));
    return eq >= 0 ? item.left(eq) : QString();
}

QString TStringList::ValueFromIndex(int index) const
{
    const QString& item = FItems[index];
    const int eq = item.indexOf(QLatin1Char('='));
    return eq >= 0 ? item.mid(eq + 1) : QString();
}

QString TStringList::Values(const QString& name) const
{
    const int i = IndexOfName(name);
    return i >= 0 ? ValueFromIndex(i) : QString();
}

void TStringList::SetValue(const QString& name, const QString& value)
{
    const int i = IndexOfName(name);
    // An empty value removes the entry. Later items move up one place, so Changed drops both
    // indexes.
    if (value.isEmpty()) {
        if (i >= 0) {
            FItems.removeAt(i);
            Changed();
        }
        return;
    }
    QString entry = name + QLatin1Char('=') + value;
    if (i >= 0) {
        FItems[i] = std::move(entry);
        // The entry's name and position stay; only its whole text changed.
        FEntryIndex.reset();
    } else {
        // A new name is appended, and Appended extends the indexes when this list alone owns them.
        FItems.append(std::move(entry));
        Appended(FItems.last());
    }
}

QString TStringList::Text() const
{
    QString result;
    qsizetype size = 0;
    for (const QString& s : FItems)
        size += s.size() + 2;
    result.reserve(size);
    for (const QString& s : FItems) {
        result += s;
        result += QLatin1String("\r\n");
    }
    return result;
}

void TStringList::SetText(const QString& text)
{
    Changed();
    FItems.clear();
    const qsizetype n = text.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        // CR, LF and CRLF each end one line: "a\r\nb\n" gives "a" and "b", and "a\n\nb" gives "a",
        // "" and "b".
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            FItems.append(text.mid(start, i - start));
            if (c == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n'))
                ++i;
            start = i + 1;
        }
    }
    // A last line without a break is kept, and a trailing break adds no empty item.
    if (start < n)
        FItems.append(text.mid(start));
}

QString TStringList::DelimitedText(QChar delimiter) const
{
    QStringList parts;
    for (const QString& s : FItems) {
        // An item is quoted when it holds the delimiter, a quote or a space, with its inner quotes
        // doubled: say "hi" is written "say ""hi""". An empty item is written as nothing.
        const bool quote = s.isEmpty() ? false
            : (s.contains(delimiter) || s.contains(QLatin1Char('"')) || s.contains(QLatin1Char(' ')));
        if (quote) {
            QString q = s;
            q.replace(QLatin1String("\""), QLatin1String("\"\""));
            parts.append(QLatin1Char('"') + q + QLatin1Char('"'));
        } else {
            parts.append(s);
        }
    }
    return parts.join(delimiter);
}

void TStringList::SetDelimitedText(const QString& text, QChar delimiter)
{
    Changed();
    FItems.clear();
    // Empty text gives no items, while "," gives two empty ones, since the last field is always
    // appended.
    if (text.isEmpty())
        return;
    QString current;
    bool inQuotes = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (inQuotes) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
                    current += c;
                    ++i;
                } else {
                    inQuotes = false;
                }
            } else {
                current += c;
            }
        } else if (c == QLatin1Char('"')) {
            inQuotes = true;
        } else if (c == delimiter) {
            FItems.append(current);
            current.clear();
        } else {
            current += c;
        }
    }
    FItems.append(current);
}

QString BoolToStr(bool value)
{
    // True is written "-1", which TryStrToBool reads back as true because it is nonzero.
    return value ? QStringLiteral("-1") : QStringLiteral("0");
}

bool TryStrToBool(const QString& text, bool& value)
{
    const QString t = text.trimmed();
    // The words first: they are the common case, and no number reads as one.
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) {
        value = true;
        return true;
    }
    if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) {
        value = false;
        return true;
    }
    bool ok = false;
    // Any integer text reads, 0 as false and all others as true. Any other text returns false and
    // leaves value as it was.
    const qlonglong n = t.toLongLong(&ok);
    if (ok) {
        value = n != 0;
        return true;
    }
    return false;
}

bool StrToBoolDef(const QString& text, bool defaultValue)
{
    bool value = defaultValue;
    return TryStrToBool(text, value) ? value : defaultValue;
}

QString NameWithCounter(const QString& name, int limit)
{
    // Four characters are kept free for "_" and a three-digit counter.
    const int keep = limit - 4;
    int counter = 1;
    // A name already cut and numbered counts on. With limit 10, "Customers" gives "Custom_001",
    // and "Custom_001" gives "Custom_002".
    if (name.size() > keep) {
        const QString rest = name.mid(keep);
        bool ok = false;
        const int n = rest.startsWith(QLatin1Char('_')) ? rest.mid(1).toInt(&ok) : 0;
        if (ok)
            counter = n + 1;
    }
    return name.left(keep) + QLatin1Char('_') + QStringLiteral("%1").arg(counter, 3, 10, QLatin1Char('0'));
}
