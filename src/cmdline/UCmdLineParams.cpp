// SPDX-License-Identifier: MIT
#include "UCmdLineParams.h"

#include "UDBKinds.h"
#include "URowPrinter.h"

namespace {

// Names and value placeholders are read as Latin-1, and descriptions as UTF-8 so they may hold any
// character; the kind defaults to Text with no choices.
TCmdLineParam Param(const char* name, const char* value, const char* description,
                    TParamValueKind kind = TParamValueKind::Text, QStringList choices = {})
{
    return {QString::fromLatin1(name), QString::fromLatin1(value), QString::fromUtf8(description), kind,
            std::move(choices), {}};
}

// The value string serves twice: help shows it as it is, and split at "|" it gives the choices
// completion offers, so "Append|Replace|Update|Upsert" yields four choices.
TCmdLineParam ChoiceParam(const char* name, const char* values, const char* description)
{
    return Param(name, values, description, TParamValueKind::Choice, QString::fromLatin1(values).split(QLatin1Char('|')));
}

// Every file parameter shows FILE as its value. Its patterns are what completion matches, and an
// empty list lets any file through.
TCmdLineParam FileParam(const char* name, const char* description, QStringList patterns = {})
{
    return Param(name, "FILE", description, TParamValueKind::File, std::move(patterns));
}

// Said with the kinds that have schemas, so help stays true as kinds come.
TCmdLineParam SchemaParam()
{
    // Kinds are taken in the order DBKinds lists them, and only those whose Can.Schemas is set.
    QStringList kinds;
    for (const TDBKind& kind : DBKinds())
        if (kind.Can.Schemas)
            kinds << kind.Caption;
    // With two such kinds captioned A and B, the description reads "the schema of a new table on A
    // or B (the logon's default schema when not given)"; with one kind, only its caption appears.
    return {QStringLiteral("schema"), QStringLiteral("NAME"),
            QStringLiteral("the schema of a new table on ") + kinds.join(QStringLiteral(" or "))
                + QStringLiteral(" (the logon's default schema when not given)"),
            TParamValueKind::Text, {}, {}};
}

// The patterns of session= and save_session=, which completion matches ignoring case.
const QStringList SessionFiles{QStringLiteral("*.jif"), QStringLiteral("*.jin")};
// The pattern shared by dest_sql=, sql= and source_sql=.
const QStringList SqlFiles{QStringLiteral("*.sql")};

}  // namespace

