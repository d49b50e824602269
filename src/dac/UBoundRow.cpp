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
    TValue& value = FValues[size_t(index)];
    const QVariant& v = param.Value();
    if (v.isNull()) {
        value.Kind = TValue::Null;
        value.Data.clear();
        return;
    }
    if (v.typeId() != QMetaType::QString) {
        value.Kind = TValue::Other;
        value.Data = v;
        return;
    }
    const QString& s = *static_cast<const QString*>(v.constData());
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
