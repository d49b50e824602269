// SPDX-License-Identifier: MIT
#include "UAccessDBKind.h"

namespace {

// The command-line options for logging on to an Access file, grouped under one title; each entry
// gives its option name, value placeholder, help text, value kind, allowed values or file
// patterns, and a further list of names.
TCmdLineParamGroup LogonParams()
{
    const auto text = TParamValueKind::Text;
    return {QStringLiteral("Logon to an Access database file"),
            {{QStringLiteral("access_database"), QStringLiteral("FILE"),
              QStringLiteral("the database file; one that does not exist yet (in an existing folder) is created, "
                             "and \"Created database FILE\" is printed"),
              TParamValueKind::File, {QStringLiteral("*.accdb"), QStringLiteral("*.mdb")}, {QStringLiteral("database")}},
             {QStringLiteral("access_username"), QStringLiteral("NAME"),
              QStringLiteral("the user of a database created with a password"), text, {}, {QStringLiteral("username")}},
             {QStringLiteral("access_password"), QStringLiteral("TEXT"),
              QStringLiteral("its password; visible to other users here: keep it in the session's [TargetDB] instead"),
              text, {}, {QStringLiteral("password")}},
             {QStringLiteral("access_unicode"), QStringLiteral("True|False"),
              QStringLiteral("written by batch files; text is stored as Unicode either way"), TParamValueKind::Choice,
              {QStringLiteral("True"), QStringLiteral("False")}, {}}}};
}

// Maps the program's field kinds to Access type names as name=value entries; several kinds share
// one type, e.g. bytes and blob both become longbinary, and string, widestring and unknown all
// become text(255).
TStringList TypeMap()
{
    return TStringList(QStringList{
        QStringLiteral("integer=integer"),
        QStringLiteral("largeint=bigint"),
        QStringLiteral("fmtbcd=decimal"),
        QStringLiteral("bytes=longbinary"),
        QStringLiteral("boolean=yesno"),
        QStringLiteral("string=text(255)"),
        QStringLiteral("datetime=datetime"),
        QStringLiteral("date=date"),
        QStringLiteral("time=time"),
        QStringLiteral("timestamp=timestamp"),
        QStringLiteral("float=number"),
        QStringLiteral("blob=longbinary"),
        QStringLiteral("widestring=text(255)"),
        QStringLiteral("memo=memo"),
        QStringLiteral("adt=memo"),
        QStringLiteral("unknown=text(255)"),
    });
}

}  // namespace

const TDBKind& AccessDBKind()
{
    // Built once on the first call and kept for the program's life, so every caller gets the same
    // object; schemas are off here, in line with the empty schema list the Access dictionary
    // returns.
    static const TDBKind kind{
        QStringLiteral("Access"),
        QStringLiteral("Access File"),
        QStringLiteral("Access"),
        QStringLiteral("Mdb"),
        QString(),
        {QStringLiteral("access")},
        {.ChildTables = true, .Jsonb = false, .Copy = false, .Schemas = false},
        LogonParams(),
        TypeMap(),
    };
    return kind;
}
