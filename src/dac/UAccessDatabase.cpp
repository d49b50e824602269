// SPDX-License-Identifier: MIT
#include "UAccessDatabase.h"

#include "UAccessFunctions.h"
#include "UAccessValue.h"
#include "UException.h"
#include "UUniParam.h"

#include <QCryptographicHash>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <sqlite3.h>

namespace {

const QString KInfoTable = QStringLiteral("MSysEngineInfo");
constexpr int KPasswordRounds = 20000;
// Marks the files this engine created ("AmbT"); files of other SQLite tools are opened too.
constexpr int KApplicationId = 0x416D6254;

QString InUseText(const QString& path)
{
    return QStringLiteral("Could not use '%1'; file already in use.").arg(path);
}

QString FormatText(const QString& path)
{
    return QStringLiteral("Unrecognized database format '%1'.").arg(path);
}

QString PasswordDigest(const QByteArray& salt, const QString& password)
{
    QByteArray digest = salt + password.toUtf8();
    for (int i = 0; i < KPasswordRounds; ++i)
        digest = QCryptographicHash::hash(digest + salt, QCryptographicHash::Sha256);
    return QString::fromLatin1(digest.toHex());
}

bool HasSqliteHeader(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    return f.read(16) == QByteArray("SQLite format 3\0", 16);
}

// Finalizes its statement when it goes, so that a throw between prepare and
// finalize leaks none.
struct TStmtFinalizer {
    void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using TStmtHolder = std::unique_ptr<sqlite3_stmt, TStmtFinalizer>;

// Prepares sql into stmt (finalizing what it held); SQLite's result code.
int Prepare(sqlite3* db, const QByteArray& sql, TStmtHolder& stmt)
{
    sqlite3_stmt* prepared = nullptr;
    const int rc = sqlite3_prepare_v2(db, sql.constData(), -1, &prepared, nullptr);
    stmt.reset(prepared);
    return rc;
}

// Before SQLite's first use in the process. SQLite counts the memory it
// holds under a process-wide lock taken around every allocation, and the
// system's SQLite, built without its pool of small allocations, allocates
// several times for every row it stores. Nothing reads the count.
void ConfigureSqlite()
{
    static const bool configured = [] { return sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK; }();
    (void)configured;
}

// Whether the CHECK constraints of a table's SQL are exactly the type checks
// of its columns: each column's are there, and the word "check" occurs no
// more often than in them, so the table holds no constraint of another kind.
// Anything unusual (a name holding the word, a comment) counts against it.
bool HasTypeChecksOnly(const QString& sql, const std::vector<TAccessColumnInfo>& columns)
{
    // The engine writes each column's checks after it, in column order: each
    // is looked for after the one before, so a wide table is read once.
    qsizetype words = 0;
    qsizetype from = 0;
    for (const TAccessColumnInfo& c : columns) {
        const QString clauses = c.Type.CheckClauses(c.Name);
        if (clauses.isEmpty())
            continue;
        const qsizetype at = sql.indexOf(clauses, from);
        // The AutoNumber key is SQLite's integer rowid, which holds integers
        // only: the table gives it no checks.
        if (at < 0 && c.Type.Kind == TAccessKind::Counter && c.PrimaryKeyPosition > 0)
            continue;
        if (at < 0)
            return false;
        from = at + clauses.size();
        words += clauses.count(QLatin1String("check"), Qt::CaseInsensitive);
    }
    return sql.count(QLatin1String("check"), Qt::CaseInsensitive) == words;
}

// A one-row text answer of an SQLite statement, or rc on failure.
int QueryText(sqlite3* db, const QString& sql, QString& answer, const QString& arg = QString())
{
    TStmtHolder holder;
    int rc = Prepare(db, sql.toUtf8(), holder);
    if (rc != SQLITE_OK)
        return rc;
    sqlite3_stmt* stmt = holder.get();
    const QByteArray a = arg.toUtf8();
    if (!arg.isNull())
        sqlite3_bind_text(stmt, 1, a.constData(), -1, SQLITE_TRANSIENT);
    rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
        answer = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
        rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
        answer = QString();
        rc = SQLITE_OK;
    }
    return rc;
}

// Compiles an insert without the table's CHECK constraints, for a statement
// whose every value the conversion checks before it is bound: the checks
// would only repeat that work, at half the insert's cost. SQLite takes the
// flag when a statement is compiled, and the pragma sets it while it is
// compiled; running the pragma would expire every statement, this one too,
// so neither pragma runs. Should the flag be left on all the same, it is
// cleared the ordinary way, which expires the statement and so gives it its
// checks back. A statement compiled again (after a schema change) has them too.
int PrepareWithoutChecks(TAccessDatabase& database, const QByteArray& text, sqlite3_stmt*& stmt)
{
    sqlite3* db = database.Handle();
    auto compile = [&] {
        return sqlite3_prepare_v3(db, text.constData(), static_cast<int>(text.size()), SQLITE_PREPARE_PERSISTENT,
                                  &stmt, nullptr);
    };
    TStmtHolder on;
    TStmtHolder off;
    Prepare(db, "PRAGMA ignore_check_constraints=ON", on);
    int rc = compile();
    Prepare(db, "PRAGMA ignore_check_constraints=OFF", off);
    QString flag;
    if (QueryText(db, QStringLiteral("PRAGMA ignore_check_constraints"), flag) != SQLITE_OK || flag != u"0")
        database.ExecNative(QStringLiteral("PRAGMA ignore_check_constraints=OFF"));
    if (rc != SQLITE_OK) {
        // Compiled again the ordinary way, so that the handle holds its error.
        sqlite3_finalize(stmt);
        rc = compile();
    }
    return rc;
}

// Texts of the engine for SQLite's errors; the SQLite text where the engine has none.
QString EngineErrorText(int rc, const QString& message, const QString& path)
{
    const int primary = rc & 0xff;
    static const QString KFailedCheck = QStringLiteral("CHECK constraint failed: ");
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
        return InUseText(path);
    if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT)
        return FormatText(path);
    if (primary == SQLITE_READONLY)
        return QStringLiteral("Cannot update. Database or object is read-only. File: '%1'.").arg(path);
    if (primary == SQLITE_FULL)
        return QStringLiteral("Disk or database full. File: '%1'.").arg(path);
    if (primary == SQLITE_IOERR)
        return QStringLiteral("The database engine could not read or write the file '%1'. %2.").arg(path, message);
    if (primary == SQLITE_CANTOPEN || primary == SQLITE_PERM)
        return QStringLiteral("The database engine cannot open the file '%1'. %2.").arg(path, message);
    if (rc == SQLITE_CONSTRAINT_CHECK && message.startsWith(KFailedCheck)) {
        TAccessCheck check;
        QString column;
        if (ParseAccessCheckName(message.mid(KFailedCheck.size()), check, column)) {
            const QString& text = check == TAccessCheck::Type    ? AccessText::TypeMismatch
                                  : check == TAccessCheck::Range ? AccessText::OutOfRange
                                                                 : AccessText::FieldTooSmall;
            return QStringLiteral("%1 Field \"%2\".").arg(text, column);
        }
        return message;
    }
    if (rc == SQLITE_CONSTRAINT_NOTNULL) {
        const QString field = message.section(QLatin1String(": "), 1);
        return QStringLiteral("The field '%1' cannot contain a Null value because the Required property for this "
                              "field is set to True. Enter a value in this field.").arg(field);
    }
    if (rc == SQLITE_CONSTRAINT_UNIQUE || rc == SQLITE_CONSTRAINT_PRIMARYKEY)
        return QStringLiteral(
                   "The changes you requested to the table were not successful because they would create duplicate "
                   "values in the index, primary key, or relationship. Change the data in the field or fields that "
                   "contain duplicate data, remove the index, or redefine the index to permit duplicate entries and "
                   "try again. (%1)").arg(message);
    if (message.startsWith(QLatin1String("no such table: ")))
        return QStringLiteral("The database engine cannot find the input table or query '%1'. Make sure it exists "
                              "and that its name is spelled correctly.").arg(message.mid(15));
    if (message.startsWith(QLatin1String("table ")) && message.endsWith(QLatin1String(" already exists")))
        return QStringLiteral("Table '%1' already exists.").arg(message.mid(6, message.size() - 6 - 15).remove(QLatin1Char('"')));
    return message;
}