// The list is built again on each call, so help, the name check and the completion scripts all see
// what DBKinds gives at that moment. The two fixed groups come first, then one logon group for
// each kind that has logon parameters, then Output.
QList<TCmdLineParamGroup> CmdLineParamGroups()
{
    // Source values complete to any file: bash passes no pattern, and zsh offers plain _files.
    const auto source = TParamValueKind::Source;
    QList<TCmdLineParamGroup> groups{
        {QStringLiteral("What to run (the first of these given)"),
         {Param("import", "SOURCE",
                "a JSON file, a URL, every \"*.json\" file of a folder, or \"-\" (standard input) into one table, "
                "chosen as the wizard does; needs a logon (below)",
                source),
          Param("columns", "SOURCE",
                "prints the columns of a source, the types a new table gets, the date formats (and with a logon and "
                "table= the fields they go to) and the first 10 rows",
                source),
          Param("query", "SQL", "runs one SQL statement on the database and prints its rows on standard output"),
          FileParam("workspace", "runs the session files listed in FILE, one path per line, in order"),
          FileParam("session", "runs a saved session (.jif: one JSON file, .jin: a folder of them)", SessionFiles),
          FileParam("dest_sql", "runs an SQL script on the database", SqlFiles),
          FileParam("sql", "the same as dest_sql=", SqlFiles),
          FileParam("source_sql", "always fails: there is no source database", SqlFiles),
          ChoiceParam("completions", "bash|zsh", "prints the shell completion script for bash or zsh")}},
        {QStringLiteral("With import= and columns="),
         {Param("table", "NAME", "the table; named after the data item by default, and created when missing"),
          Param("dataitem", "PATH",
                "the node that holds the records, as '{}|data|items' or as jq writes it: data.items, data[0].items"),
          [] {
              // One name for two roads that never meet: how a source's records
              // lie, and how query= prints its rows.
              const QStringList formats = QStringList{QStringLiteral("lines"), QStringLiteral("document")}
                                          + TRowPrinter::FormatNames();
              // The format choices join the two record layouts with the printer's format names.
              // The list is made once inside the lambda and used both as the shown value and as
              // the choices.
              return TCmdLineParam{QStringLiteral("format"), formats.join(QLatin1Char('|')),
                                   QStringLiteral("how the records lie: lines (one JSON value a line) or document; "
                                                  "found by parsing the file's start when not given. With query=: "
                                                  "how the rows are printed, table (aligned columns) on a terminal, "
                                                  "csv otherwise"),
                                   TParamValueKind::Choice, formats, {}};
          }(),
          Param("sublevel", "N", "how many levels of nested objects become columns of their own (1)"),
          ChoiceParam("arrays", "tables|text",
                      "tables: each array member goes to a child table TABLE_MEMBER (TABLE_id, _pos, the elements' "
                      "columns); text: one Memo column of JSON (the default)"),
          ChoiceParam("loadtype", "Append|Replace|Update|Upsert", "how the rows go into the table (Append)"),
          Param("key", "MEMBER",
                "the member that keys the records: a new table's primary key, which its child tables refer to, and "
                "the update key; a record without it, or with a key already stored, goes to the bad file"),
          Param("updatekey", "FIELD", "the key field of Update and Upsert"),
          Param("errors", "N", "how many rejected rows end the run (0: no limit)"),
          Param("skip", "N", "the rows to skip first (also with session=)"),
          Param("rows", "N", "the rows to convert; reading stops when they are in (also with session=)"),
          FileParam("save_session", "writes the session the import built, to run again", SessionFiles),
          Param("filter", "MASK", "a folder's files to take (*.json)"),
          ChoiceParam("recursive", "1", "a folder's subfolders too"),
          ChoiceParam("alter", "1",
                      "adds a field to an existing table for each member it lacks, and widens a field "
                      "where every stored value keeps"),
          SchemaParam()}},
    };
    // A kind's logon group is added as the kind defines it, title included; kinds without logon
    // parameters add nothing.
    for (const TDBKind& kind : DBKinds())
        if (!kind.LogonParams.Params.isEmpty())
            groups.append(kind.LogonParams);
    // Output options come last in help.
    groups.append({QStringLiteral("Output"),
                   {FileParam("logfile", "appends the run's log to FILE (/dev/stdout works too)"),
                    ChoiceParam("quiet", "1", "prints errors and warnings only: no progress line, no summary"),
                    ChoiceParam("summary", "json",
                                "prints one JSON object on standard output when the run ends: items, tables, rows "
                                "committed and rejected, bad files, elapsed seconds, exit code")}});
    return groups;
}

QStringList CmdLineParamNames()
{
    // Each name is followed by its aliases, group by group. ArgumentProblem looks up the typed
    // name, lower-cased, in this list and suggests the nearest entry by edit distance; the
    // completion scripts offer every entry with a trailing "=".
    QStringList names;
    for (const TCmdLineParamGroup& group : CmdLineParamGroups())
        for (const TCmdLineParam& param : group.Params)
            names << param.Name << param.Aliases;
    return names;
}

const QStringList& CmdLineOptionWords()
{
    // The list is built once, on the first call, and returned by reference; both completion
    // scripts offer these words after the parameter names.
    static const QStringList words{QStringLiteral("help"), QStringLiteral("-h"), QStringLiteral("--help"),
                                   QStringLiteral("--version")};
    return words;
}
