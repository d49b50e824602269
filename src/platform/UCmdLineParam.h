// SPDX-License-Identifier: MIT
#pragma once
// One name=value parameter of the command line as the user meets it: its
// name, what its value is, and one line on what it does. `help`, the shell
// completions and the check of the man page are made from these; each part
// of the program that takes parameters describes its own (the command line
// its roads and options, each kind of database its logon).

#include <QList>
#include <QString>
#include <QStringList>

// What a shell offers for the value.
enum class TParamValueKind {
    Text,    // nothing to offer
    File,    // file names (Patterns narrows them)
    Folder,  // folder names
    Source,  // a file or a folder (a URL or "-" typed by hand)
    Choice,  // one of Choices
};

struct TCmdLineParam {
    QString Name;         // lower case, as typed before "="
    QString Value;        // the value as help shows it: "FILE", "N", "Append|Replace"
    QString Description;  // one line
    TParamValueKind Kind = TParamValueKind::Text;
    QStringList Choices;  // Choice: the values; File: the name patterns ("*.jif")
    QStringList Aliases;  // other names of the same parameter ("database")
};

// Parameters shown together under a title ("Logon to an Access file").
struct TCmdLineParamGroup {
    QString Title;
    QList<TCmdLineParam> Params;
};