// Errors of the file itself rather than of the statement or its values.
bool IsStorageError(int rc)
{
    switch (rc & 0xff) {
    case SQLITE_FULL:
    case SQLITE_IOERR:
    case SQLITE_READONLY:
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_CANTOPEN:
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_PERM:
        return true;
    default:
        return false;
    }
}

[[noreturn]] void ThrowAccessError(int rc, const QString& text)
{
    if (IsStorageError(rc))
        throw EStorageError(text);
    throw Exception(text);
}

}  // namespace

// ---------------------------------------------------------------- database

TAccessDatabase::TAccessDatabase(const QString& path, const QString& password, const TAccessOpenOptions& options)
    : FPath(path)
{
    if (path.trimmed().isEmpty())
        throw Exception(QStringLiteral("Not a valid file name."));
    const QFileInfo fi(path);
    if (!fi.dir().exists())
        throw Exception(QStringLiteral("'%1' is not a valid path. Make sure that the path name is spelled correctly.").arg(path));
    if (!fi.exists())
        throw Exception(QStringLiteral("Could not find file '%1'.").arg(path));
    if (fi.isDir())
        throw Exception(QStringLiteral("Not a valid file name: '%1' is a folder.").arg(path));
    if (!fi.isReadable())
        throw Exception(QStringLiteral("The database engine cannot open the file '%1'. It is already opened exclusively "
                                       "by another user, or you need permission to view its data.").arg(path));
    // Checked before SQLite sees the file: SQLite would take an empty file
    // for a new database and write to it.
    if (fi.size() == 0 || !HasSqliteHeader(path))
        throw Exception(FormatText(path));

    const bool writable = fi.isWritable() && QFileInfo(fi.absolutePath()).isWritable();
    const int flags = (writable ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY) | SQLITE_OPEN_NOMUTEX;
    ConfigureSqlite();
    int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &FDb, flags, nullptr);
    if (rc != SQLITE_OK) {
        const QString message = FDb ? QString::fromUtf8(sqlite3_errmsg(FDb)) : QString();
        sqlite3_close_v2(FDb);
        FDb = nullptr;
        throw Exception(EngineErrorText(rc, message, path));
    }
    sqlite3_extended_result_codes(FDb, 1);
    sqlite3_busy_timeout(FDb, options.LockTimeoutMs);
    try {
        QString answer;
        rc = QueryText(FDb, QStringLiteral("SELECT count(*) FROM sqlite_master"), answer);
        if (rc != SQLITE_OK)
            Raise(rc);
        CheckPassword(password);
        ExecNative(options.FullSync ? QStringLiteral("PRAGMA synchronous=FULL") : QStringLiteral("PRAGMA synchronous=NORMAL"));
        ExecNative(QStringLiteral("PRAGMA foreign_keys=ON"));
        RegisterAccessFunctions(FDb);
    } catch (...) {
        sqlite3_close_v2(FDb);
        FDb = nullptr;
        throw;
    }
}

