// SPDX-License-Identifier: MIT
#include "UScreenshots.h"

#include "UAccessEngine.h"
#include "UDBLogon.h"
#include "UDBObjectFactory.h"
#include "USqlForm.h"
#include "UStringList.h"
#include "UUniConnection.h"

#include <QPlainTextEdit>

namespace {

// The demo database with the demo import's orders, once per run; it outlives every window.
TDBObjectFactory& DemoDatabase(const QString& workFolder)
{
    // The factory is static: the first call creates and fills the database in that call's work
    // folder, and every later call returns the same one whatever folder it is given.
    static std::unique_ptr<TDBObjectFactory> factory;
    if (factory)
        return *factory;
    const QString file = workFolder + QStringLiteral("/sqlform-demo.accdb");
    AccessEngine::CreateDatabaseFile(file);
    factory = std::make_unique<TDBObjectFactory>(QStringLiteral("Access"));
    factory->GetLogon().LogonFromParams(TStringList({QStringLiteral("database=") + file}));
    TUniConnection& connection = factory->Connection();
    // The column names holding a dot are bracketed, as Access SQL requires for such names.
    connection.ExecSQL(QStringLiteral("create table Orders (id Long, ordered DateTime, [customer.name] Text(50), "
                                      "[customer.city] Text(50), amount Double, paid YesNo, CONSTRAINT pk_orders PRIMARY KEY (id))"));
    // Ids run 1, 2, 4, 5 and 6; the error shot inserts 7 and 8, and its second statement puts text
    // into the Double column amount.
    const char* const rows[] = {
        "1, '2024-01-15 09:30:00', 'Ada Byrne', 'Cork', 120.5, True",
        "2, '2024-02-15 00:00:00', 'Ben Okafor', 'Lagos', 75, False",
        "4, '2024-04-01 14:05:00', 'Dara Singh', 'Pune', 19.99, True",
        "5, '2024-05-02 00:00:00', 'Eve Novak', 'Brno', 300, True",
        "6, '2024-06-11 08:00:00', 'Finn Larsen', 'Aarhus', 42.75, False",
    };
    for (const char* row : rows)
        connection.ExecSQL(QStringLiteral("insert into Orders values (%1)").arg(QLatin1String(row)));
    return *factory;
}

// The factory is set before the form is shown and the SQL run; the form itself is returned, not a
// picture, so main grabs and audits it and then destroys it.
std::unique_ptr<QWidget> RunForm(const QString& workFolder, const QString& sql)
{
    auto form = std::make_unique<TSqlForm>();
    form->SetFactory(&DemoDatabase(workFolder));
    form->resize(900, 560);
    form->show();
    form->SetSqlText(sql);
    form->RunSql();
    return form;
}

// Shots run in name order from a std::map in main, so SqlForm sees only the five demo rows before
// SqlFormError adds its own.
const TShotRegistrar grid(QStringLiteral("SqlForm"), [](const QString& workFolder) {
    return RunForm(workFolder, QStringLiteral("select * from [Orders]"));
});

const TShotRegistrar error(QStringLiteral("SqlFormError"), [](const QString& workFolder) {
    return RunForm(workFolder, QStringLiteral("insert into Orders (id, amount) values (7, 12.5);\n"
                                              "insert into Orders (id, amount) values (8, 'n/a');\n"
                                              "select * from Orders"));
});

}  // namespace
