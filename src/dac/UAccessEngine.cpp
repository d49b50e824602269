// SPDX-License-Identifier: MIT
#include "UAccessEngine.h"

#include "UAccessDatabase.h"
#include "ULog.h"

#include <QFile>
#include <sqlite3.h>

namespace AccessEngine {

void CreateDatabaseFile(const QString& path, const QString& password)
{
    // The log records only whether a password is set, never its text.
    TLog::Global().Debug(QStringLiteral("AccessEngine.CreateDatabaseFile: %1, password %2")
                             .arg(path, password.isEmpty() ? QStringLiteral("empty") : QStringLiteral("set")));
    TAccessDatabase::CreateFile(path, password);
}

QStringList DriverNames()
{
    return {QStringLiteral("Access Engine Driver (*.mdb, *.accdb)")};
}

QString EngineVersion()
{
    return QStringLiteral("Access Engine ") + SQLiteVersion();
}

QString SQLiteVersion()
{
    return QString::fromLatin1(sqlite3_libversion());
}

bool IsEngineFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // Compares the first 16 bytes with SQLite's header string, including its terminating NUL. A
    // file that cannot be opened or is shorter than 16 bytes gives false.
    return f.read(16) == QByteArray("SQLite format 3\0", 16);
}

}  // namespace AccessEngine
