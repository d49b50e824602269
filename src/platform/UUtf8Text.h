// SPDX-License-Identifier: MIT
#pragma once
// A text as valid UTF-8 bytes owned by someone else, with what the reader
// that made it learned on its way over every byte: the length QString would
// have, and whether it holds a NUL. Values travel in this form from a source
// to a bound parameter without becoming a QString.

#include <QString>
#include <QStringDecoder>

#include <algorithm>

// The text of UTF-8 bytes. Unlike QString::fromUtf8 it keeps a leading
// U+FEFF: at the start of a value it is a character of the value.
inline QString Utf8ToString(const char* data, qsizetype size)
{
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    return decoder(QByteArrayView(data, size));
}

// The same into target's own buffer, which keeps its room for the next text.
inline void AssignUtf8(QString& target, const char* data, qsizetype size)
{
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    target.resize(size);
    target.truncate(decoder.appendToBuffer(target.data(), QByteArrayView(data, size)) - target.data());
}

// What a source holds for a column of a record: a text, or no value at all,
// either written as null or not there (a member the record lacks). An
// update changes a field that is null, and leaves one that is absent.
enum class TCellState : uint8_t { Text, Null, Absent };

struct TUtf8Text {
    const char* Data = nullptr;
    qsizetype Size = 0;
    qsizetype Utf16Size = 0;  // the length in UTF-16 units, as QString counts it
    bool HasNul = false;
    // The bytes stay where they are until the row they go into is stored,
    // so that row may point at them instead of copying them.
    bool Lasting = false;
    // Null and Absent hold no bytes.
    TCellState State = TCellState::Text;

    QString ToString() const { return Utf8ToString(Data, Size); }
    bool Equals(QLatin1StringView ascii) const
    {
        return Size == ascii.size() && std::equal(Data, Data + Size, ascii.data());
    }
};
