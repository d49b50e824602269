#include "UBoundRow.h"

void TBoundRow::Clear(int count)
{
    FValues.resize(size_t(count));
    for (TValue& value : FValues) {
        value.Kind = TValue::Null;
        value.Data.clear();
    }
    FBytes.clear();
}

void TBoundRow::Set(int index, const TUniParam& param)
{
    const QVariant& v = param.Value();
    if (v.isNull())
        SetNull(index);
    else if (v.typeId() == QMetaType::QString)
        SetText(index, *static_cast<const QString*>(v.constData()));
    else
        SetVariant(index, v);
}

void TBoundRow::SetNull(int index)
{
    TValue& value = FValues[size_t(index)];
    value.Kind = TValue::Null;
    value.Data.clear();
}

void TBoundRow::SetVariant(int index, const QVariant& v)
{
    TValue& value = FValues[size_t(index)];
    value.Kind = v.isNull() ? TValue::Null : TValue::Other;
    value.Data = v;
}

void TBoundRow::SetText(int index, const QString& s)
{
    TValue& value = FValues[size_t(index)];
    const size_t offset = FBytes.size();
    FBytes.resize(offset + size_t(FEncoder.requiredSpace(s.size())) + 1);
    char* end = FEncoder.appendToBuffer(FBytes.data() + offset, s);
    *end = '\0';
    value.Kind = TValue::Text;
    value.Offset = offset;
    value.Size = size_t(end - (FBytes.data() + offset));
    value.Utf16Size = s.size();
    FBytes.resize(offset + value.Size + 1);
    value.Data.clear();
}

QString TBoundRow::StringOf(const TValue& value) const
{
    return QString::fromUtf8(TextOf(value), qsizetype(value.Size));
}
