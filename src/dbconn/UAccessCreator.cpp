// SPDX-License-Identifier: MIT
#include "UAccessCreator.h"

#include "UAccessEngine.h"
#include "UException.h"
#include "ULog.h"

#include <QFileInfo>

namespace {

QString ConnectionTextWith(const TAccessCreator& creator, const QString& password)
{
    // The password is passed in separately so that one builder serves both the real text and the
    // masked log text. The user and password parts appear only when the creator's real Password is
    // not empty. "a.mdb" with no password gives "Provider=Microsoft.Jet.OLEDB.4.0;Data
    // Source=a.mdb".
    QString text = TAccessCreator::ProviderFor(creator.FileName) + QStringLiteral("Data Source=") + creator.FileName;
    if (!creator.Password.isEmpty())
        text += QStringLiteral(";User ID=") + creator.Username + QStringLiteral(";Jet OLEDB:Database Password=") + password;
    return text;
}

}  // namespace

QString TAccessCreator::ProviderFor(const QString& fileName)
{
    // suffix() is the text after the last dot, so "x.old.ACCDB" counts as accdb. A name with no
    // suffix gets the Jet provider.
    return QFileInfo(fileName).suffix().toLower() == QLatin1String("accdb")
        ? QStringLiteral("Provider=Microsoft.ACE.OLEDB.12.0;")
        : QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;");
}

QString TAccessCreator::ConnectionText() const
{
    return ConnectionTextWith(*this, Password);
}

QString TAccessCreator::LoggedConnectionText() const
{
    return ConnectionTextWith(*this, QStringLiteral("******"));
}

void TAccessCreator::Execute() const
{
    // The log entry is written before the attempt, with the password masked, so a failed creation
    // still shows in the log.
    TLog::Global().Debug(QStringLiteral("Create Access database: ") + LoggedConnectionText());
    try {
        AccessEngine::CreateDatabaseFile(FileName, Password);
    } catch (const std::exception& e) {
        // Any std::exception from the engine is rethrown as Exception, with the file path added to
        // its message.
        throw Exception(ExceptionMessage(e) + QStringLiteral("  Access file: ") + FileName);
    }
}

void CreateAccessDatabase(const QString& fileName, const QString& username, const QString& password)
{
    TAccessCreator creator;
    creator.FileName = fileName;
    creator.Username = username;
    creator.Password = password;
    creator.Execute();
}

bool IsOdbcDriverInstalledFor(const QString& fileName)
{
    const QString name = QFileInfo(fileName).fileName();
    // The extension is taken with its dot from the last one: "DATA.MDB" gives ".MDB". This is a
    // substring test, so a name with no dot returns false.
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return false;
    const QString extension = name.mid(dot);
    for (const QString& driver : AccessEngine::DriverNames())
        if (driver.contains(extension, Qt::CaseInsensitive))
            return true;
    return false;
}
