// SPDX-License-Identifier: MIT
#pragma once
// What the command line prints about itself, made from its list of
// parameters: the usage of help, and the completion scripts of the shells.

#include <QString>

QString CmdLineUsage();
// "bash" or "zsh"; "" for another shell.
QString CompletionScript(const QString& shell);
