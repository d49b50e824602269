// SPDX-License-Identifier: MIT
#pragma once
// A crontab stand-in for tests: "-l" prints the store file (or says there is
// no crontab when it is missing), "-" replaces it from standard input.

#include "TestUtil.h"

#include <QFile>

// Writes the stand-in program into folder and returns its path; the store is
// folder + "/crontab.txt".
inline QString WriteCrontabStandIn(const QString& folder)
{
    const QString store = folder + QStringLiteral("/crontab.txt");
    const QString program = folder + QStringLiteral("/crontab");
    WriteFileText(program, QStringLiteral("#!/bin/sh\n"
                                          "if [ \"$1\" = \"-l\" ]; then\n"
                                          "  [ -f '%1' ] || { echo 'no crontab for tester' >&2; exit 1; }\n"
                                          "  cat '%1'\n"
                                          "else\n"
                                          "  cat > '%1'\n"
                                          "fi\n")
                               .arg(store));
    QFile::setPermissions(program, QFile::permissions(program) | QFileDevice::ExeOwner);
    return program;
}