TAccessDatabase::~TAccessDatabase()
{
    for (TAccessStatement* s : QSet<TAccessStatement*>(FStatements))
        s->Orphan();
    if (FDb) {
        if (!sqlite3_get_autocommit(FDb))
            sqlite3_exec(FDb, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close_v2(FDb);
    }
}

void TAccessDatabase::CheckPassword(const QString& password)
{
    QString exists;
    int rc = QueryText(FDb, QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name=?1"), exists, KInfoTable);
    if (rc != SQLITE_OK)
        Raise(rc);
    if (exists.isEmpty())
        return;  // a file of another SQLite tool: no password
    QString salt, digest;
    rc = QueryText(FDb, QStringLiteral("SELECT Value FROM %1 WHERE Name=?1").arg(SqliteQuote(KInfoTable)), salt,
                   QStringLiteral("PasswordSalt"));
    if (rc == SQLITE_OK)
        rc = QueryText(FDb, QStringLiteral("SELECT Value FROM %1 WHERE Name=?1").arg(SqliteQuote(KInfoTable)), digest,
                       QStringLiteral("PasswordDigest"));
    if (rc != SQLITE_OK)
        Raise(rc);
    if (digest.isEmpty())
        return;
    if (PasswordDigest(QByteArray::fromHex(salt.toLatin1()), password) != digest)
        throw Exception(QStringLiteral("Not a valid password."));
}

int TAccessDatabase::MaxColumns()
{
    static const int limit = [] {
        sqlite3* db = nullptr;
        int n = 2000;  // SQLite's default, should the in-memory database not open
        ConfigureSqlite();
        if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_MEMORY, nullptr) == SQLITE_OK)
            n = sqlite3_limit(db, SQLITE_LIMIT_COLUMN, -1);
        sqlite3_close_v2(db);
        return n;
    }();
    return limit;
}

