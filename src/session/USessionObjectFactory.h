// SPDX-License-Identifier: MIT
#pragma once
// TSessionObjectFactory: what the command line and a session ask of the
// session factory.

#include "UObject.h"
#include "USessionFileSetting.h"

#include <QString>
#include <QStringList>
#include <memory>

class TConvertSession;
class TConvertTypeOptions;
class TSessionExecutor;
class TOutputer;

class TSessionObjectFactory : public TObject {
    AMBERTIDE_CLASS(TSessionObjectFactory)
public:
    virtual bool IsSessionFile(const QString& fileName) const = 0;
    // A session loaded from the file.
    virtual std::unique_ptr<TConvertSession> CreateSessionFromFile(const QString& fileName) = 0;
    virtual std::unique_ptr<TSessionExecutor> CreateExecutor(const QString& fileName) = 0;
    virtual std::unique_ptr<TOutputer> CreateOutputer(const QString& sessionFileName, const QString& logFileName) = 0;
    // The files a session file names (its source, its database), read from
    // the file without loading the session.
    virtual QStringList FilesNamedBy(const QString& fileName) const { return {}; }
    // A session of the convert type with its file setting applied.
    virtual std::unique_ptr<TConvertSession> NewSession(const TConvertTypeOptions& options) = 0;
    // "" when none is registered.
    virtual QString GetConvertTypeOfExtension(const QString& extension) const = 0;
    // An empty setting when none is registered.
    virtual TSessionFileSetting GetSessionFileSetting(const QString& convertType) const = 0;
};
