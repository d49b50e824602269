// SPDX-License-Identifier: MIT
#include "UCmdLineHelp.h"

#include "UCmdLineParams.h"

#include <QStringList>

namespace {

// Help lines stay within 80 columns, except where one word alone is longer than the room left;
// widths are counted in QChar units, not screen cells.
constexpr int KWidth = 80;
// Description text starts after 23 characters: the head padded to 22, plus one space.
constexpr int KTextColumn = 23;

// The words of text in lines of at most KWidth columns, the first after
// head, the others indented to KTextColumn.
QString Wrapped(const QString& head, const QString& text)
{
    // A shorter head is padded with spaces to 22 characters; a longer one is not cut, which the
    // check below deals with.
    QString out = head.leftJustified(KTextColumn - 1) + QLatin1Char(' ');
    // A head of 22 characters or more gets a line of its own, and the text starts on the next line
    // after 23 spaces, so a head is never joined to its text by a single space.
    if (head.size() >= KTextColumn - 1)
        out = head + QLatin1Char('\n') + QString(KTextColumn, QLatin1Char(' '));
    // Both branches leave 23 characters on the current line, so the count starts there.
    int column = KTextColumn;
    // first marks a line that has no word yet: that word gets no leading space and skips the wrap
    // test, so an overlong word is placed once instead of wrapping again and again.
    bool first = true;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // Wraps when the space and the word would pass column 80: at column 75 a five-letter word
        // makes 81 and moves down, while a four-letter one makes 80 and stays.
        if (!first && column + 1 + word.size() > KWidth) {
            out += QLatin1Char('\n') + QString(KTextColumn, QLatin1Char(' '));
            column = KTextColumn;
            first = true;
        }
        if (!first) {
            out += QLatin1Char(' ');
            ++column;
        }
        out += word;
        column += int(word.size());
        first = false;
    }
    // Text with no words yields only the padded head line.
    return out + QLatin1Char('\n');
}

// Aliases are named at the end of the description, so a description D with alias x reads "D (also
// x=)"; the head is two spaces, then name=VALUE.
QString ParamLines(const TCmdLineParam& param)
{
    QString text = param.Description;
    for (const QString& alias : param.Aliases)
        text += QStringLiteral(" (also %1=)").arg(alias);
    return Wrapped(QStringLiteral("  ") + param.Name + QLatin1Char('=') + param.Value, text);
}

// Shell words: every parameter name with its "=", then the option words.
QStringList ParamWords()
{
    QStringList words;
    // Aliases are included; the trailing "=" is what the bash script tests to keep the cursor
    // right after a completed name.
    for (const QString& name : CmdLineParamNames())
        words.append(name + QLatin1Char('='));
    return words;
}

// A shell glob alternative of the patterns ("*.jif|*.jin"), "" for any file.
QString Patterns(const TCmdLineParam& param)
{
    // Source parameters get "", so the bash helper keeps every file for them.
    return param.Kind == TParamValueKind::File ? param.Choices.join(QLatin1Char('|')) : QString();
}

