// SPDX-License-Identifier: MIT
#include "UAccessTableCreator.h"

#include "UAccessDBHelper.h"
#include "UAccessDatabase.h"
#include "UColumnProfile.h"

// Virtual calls made by Initialize from this constructor reach this class's overrides, not those
// of the base.
TAccessTableCreator::TAccessTableCreator() { Initialize(); }

std::unique_ptr<TDBHelper> TAccessTableCreator::CreateDBHelper()
{
    return std::make_unique<TAccessDBHelper>();
}

QString TAccessTableCreator::ShownTypeName(const QString& type)
{
    const QString name = UserTypeName(type);
    // A type with no user-facing name is shown as it stands.
    return name.isEmpty() ? type : name;
}

int TAccessTableCreator::MaxColumns() { return TAccessDatabase::MaxColumns(); }

// E.g. field "Active" with type "Yes/No" gives "alter table " + the qualified table + " alter
// column " + the quoted field + " YESNO", the type passing through TranslateType first.
QString TAccessTableCreator::AlterColumnTypeSql(const QString& schema, const QString& table, const QString& field,
                                                const QString& type)
{
    // Access writes the new type straight after the field.
    return QStringLiteral("alter table ") + DBHelper()->QualifiedName(schema, table) + QStringLiteral(" alter column ")
           + DBHelper()->QuoteName(field) + QLatin1Char(' ') + TranslateType(type);
}

QString TAccessTableCreator::TranslateType(const QString& type)
{
    // The dialog offers the names Access users know; the engine wants its own.
    if (type == QLatin1String("Date/Time"))
        return QStringLiteral("DateTime");
    if (type == QLatin1String("AutoNumber"))
        return QStringLiteral("Counter");
    if (type == QLatin1String("Yes/No"))
        return QStringLiteral("YESNO");
    if (type == QLatin1String("OLE Object"))
        return QStringLiteral("LONGBINARY");
    // The comparisons are exact and case-sensitive; any other name, e.g. "Text(255)" or "YesNo",
    // is passed on unchanged.
    return type;
}

void TAccessTableCreator::FillFieldTypeList()
{
    FFieldTypeList = TStringList(QStringList{
        QStringLiteral("Text(255)"), QStringLiteral("Memo"), QStringLiteral("Number"), QStringLiteral("Integer"),
        QStringLiteral("BigInt"), QStringLiteral("Decimal(18,0)"),
        QStringLiteral("DateTime"), QStringLiteral("Date"), QStringLiteral("Time"), QStringLiteral("TimeStamp"),
        QStringLiteral("Currency"), QStringLiteral("AutoNumber"), QStringLiteral("YesNo"),
        QStringLiteral("OLE Object")});
    // The default is the first entry of the list above.
    FDefaultFieldType = QStringLiteral("Text(255)");
}

void TAccessTableCreator::FillNonKeyTypes()
{
    // The same two names the Access helper gives for binary and long text types.
    FNonKeyTypes = TStringList(QStringList{QStringLiteral("OLE Object"), QStringLiteral("Memo")});
}