void TAccessDatabase::CreateFile(const QString& path, const QString& password)
{
    if (path.trimmed().isEmpty())
        throw Exception(QStringLiteral("Not a valid file name."));
    const QFileInfo fi(path);
    if (fi.exists())
        throw Exception(QStringLiteral("Database already exists. File: '%1'.").arg(path));
    if (!fi.dir().exists())
        throw Exception(QStringLiteral("Could not create file '%1': the folder does not exist.").arg(path));
    if (!QFileInfo(fi.absolutePath()).isWritable())
        throw Exception(QStringLiteral("Could not create file '%1': the folder is read-only.").arg(path));

    sqlite3* db = nullptr;
    ConfigureSqlite();
    int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXCLUSIVE | SQLITE_OPEN_NOMUTEX, nullptr);
    auto fail = [&](int code) {
        const QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(code));
        sqlite3_close_v2(db);
        QFile::remove(path);
        QFile::remove(path + QStringLiteral("-wal"));
        QFile::remove(path + QStringLiteral("-shm"));
        throw Exception(QStringLiteral("Could not create file '%1': %2.").arg(path, message));
    };
    if (rc != SQLITE_OK)
        fail(rc);
    QByteArray salt(16, Qt::Uninitialized);
    for (char& c : salt)
        c = static_cast<char>(QRandomGenerator::system()->bounded(256));
    // Pages of 16 KiB: an import stores the same rows in fewer pages, with
    // less work per row than in SQLite's 4 KiB ones.
    QString script = QStringLiteral(
                         "PRAGMA page_size=16384; PRAGMA application_id=%1; PRAGMA journal_mode=WAL; BEGIN; "
                         "CREATE TABLE %2 (Name VARCHAR(64) PRIMARY KEY, Value LONGCHAR); "
                         "INSERT INTO %2 VALUES ('FormatVersion','1');")
                         .arg(QString::number(KApplicationId), SqliteQuote(KInfoTable));
    if (!password.isEmpty())
        script += QStringLiteral("INSERT INTO %1 VALUES ('PasswordSalt','%2'), ('PasswordDigest','%3');")
                      .arg(SqliteQuote(KInfoTable), QString::fromLatin1(salt.toHex()), PasswordDigest(salt, password));
    script += QStringLiteral("COMMIT;");
    rc = sqlite3_exec(db, script.toUtf8().constData(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        fail(rc);
    sqlite3_close_v2(db);
}

QString TAccessDatabase::ErrorText(int rc) const
{
    return EngineErrorText(rc, QString::fromUtf8(sqlite3_errmsg(FDb)), FPath);
}

void TAccessDatabase::Raise(int rc) const
{
    ThrowAccessError(rc, ErrorText(rc));
}

void TAccessDatabase::ExecNative(const QString& sql)
{
    const int rc = sqlite3_exec(FDb, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        Raise(sqlite3_extended_errcode(FDb));
}

qint64 TAccessDatabase::LastInsertId() const
{
    return sqlite3_last_insert_rowid(FDb);
}

qint64 TAccessDatabase::LargestRowId(const QString& table)
{
    QString answer;
    const int rc = QueryText(FDb, QStringLiteral("SELECT max(rowid) FROM %1").arg(SqliteQuote(table)), answer);
    if (rc != SQLITE_OK)
        Raise(rc);
    return answer.toLongLong();
}

void TAccessDatabase::Begin()
{
    if (InTransaction())
        throw Exception(QStringLiteral("A transaction is already open."));
    // IMMEDIATE takes the write lock now, so that a file in use fails here
    // with the clear text instead of in the middle of the work.
    ExecNative(QStringLiteral("BEGIN IMMEDIATE"));
}

void TAccessDatabase::Commit()
{
    if (InTransaction())
        ExecNative(QStringLiteral("COMMIT"));
}

void TAccessDatabase::Rollback()
{
    if (InTransaction())
        ExecNative(QStringLiteral("ROLLBACK"));
}

bool TAccessDatabase::ReadOnly() const
{
    return FDb && sqlite3_db_readonly(FDb, "main") == 1;
}

bool TAccessDatabase::InTransaction() const
{
    return FDb && !sqlite3_get_autocommit(FDb);
}

const TAccessTableInfo* TAccessDatabase::FindTable(const QString& name)
{
    QString version;
    int rc = QueryText(FDb, QStringLiteral("PRAGMA schema_version"), version);
    if (rc != SQLITE_OK)
        Raise(rc);
    if (version.toInt() != FSchemaVersion) {
        FTables.clear();
        FSchemaVersion = version.toInt();
    }
    const QString key = name.toLower();
    if (auto it = FTables.find(key); it != FTables.end())
        return it.value().get();

    TStmtHolder holder;
    rc = Prepare(FDb, "SELECT type, name, sql FROM sqlite_master WHERE type IN ('table','view') "
                      "AND name=?1 COLLATE NOCASE", holder);
    if (rc != SQLITE_OK)
        Raise(rc);
    sqlite3_stmt* stmt = holder.get();
    const QByteArray n = name.toUtf8();
    sqlite3_bind_text(stmt, 1, n.constData(), -1, SQLITE_TRANSIENT);
    rc = sqlite3_step(stmt);
    if (rc != SQLITE_ROW) {
        holder.reset();
        if (rc != SQLITE_DONE)
            Raise(rc);
        return nullptr;
    }
    auto info = std::make_shared<TAccessTableInfo>();
    info->IsView = QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))) == "view";
    info->Name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)));
    const QString sql = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2)));
    holder.reset();

    // The primary key's constraint name, and whether the rowid key numbers itself.
    const auto tokens = TokenizeAccessSql(sql, true);
    std::vector<const TAccessToken*> sig;
    for (const auto& t : tokens)
        if (t.Kind != TAccessToken::Space && t.Kind != TAccessToken::Comment)
            sig.push_back(&t);
    bool autoIncrement = false;
    info->PrimaryKeyName = QStringLiteral("PrimaryKey");
    for (size_t i = 0; i < sig.size(); ++i) {
        if (sig[i]->Kind == TAccessToken::Word && sig[i]->Text.compare(QLatin1String("autoincrement"), Qt::CaseInsensitive) == 0)
            autoIncrement = true;
        if (i + 2 < sig.size() && sig[i]->Kind == TAccessToken::Word
            && sig[i]->Text.compare(QLatin1String("constraint"), Qt::CaseInsensitive) == 0
            && sig[i + 2]->Text.compare(QLatin1String("primary"), Qt::CaseInsensitive) == 0) {
            // SQLite's own quotes: "name"
            const TAccessToken* t = sig[i + 1];
            info->PrimaryKeyName = t->Kind == TAccessToken::Word ? t->Text : t->Value;
        }
    }

    const QString pragma = QStringLiteral("PRAGMA table_info(%1)").arg(SqliteQuote(info->Name));
    rc = Prepare(FDb, pragma.toUtf8(), holder);
    if (rc != SQLITE_OK)
        Raise(rc);
    stmt = holder.get();
    int pkCount = 0;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        TAccessColumnInfo c;
        c.Position = sqlite3_column_int(stmt, 0) + 1;
        c.Name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)));
        c.Type = TAccessColumnType::FromDeclared(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2))));
        c.NotNull = sqlite3_column_int(stmt, 3) != 0;
        if (sqlite3_column_type(stmt, 4) != SQLITE_NULL)
            c.DefaultValue = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 4)));
        c.PrimaryKeyPosition = sqlite3_column_int(stmt, 5);
        pkCount += c.PrimaryKeyPosition > 0 ? 1 : 0;
        info->Columns.push_back(c);
    }
    holder.reset();
    if (rc != SQLITE_DONE)
        Raise(rc);
    if (autoIncrement && pkCount == 1)
        for (auto& c : info->Columns)
            if (c.PrimaryKeyPosition == 1 && c.Type.Kind == TAccessKind::Long) {
                c.Type.Kind = TAccessKind::Counter;
                c.NotNull = true;
            }
    // A trigger's statements are compiled into the insert's: without the
    // checks, the rows it writes elsewhere would escape theirs.
    info->TypeChecksOnly = !info->IsView && !HasTriggers(info->Name) && HasTypeChecksOnly(sql, info->Columns);
    info->IndexColumns();
    FTables.insert(key, info);
    return info.get();
}