// Each parameter gets one case arm listing its name and aliases. The script matches these against
// the typed name lower-cased, so Name= and name= complete alike.
QString BashScript()
{
    QString cases;
    for (const TCmdLineParamGroup& group : CmdLineParamGroups())
        for (const TCmdLineParam& param : group.Params) {
            QString names = param.Name;
            for (const QString& alias : param.Aliases)
                names += QLatin1Char('|') + alias;
            QString action;
            switch (param.Kind) {
            case TParamValueKind::Choice:
                // The choices become compgen's word list, filtered by the value typed after the
                // "=".
                action = QStringLiteral("COMPREPLY=($(compgen -W '%1' -- \"$value\"))").arg(param.Choices.join(QLatin1Char(' ')));
                break;
            case TParamValueKind::Folder:
                // Only folders are offered, and -o filenames has bash mark them with a slash.
                action = QStringLiteral("compopt -o filenames; COMPREPLY=($(compgen -d -- \"$value\"))");
                break;
            case TParamValueKind::File:
            case TParamValueKind::Source:
                // _ambertide_files keeps folders, so the user can descend into them, and files
                // whose lower-cased name matches a lower-cased pattern; an empty pattern keeps
                // every file.
                action = QStringLiteral("_ambertide_files \"$value\" '%1'").arg(Patterns(param));
                break;
            case TParamValueKind::Text:
                // Free text has nothing to offer, so the reply is empty.
                action = QStringLiteral("COMPREPLY=()");
                break;
            }
            cases += QStringLiteral("        %1) %2 ;;\n").arg(names, action);
        }
    // Bash splits name=value at "=", so the script joins the parts again before it decides. With
    // no "=" typed, it offers the names and option words without a trailing space, unless the
    // single match is an option word. The two-argument arg fills %1 and %2 in one pass, so a % in
    // the inserted text is not read as a marker.
    return QStringLiteral(
               "# bash completion for ambertide; made by `ambertide completions=bash`.\n"
               "_ambertide_files()\n"
               "{\n"
               "    local value=$1 pattern=$2 f\n"
               "    compopt -o filenames\n"
               "    COMPREPLY=()\n"
               "    while IFS= read -r f; do\n"
               "        if [[ -d $f || -z $pattern ]]; then COMPREPLY+=(\"$f\"); continue; fi\n"
               "        local p\n"
               "        for p in ${pattern//|/ }; do\n"
               "            [[ ${f,,} == ${p,,} ]] && COMPREPLY+=(\"$f\") && break\n"
               "        done\n"
               "    done < <(compgen -f -- \"$value\")\n"
               "}\n"
               "\n"
               "_ambertide()\n"
               "{\n"
               "    local cur=${COMP_WORDS[COMP_CWORD]}\n"
               "    # bash splits name=value at the \"=\" (COMP_WORDBREAKS): put it together again.\n"
               "    if [[ $cur == = && $COMP_CWORD -gt 0 ]]; then\n"
               "        cur=${COMP_WORDS[COMP_CWORD-1]}=\n"
               "    elif [[ $COMP_CWORD -gt 1 && ${COMP_WORDS[COMP_CWORD-1]} == = ]]; then\n"
               "        cur=${COMP_WORDS[COMP_CWORD-2]}=$cur\n"
               "    fi\n"
               "    if [[ $cur != *=* ]]; then\n"
               "        compopt -o nospace\n"
               "        COMPREPLY=($(compgen -W '%1' -- \"${cur,,}\"))\n"
               "        [[ ${#COMPREPLY[@]} -eq 1 && ${COMPREPLY[0]} != *= ]] && compopt +o nospace\n"
               "        return\n"
               "    fi\n"
               "    local name=${cur%%=*} value=${cur#*=}\n"
               "    case ${name,,} in\n"
               "%2"
               "    esac\n"
               "}\n"
               "complete -F _ambertide ambertide\n")
        .arg((ParamWords() + CmdLineOptionWords()).join(QLatin1Char(' ')), cases);
}

// Zsh gets one case arm per parameter, reached after compset strips "name=" and keeps the name for
// a lower-cased match. It also gets a name=:description list for _describe, used while no "=" is
// typed.
QString ZshScript()
{
    QString names;
    QString cases;
    for (const TCmdLineParamGroup& group : CmdLineParamGroups())
        for (const TCmdLineParam& param : group.Params) {
            QString description = param.Description;
            // Descriptions sit inside single quotes, so each quote is closed, escaped and
            // reopened; a colon would end the word part of a _describe entry, so it is escaped
            // too.
            description.replace(QLatin1Char('\''), QStringLiteral("'\\''")).replace(QLatin1Char(':'), QStringLiteral("\\:"));
            QString alternatives = param.Name;
            // Each alias gets its own entry, carrying the parameter's description.
            for (const QString& name : QStringList{param.Name} + param.Aliases)
                names += QStringLiteral("    '%1=:%2'\n").arg(name, description);
            for (const QString& alias : param.Aliases)
                alternatives += QLatin1Char('|') + alias;
            QString action;
            switch (param.Kind) {
            case TParamValueKind::Choice: action = QStringLiteral("compadd -- %1").arg(param.Choices.join(QLatin1Char(' '))); break;
            case TParamValueKind::Folder: action = QStringLiteral("_files -/"); break;
            case TParamValueKind::File:
                // Patterns become a case-insensitive glob of alternatives, so *.jif and *.jin give
                // '(#i)(*.jif|*.jin)'; without patterns any file is offered.
                action = param.Choices.isEmpty()
                    ? QStringLiteral("_files")
                    : QStringLiteral("_files -g '(#i)(%1)'").arg(param.Choices.join(QLatin1Char('|')));
                break;
            case TParamValueKind::Source: action = QStringLiteral("_files"); break;
            // A text value completes nothing; zsh only shows the placeholder lower-cased, so NAME
            // shows as name.
            case TParamValueKind::Text: action = QStringLiteral("_message '%1'").arg(param.Value.toLower()); break;
            }
            cases += QStringLiteral("        (%1) %2 ;;\n").arg(alternatives, action);
        }
    // -S '' keeps zsh from adding a space after a completed name=, and the option words are added
    // after the parameters.
    return QStringLiteral(
               "#compdef ambertide\n"
               "# zsh completion for ambertide; made by `ambertide completions=zsh`.\n"
               "\n"
               "_ambertide() {\n"
               "  if compset -P '(#b)([^=]#)='; then\n"
               "    case ${(L)match[1]} in\n"
               "%1"
               "    esac\n"
               "    return\n"
               "  fi\n"
               "  local -a params\n"
               "  params=(\n"
               "%2"
               "  )\n"
               "  _describe -t parameters 'parameter' params -S '' \n"
               "  compadd -- %3\n"
               "}\n"
               "\n"
               "_ambertide \"$@\"\n")
        .arg(cases, names, CmdLineOptionWords().join(QLatin1Char(' ')));
}

}  // namespace

