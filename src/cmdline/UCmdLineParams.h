// SPDX-License-Identifier: MIT
#pragma once
// The command line's one list of parameters, in the order help shows them:
// what to run, the options of the import and of query=, the logon of each
// kind of database (each kind describes its own), and the output. help, the
// check of unknown names and the shell completions are all made from it.

#include "UCmdLineParam.h"

#include <QList>
#include <QString>
#include <QStringList>

QList<TCmdLineParamGroup> CmdLineParamGroups();
// Every name and alias, lower case.
QStringList CmdLineParamNames();

// The words that ask for something other than a run, in the order help shows them.
const QStringList& CmdLineOptionWords();