bool TAccessDatabase::HasTriggers(const QString& table)
{
    TStmtHolder holder;
    const int rc = Prepare(FDb, "SELECT 1 FROM sqlite_master WHERE type='trigger' AND tbl_name=?1 COLLATE NOCASE", holder);
    if (rc != SQLITE_OK)
        Raise(rc);
    const QByteArray name = table.toUtf8();
    sqlite3_bind_text(holder.get(), 1, name.constData(), -1, SQLITE_TRANSIENT);
    const int step = sqlite3_step(holder.get());
    if (step != SQLITE_ROW && step != SQLITE_DONE)
        Raise(step);
    return step == SQLITE_ROW;
}

QStringList TAccessDatabase::ObjectNames(bool views)
{
    QStringList names;
    TStmtHolder stmt;
    const char* sql = views ? "SELECT name FROM sqlite_master WHERE type='view' ORDER BY rowid"
                            : "SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
                              "AND name NOT LIKE 'MSys%' ORDER BY rowid";
    int rc = Prepare(FDb, sql, stmt);
    if (rc != SQLITE_OK)
        Raise(rc);
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW)
        names.append(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 0))));
    stmt.reset();
    if (rc != SQLITE_DONE)
        Raise(rc);
    return names;
}

template <typename TRow>
void TAccessDatabase::ReadPragma(const QString& pragma, TRow&& row)
{
    TStmtHolder stmt;
    int rc = Prepare(FDb, pragma.toUtf8(), stmt);
    if (rc != SQLITE_OK)
        Raise(rc);
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW)
        row(stmt.get());
    stmt.reset();
    if (rc != SQLITE_DONE)
        Raise(rc);
}

std::vector<TAccessForeignKeyInfo> TAccessDatabase::ForeignKeys(const QString& table)
{
    std::vector<TAccessForeignKeyInfo> result;
    const TAccessTableInfo* info = FindTable(table);
    if (!info || info->IsView)
        return result;
    const auto text = [](sqlite3_stmt* s, int column) {
        const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
        return value ? QString::fromUtf8(value) : QString();
    };
    // id, seq, table, from, to (NULL for the parent's primary key), ...
    ReadPragma(QStringLiteral("PRAGMA foreign_key_list(%1)").arg(SqliteQuote(info->Name)), [&](sqlite3_stmt* s) {
        const int id = sqlite3_column_int(s, 0);
        if (result.empty() || result.back().Id != id)
            result.push_back({id, text(s, 2), {}, {}});
        result.back().Columns.append(text(s, 3));
        result.back().ReferencedColumns.append(text(s, 4));
    });
    // SQLite lists a table's foreign keys newest first.
    std::reverse(result.begin(), result.end());
    return result;
}

std::vector<TAccessIndexInfo> TAccessDatabase::Indexes(const QString& table)
{
    std::vector<TAccessIndexInfo> result;
    const TAccessTableInfo* info = FindTable(table);
    if (!info || info->IsView)
        return result;
    bool hasPkIndex = false;
    ReadPragma(QStringLiteral("PRAGMA index_list(%1)").arg(SqliteQuote(info->Name)), [&](sqlite3_stmt* s) {
        TAccessIndexInfo index;
        index.Name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 1)));
        index.Unique = sqlite3_column_int(s, 2) != 0;
        index.PrimaryKey = QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(s, 3))) == "pk";
        result.push_back(index);
    });
    for (auto& index : result) {
        ReadPragma(QStringLiteral("PRAGMA index_info(%1)").arg(SqliteQuote(index.Name)), [&](sqlite3_stmt* s) {
            index.Columns.append(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 2))));
        });
        if (index.PrimaryKey) {
            index.Name = info->PrimaryKeyName;
            hasPkIndex = true;
        }
    }
    if (!hasPkIndex) {
        // An integer key is the rowid itself and has no index of its own.
        TAccessIndexInfo pk;
        pk.Name = info->PrimaryKeyName;
        pk.Unique = pk.PrimaryKey = true;
        std::vector<const TAccessColumnInfo*> keys;
        for (const auto& c : info->Columns)
            if (c.PrimaryKeyPosition > 0)
                keys.push_back(&c);
        std::sort(keys.begin(), keys.end(), [](auto* a, auto* b) { return a->PrimaryKeyPosition < b->PrimaryKeyPosition; });
        for (const auto* c : keys)
            pk.Columns.append(c->Name);
        if (!pk.Columns.isEmpty())
            result.insert(result.begin(), pk);
    }
    // The primary key first, the others as SQLite lists them (newest first).
    std::stable_partition(result.begin(), result.end(), [](const TAccessIndexInfo& i) { return i.PrimaryKey; });
    return result;
}