// Help is the fixed introduction, then each group's title and its parameters in the order
// CmdLineParamGroups gives, then fixed notes on output, exit codes, examples and file places.
QString CmdLineUsage()
{
    QString text = QStringLiteral(
        "Usage: ambertide [name=value ...]\n"
        "       ambertide SESSION.jif | SESSION.jin\n"
        "       ambertide help | -h | --help | --version\n"
        "\n"
        "Without parameters the main window opens (it needs a display); a session file\n"
        "alone opens it with that session's wizard. With name=value parameters nothing\n"
        "is shown: the program logs on, runs what it is given and ends. Names ignore\n"
        "letter case; the first of two equal names counts. Without a logon parameter\n"
        "the logon comes from the session's [TargetDB] section.\n");
    for (const TCmdLineParamGroup& group : CmdLineParamGroups()) {
        text += QLatin1Char('\n') + group.Title + QStringLiteral(":\n");
        for (const TCmdLineParam& param : group.Params)
            text += ParamLines(param);
    }
    return text
        + QStringLiteral(
               "\n"
               "Standard error gets every error, the summary of each item and, on a terminal,\n"
               "a progress line. Standard output gets nothing unless asked for.\n"
               "\n"
               "Exit codes:\n"
               "  0  everything ran and every item succeeded\n"
               "  2  the run finished, but rows were rejected or an item was only partly converted\n"
               "  1  something could not run: no logon, a missing or invalid session or workspace,\n"
               "     a load error, a failed item, an SQL error, an unknown option or parameter\n"
               "  130, 143  stopped by SIGINT or SIGTERM at any moment (a statement that waits\n"
               "     for the server is cancelled); the rows not committed are rolled back\n"
               "     (with loadtype=Replace: all of them), the final commit is never cut short\n"
               "\n"
               "Examples:\n"
               "  ambertide import=orders.json access_database=shop.accdb\n"
               "  ambertide query='select * from orders' access_database=shop.accdb\n"
               "  ambertide import=issues.json access_database=shop.accdb dataitem='{}|data|items' sublevel=2\n"
               "  ambertide session=orders.jif logfile=orders.log\n"
               "  ambertide workspace=nightly.txt access_database=shop.accdb logfile=nightly.log\n"
               "  ambertide access_database=shop.accdb dest_sql=schema.sql\n"
               "  ambertide import=orders.json table=orders postgres='postgresql:///shop'\n"
               "\n"
               "Where things go:\n"
               "  log file             only where logfile= says; without it no log file is written\n"
               "  bad file             rejected rows, beside the source as NAME_bad.txt (or in\n"
               "                       ~/Documents/Ambertide/ when that folder cannot be written)\n"
               "  settings             ~/.config/Corvella/registry.ini (recent sessions, remembered\n"
               "                       logons) and ~/.local/share/Ambertide/config.ini\n");
}

// The shell name ignores case, so BASH works too; any other name yields "", which Run reports as a
// failed completions= request.
QString CompletionScript(const QString& shell)
{
    if (shell.compare(QLatin1String("bash"), Qt::CaseInsensitive) == 0)
        return BashScript();
    if (shell.compare(QLatin1String("zsh"), Qt::CaseInsensitive) == 0)
        return ZshScript();
    return QString();
}
