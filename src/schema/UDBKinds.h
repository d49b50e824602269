// SPDX-License-Identifier: MIT
#pragma once
// The kinds of database a user can log on to, in the order they are offered.
// Each kind is one descriptor: its names, its URI scheme, the command-line
// parameters of its logon, what it can do and the column types of its new
// tables. The logon window, the command line, help, the dictionary, the type
// map and the writers ask it; no other place spells a kind's name.

#include "UCmdLineParam.h"
#include "UStringList.h"

#include <QList>
#include <QString>
#include <QStringList>

// What a kind can do. Code that serves every kind asks these and refuses
// what a kind lacks, instead of testing its name.
struct TDBKindAbilities {
    bool ChildTables = false;  // arrays into child tables that refer to their parent by key
    bool Jsonb = false;        // nested values in a column the server reads as JSON
    bool Copy = false;         // appends rows as one bulk stream
    bool Schemas = false;      // tables live in named schemas
};

struct TDBKind {
    // The normalised type: what session files hold as DBType, and the part of
    // the names of the kind's classes ("UPostgresWriter.TPostgresWriter").
    QString Type;
    QString Caption;       // the display name the logon window offers ("Access File")
    QString ProviderName;  // the connection's provider ("PostgreSQL")
    QString Code;          // the short code of a product's target ("Mdb")
    QString UriScheme;     // "postgresql"; "" for a kind named by a file path
    // Other names stored files and older versions gave the kind: a name that
    // contains one of these, in any letter case, names this kind.
    QStringList Spellings;
    TDBKindAbilities Can;
    TCmdLineParamGroup LogonParams;  // any one of them given makes this kind the target
    // Field kind in lower case without "ft" -> the column type of a new table
    // ("widestring=text(255)"); "unknown" for a kind the table lacks.
    TStringList TypeMap;
};

// A second registration of a type keeps the first.
void RegisterDBKind(const TDBKind& kind);
const QList<TDBKind>& DBKinds();
// The first registered: the kind taken where nothing names one. Raises
// "No kind of database is registered." before any registration.
const TDBKind& DefaultDBKind();
// The kind a name stands for: its type, caption or provider name (letter
// case ignored), or a name holding one of its spellings; nullptr for
// a name no registered kind answers to.
const TDBKind* FindDBKind(const QString& name);
// The same, raising "No kind of database is called NAME." when none answers.
const TDBKind& DBKindOf(const QString& name);
// The kind whose logon takes the parameter (name or alias, letter case
// ignored); nullptr when none does.
const TDBKind* DBKindOfLogonParam(const QString& paramName);
// Raises "KIND cannot hold child tables: ..." unless the kind of the name
// can; a name no kind answers to is left to the classes made for it.
void RequireChildTables(const QString& dbType);
// The names and aliases of the kind's logon parameters, lower case.
QStringList LogonParamNames(const TDBKind& kind);
