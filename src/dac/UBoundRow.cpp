// SPDX-License-Identifier: MIT
#include "UBoundRow.h"

void TBoundRow::Clear(int count)
{
    // The count is set and every value marked NULL; clear() keeps the capacity of the byte buffer
    // and of the list, so a reused row allocates again only when a row needs more room.
    FValues.resize(size_t(count));
    for (TValue& value : FValues)
        value.Kind = TValue::Null;
    FBytes.clear();
    FOthers.clear();
}

void TBoundRow::Set(int index, const TUniParam& param)
{
    const QVariant& v = param.Value();
    // A non-null string goes straight to SetText without copying the QVariant; anything else, NULL
    // included, goes through SetVariant.
    if (v.typeId() == QMetaType::QString && !v.isNull())
        SetText(index, *static_cast<const QString*>(v.constData()));
    else
        SetVariant(index, v);
}

void TBoundRow::SetVariant(int index, const QVariant& v)
{
    TValue& value = FValues[size_t(index)];
    if (v.isNull()) {
        value.Kind = TValue::Null;
        return;
    }
    switch (v.typeId()) {
    // Int keeps its own kind so VariantOf gives back an int and not a qint64; a bool is stored as
    // 0 or 1.
    case QMetaType::Int: value.Kind = TValue::Int; value.Integer = *static_cast<const int*>(v.constData()); return;
    case QMetaType::LongLong: value.Kind = TValue::LongLong; value.Integer = *static_cast<const qint64*>(v.constData()); return;
    case QMetaType::Double: value.Kind = TValue::Double; value.Real = *static_cast<const double*>(v.constData()); return;
    case QMetaType::Bool: value.Kind = TValue::Bool; value.Integer = *static_cast<const bool*>(v.constData()); return;
    case QMetaType::QString: SetText(index, *static_cast<const QString*>(v.constData())); return;
    default:
        value.Kind = TValue::Other;
        // Any other type is kept whole in FOthers and found again by its index there.
        value.OtherIndex = FOthers.size();
        FOthers.push_back(v);
    }
}

void TBoundRow::SetText(int index, const QString& s)
{
    TValue& value = FValues[size_t(index)];
    const size_t offset = FBytes.size();
    // Room for the encoder's worst case plus the NUL; after encoding the buffer is cut back to the
    // bytes written, so "é", two bytes, leaves two bytes and a NUL.
    FBytes.resize(offset + size_t(FEncoder.requiredSpace(s.size())) + 1);
    char* end = FEncoder.appendToBuffer(FBytes.data() + offset, s);
    *end = '\0';
    value.Kind = TValue::Text;
    value.Refers = false;
    // An offset and not a pointer, because later texts grow FBytes and may move it.
    value.Offset = offset;
    value.Size = size_t(end - (FBytes.data() + offset));
    value.Utf16Size = s.size();
    // A QString may hold U+0000 and its bytes were not looked at, so no NUL is ruled out.
    value.NoNul = false;
    FBytes.resize(offset + value.Size + 1);
}

void TBoundRow::SetUtf8(int index, const TUtf8Text& text)
{
    TValue& value = FValues[size_t(index)];
    value.Kind = TValue::Text;
    value.Refers = false;
    value.Offset = FBytes.size();
    value.Size = size_t(text.Size);
    value.Utf16Size = text.Utf16Size;
    value.NoNul = !text.HasNul;
    FBytes.append(text.Data, size_t(text.Size));
    FBytes += '\0';
}

void TBoundRow::ReferUtf8(int index, const TUtf8Text& text)
{
    TValue& value = FValues[size_t(index)];
    value.Kind = TValue::Text;
    value.Refers = true;
    // Only the pointer is kept; no NUL follows, so Terminated is false and Size bounds the text.
    value.Lasting = text.Data;
    value.Size = size_t(text.Size);
    value.Utf16Size = text.Utf16Size;
    value.NoNul = !text.HasNul;
}

void TBoundRow::CopyFrom(int index, const TBoundRow& from)
{
    const size_t bytes = FBytes.size();
    const size_t others = FOthers.size();
    // The other row's buffers are appended, so its offsets and indexes move by what this row held:
    // a text at offset 4 after 10 bytes here is at 14. Referring texts keep their pointers.
    // FValues must already hold index plus the other row's count.
    FBytes += from.FBytes;
    FOthers.insert(FOthers.end(), from.FOthers.begin(), from.FOthers.end());
    for (size_t i = 0; i < from.FValues.size(); ++i) {
        TValue& value = FValues[size_t(index) + i];
        value = from.FValues[i];
        if (value.Kind == TValue::Text && !value.Refers)
            value.Offset += bytes;
        else if (value.Kind == TValue::Other)
            value.OtherIndex += others;
    }
}

QVariant TBoundRow::VariantOf(const TValue& value) const
{
    switch (value.Kind) {
    case TValue::Null: return QVariant();
    // Decoded from the UTF-8 bytes by Size, so a referring text without a NUL is read just as far
    // as it goes.
    case TValue::Text: return Utf8ToString(TextOf(value), qsizetype(value.Size));
    case TValue::Int: return QVariant(int(value.Integer));
    case TValue::LongLong: return QVariant(value.Integer);
    case TValue::Double: return QVariant(value.Real);
    case TValue::Bool: return QVariant(value.Integer != 0);
    case TValue::Other: return FOthers[value.OtherIndex];
    }
    return QVariant();
}