const TAccessColumnInfo* TAccessTableInfo::FindColumn(const QString& name) const
{
    if (FIndexed) {
        const int i = FColumnIndex.Find(name);
        return i < 0 ? nullptr : &Columns[size_t(i)];
    }
    for (const auto& c : Columns)
        if (c.Name.compare(name, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

void TAccessTableInfo::IndexColumns()
{
    FColumnIndex = TFoldedIndex();
    FColumnIndex.Reserve(qsizetype(Columns.size()));
    for (size_t i = 0; i < Columns.size(); ++i)
        FColumnIndex.Add(Columns[i].Name, int(i));
    FIndexed = true;
}

// ---------------------------------------------------------------- statement

TAccessStatement::TAccessStatement(TAccessDatabase& database, const QString& accessSql) : FDb(&database)
{
    TAccessSqlTranslator translator(&database);
    FTranslation = translator.Translate(accessSql);
    const QByteArray text = FTranslation.Statements.first().toUtf8();
    const int rc = FTranslation.ValuesConverted ? PrepareWithoutChecks(database, text, FStmt)
                                                : sqlite3_prepare_v3(database.Handle(), text.constData(),
                                                                     static_cast<int>(text.size()),
                                                                     SQLITE_PREPARE_PERSISTENT, &FStmt, nullptr);
    if (rc != SQLITE_OK) {
        const int code = sqlite3_extended_errcode(database.Handle());
        const QString message = database.ErrorText(code);
        sqlite3_finalize(FStmt);
        FStmt = nullptr;
        ThrowAccessError(code, message);
    }
    if (!FStmt)
        throw Exception(QStringLiteral("Invalid SQL statement: the text holds no statement."));
    FBound.resize(FTranslation.ParamNames.size());
    database.Attach(this);
}

TAccessStatement::~TAccessStatement()
{
    if (FDb)
        FDb->Detach(this);
    sqlite3_finalize(FStmt);
}

void TAccessStatement::Orphan()
{
    sqlite3_finalize(FStmt);
    FStmt = nullptr;
    FDb = nullptr;
}

bool TAccessStatement::ReturnsRows() const
{
    return FStmt && sqlite3_column_count(FStmt) > 0;
}

void TAccessStatement::Bind(const TUniParams& params, const TBoundRow* row)
{
    const int count = static_cast<int>(FTranslation.ParamNames.size());
    // The names are matched once per parameter list, not once per row.
    if (FBoundParams != &params || FBoundCount != params.Count()) {
        FParamIndex.assign(count, -1);
        for (int i = 0; i < count; ++i) {
            FParamIndex[i] = params.IndexOf(FTranslation.ParamNames[i]);
            if (FParamIndex[i] < 0)
                throw Exception(QStringLiteral("Parameter '%1' not found").arg(FTranslation.ParamNames[i]));
        }
        FBoundParams = &params;
        FBoundCount = params.Count();
        FText.resize(count);
    }
    for (int i = 0; i < count; ++i) {
        const TAccessParamTarget& target = FTranslation.Targets[i];
        if (row) {
            const TBoundRow::TValue& value = row->At(FParamIndex[i]);
            if (!BindRowDirect(i, *row, value, target))
                BindConverted(i, row->VariantOf(value), target);
        } else {
            const QVariant& given = params[FParamIndex[i]].Value();
            if (!target.Known || !BindDirect(i, given, target.Type))
                BindConverted(i, given, target);
        }
    }
}

void TAccessStatement::BindConverted(int i, const QVariant& given, const TAccessParamTarget& target)
{
    QVariant& v = FBound[size_t(i)];
    v = target.Known ? ConvertAccessValue(given, target.Type, target.Column) : NormalizeAccessValue(given);
    int rc = SQLITE_OK;
    if (v.isNull()) {
        rc = sqlite3_bind_null(FStmt, i + 1);
    } else {
        switch (v.typeId()) {
        case QMetaType::LongLong:
            rc = sqlite3_bind_int64(FStmt, i + 1, v.toLongLong());
            break;
        case QMetaType::Double:
            rc = sqlite3_bind_double(FStmt, i + 1, v.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray& b = *static_cast<const QByteArray*>(v.constData());
            rc = sqlite3_bind_blob64(FStmt, i + 1, b.constData(), static_cast<sqlite3_uint64>(b.size()), SQLITE_STATIC);
            break;
        }
        default:
            rc = BindText(i, *static_cast<const QString*>(v.constData()));
        }
    }
    if (rc != SQLITE_OK)
        FDb->Raise(rc);
}

bool TAccessStatement::BindRowDirect(int i, const TBoundRow& row, const TBoundRow::TValue& value,
                                     const TAccessParamTarget& target)
{
    if (!target.Known)
        return false;
    int rc = SQLITE_OK;
    // The integers of keys and positions, the most common numbers, without a QVariant.
    if ((value.Kind == TBoundRow::TValue::Int || value.Kind == TBoundRow::TValue::LongLong) && target.Type.IsInteger()) {
        if (value.Integer < target.Type.MinInteger() || value.Integer > target.Type.MaxInteger())
            return false;
        rc = sqlite3_bind_int64(FStmt, i + 1, value.Integer);
        if (rc != SQLITE_OK)
            FDb->Raise(rc);
        return true;
    }
    if (value.Kind != TBoundRow::TValue::Null && value.Kind != TBoundRow::TValue::Text)
        return BindDirect(i, row.VariantOf(value), target.Type);
    if (value.Kind == TBoundRow::TValue::Null) {
        rc = sqlite3_bind_null(FStmt, i + 1);
    } else {
        // The checks of BindDirect on the bytes; a text too long by its
        // UTF-16 length may still fit by characters, which the general path counts.
        const TAccessColumnType& type = target.Type;
        const char* text = row.TextOf(value);
        if (type.Kind == TAccessKind::Text ? value.Utf16Size > type.Length
                                           : type.Kind == TAccessKind::DateTime
                                                 ? !IsStoredAccessDate(QLatin1StringView(text, qsizetype(value.Size)))
                                                 : type.Kind != TAccessKind::Memo)
            return false;
        // Bytes with no NUL after them are bound by their length.
        rc = TBoundRow::Terminated(value) ? BindUtf8(i, text, qsizetype(value.Size), value.NoNul)
                                          : sqlite3_bind_text(FStmt, i + 1, text, int(value.Size), SQLITE_STATIC);
    }
    if (rc != SQLITE_OK)
        FDb->Raise(rc);
    return true;
}

int TAccessStatement::BindText(int i, const QString& s)
{
    // Encoded here into a buffer kept per parameter: cheaper than SQLite's
    // own conversion from UTF-16, which allocates for every value.
    std::string& buffer = FText[i];
    const auto space = static_cast<size_t>(FEncoder.requiredSpace(s.size())) + 1;
    if (buffer.size() < space)
        buffer.resize(space);
    char* end = FEncoder.appendToBuffer(buffer.data(), s);
    *end = '\0';
    return BindUtf8(i, buffer.data(), end - buffer.data());
}

int TAccessStatement::BindUtf8(int i, const char* text, qsizetype size, bool noNul)
{
    // Only a text bound with length -1 is known to SQLite as terminated; any
    // other is copied again the first time length() or datetime() reads it.
    // A text with a NUL of its own keeps its length so that nothing is cut off.
    const bool plain = noNul || !std::memchr(text, 0, static_cast<size_t>(size));
    return sqlite3_bind_text(FStmt, i + 1, text, plain ? -1 : static_cast<int>(size), SQLITE_STATIC);
}

// The common cases that need no conversion, bound without building a
// converted value: a text that fits, an integer in range, a finite double,
// a boolean, a date text in the stored form. Anything else (and every
// refusal with its message) takes the general conversion.
bool TAccessStatement::BindDirect(int i, const QVariant& value, const TAccessColumnType& type)
{
    const int typeId = value.typeId();
    int rc = SQLITE_OK;
    if (value.isNull()) {
        rc = sqlite3_bind_null(FStmt, i + 1);
    } else if (typeId == QMetaType::QString
               && (type.Kind == TAccessKind::Memo || type.Kind == TAccessKind::Text || type.Kind == TAccessKind::DateTime)) {
        const QString& s = *static_cast<const QString*>(value.constData());
        if (type.Kind == TAccessKind::Text ? !FitsAccessText(s, type)
                                           : type.Kind == TAccessKind::DateTime && !IsStoredAccessDate(s))
            return false;
        rc = BindText(i, s);
    } else if ((typeId == QMetaType::Int || typeId == QMetaType::LongLong) && type.IsInteger()) {
        const qint64 n = typeId == QMetaType::Int ? *static_cast<const int*>(value.constData())
                                                  : *static_cast<const qint64*>(value.constData());
        if (n < type.MinInteger() || n > type.MaxInteger())
            return false;
        rc = sqlite3_bind_int64(FStmt, i + 1, n);
    } else if (typeId == QMetaType::Double && (type.Kind == TAccessKind::Double || type.Kind == TAccessKind::Single)) {
        const double d = *static_cast<const double*>(value.constData());
        if (!(std::fabs(d) <= type.MaxMagnitude()))
            return false;
        rc = sqlite3_bind_double(FStmt, i + 1, d);
    } else if (typeId == QMetaType::Bool && type.Kind == TAccessKind::Bit) {
        rc = sqlite3_bind_int64(FStmt, i + 1, *static_cast<const bool*>(value.constData()) ? -1 : 0);
    } else {
        return false;
    }
    if (rc != SQLITE_OK)
        FDb->Raise(rc);
    return true;
}

void TAccessDatabase::ChangeColumnType(const QString& table, const QString& column, const TAccessColumnType& type)
{
    const TAccessTableInfo* info = FindTable(table);
    if (!info || info->IsView)
        throw Exception(QStringLiteral("Table %1 does not exist.").arg(table));
    const auto col = std::find_if(info->Columns.begin(), info->Columns.end(), [&](const TAccessColumnInfo& c) {
        return c.Name.compare(column, Qt::CaseInsensitive) == 0;
    });
    if (col == info->Columns.end())
        throw Exception(QStringLiteral("Table %1 has no field %2.").arg(table, column));
    const QString name = info->Name;
    const QString field = col->Name;
    const QString before = col->Type.DeclaredType() + col->Type.CheckClauses(field);
    const QString after = type.DeclaredType() + type.CheckClauses(field);
    if (before == after)
        return;
    QString sql;
    int rc = QueryText(FDb, QStringLiteral("SELECT sql FROM sqlite_master WHERE type='table' AND name=?1"), sql, name);
    if (rc != SQLITE_OK)
        Raise(rc);
    // The definition as the engine wrote it is changed, nothing else: a
    // table written by other hands is not guessed at.
    if (sql.count(before) != 1)
        throw Exception(QStringLiteral("The type of field %1 of table %2 cannot be changed: its definition is not the "
                                       "engine's own.")
                            .arg(field, name));
    sql.replace(before, after);
    QString version;
    rc = QueryText(FDb, QStringLiteral("PRAGMA schema_version"), version);
    if (rc != SQLITE_OK)
        Raise(rc);
    // The declaration is rewritten where SQLite keeps it; the new schema
    // version makes every connection read it again.
    const auto literal = [](QString text) {
        return QLatin1Char('\'') + text.replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
    };
    ExecNative(QStringLiteral("PRAGMA writable_schema=ON"));
    try {
        ExecNative(QStringLiteral("UPDATE sqlite_master SET sql=%1 WHERE type='table' AND name=%2")
                       .arg(literal(sql), literal(name)));
    } catch (...) {
        ExecNative(QStringLiteral("PRAGMA writable_schema=OFF"));
        throw;
    }
    ExecNative(QStringLiteral("PRAGMA writable_schema=OFF"));
    ExecNative(QStringLiteral("PRAGMA schema_version=%1").arg(version.toLongLong() + 1));
    SchemaChanged();
    // Stored again, each value takes the column's new affinity (an integer
    // becomes its text in a text column) and meets the new checks.
    ExecNative(QStringLiteral("UPDATE %1 SET %2=%2").arg(SqliteQuote(name), SqliteQuote(field)));
}

bool TAccessStatement::Execute(const TUniParams& params, const TBoundRow* row)
{
    if (!FDb)
        throw Exception(QStringLiteral("The connection is closed."));
    sqlite3_reset(FStmt);
    FChanges = 0;
    Bind(params, row);
    if (Step())
        return true;
    if (FTranslation.Kind == TAccessStatementKind::AlterColumn) {
        // The first statement opened the savepoint: all of the change or nothing.
        try {
            FDb->ChangeColumnType(FTranslation.AlterTable, FTranslation.AlterColumn, FTranslation.AlterType);
        } catch (...) {
            FDb->ExecNative(QStringLiteral("ROLLBACK TO alter_column"));
            FDb->ExecNative(QStringLiteral("RELEASE alter_column"));
            FDb->SchemaChanged();
            sqlite3_reset(FStmt);
            throw;
        }
        FDb->ExecNative(QStringLiteral("RELEASE alter_column"));
        sqlite3_reset(FStmt);
        return false;
    }
    // sqlite3_changes keeps the count of the last data change, so only data changes read it.
    const TAccessStatementKind kind = FTranslation.Kind;
    if (!sqlite3_stmt_readonly(FStmt) && sqlite3_column_count(FStmt) == 0
        && (kind == TAccessStatementKind::Insert || kind == TAccessStatementKind::Update
            || kind == TAccessStatementKind::Delete || kind == TAccessStatementKind::Other))
        FChanges = sqlite3_changes(FDb->Handle());
    for (int i = 1; i < FTranslation.Statements.size(); ++i)
        FDb->ExecNative(FTranslation.Statements[i]);
    if (FTranslation.ChangesSchema)
        FDb->SchemaChanged();
    sqlite3_reset(FStmt);
    return false;
}

bool TAccessStatement::Next()
{
    if (!FDb)
        throw Exception(QStringLiteral("The connection is closed."));
    if (Step())
        return true;
    sqlite3_reset(FStmt);
    return false;
}

bool TAccessStatement::Step()
{
    const int rc = sqlite3_step(FStmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc != SQLITE_DONE) {
        const int code = sqlite3_extended_errcode(FDb->Handle());
        const QString message = FDb->ErrorText(code);
        sqlite3_reset(FStmt);
        ThrowAccessError(code, message);
    }
    return false;
}

void TAccessStatement::Reset()
{
    if (FStmt)
        sqlite3_reset(FStmt);
}

int TAccessStatement::ColumnCount() const
{
    return FStmt ? sqlite3_column_count(FStmt) : 0;
}

QString TAccessStatement::ColumnName(int index) const
{
    return QString::fromUtf8(sqlite3_column_name(FStmt, index));
}

bool TAccessStatement::ColumnType(int index, TAccessColumnType& type) const
{
    const char* table = sqlite3_column_table_name(FStmt, index);
    const char* origin = sqlite3_column_origin_name(FStmt, index);
    if (table && origin && FDb) {
        if (const TAccessTableInfo* info = FDb->FindTable(QString::fromUtf8(table)))
            if (const TAccessColumnInfo* c = info->FindColumn(QString::fromUtf8(origin))) {
                type = c->Type;
                return true;
            }
    }
    const char* declared = sqlite3_column_decltype(FStmt, index);
    if (declared && *declared) {
        type = TAccessColumnType::FromDeclared(QString::fromUtf8(declared));
        return type.Kind != TAccessKind::Unknown;
    }
    return false;
}

bool TAccessStatement::ColumnOrigin(int index, QString& table, QString& column) const
{
    const char* t = sqlite3_column_table_name(FStmt, index);
    const char* c = sqlite3_column_origin_name(FStmt, index);
    if (!t || !c)
        return false;
    table = QString::fromUtf8(t);
    column = QString::fromUtf8(c);
    return true;
}

int TAccessStatement::ColumnStorage(int index) const
{
    return sqlite3_column_type(FStmt, index);
}

QVariant TAccessStatement::ColumnValue(int index) const
{
    switch (sqlite3_column_type(FStmt, index)) {
    case SQLITE_INTEGER:
        return QVariant(static_cast<qint64>(sqlite3_column_int64(FStmt, index)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(FStmt, index));
    case SQLITE_TEXT: {
        const void* p = sqlite3_column_text16(FStmt, index);
        const int bytes = sqlite3_column_bytes16(FStmt, index);
        return QVariant(QString(reinterpret_cast<const QChar*>(p), bytes / 2));
    }
    case SQLITE_BLOB: {
        const void* p = sqlite3_column_blob(FStmt, index);
        const int bytes = sqlite3_column_bytes(FStmt, index);
        return QVariant(QByteArray(static_cast<const char*>(p), bytes));
    }
    default:
        return QVariant();
    }
}
