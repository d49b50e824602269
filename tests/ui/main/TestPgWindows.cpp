// SPDX-License-Identifier: MIT
#include "PgWindowsFixture.h"
#include "UserWalk.h"

#include "UAmbertide.h"
#include "UConvertWizard.h"
#include "UDBDictionary.h"
#include "UDBLogon.h"
#include "UDBObjectFactory.h"
#include "UDBObjectView.h"
#include "UMainForm.h"
#include "UMyIniFile.h"
#include "UPostgresDBLogonOption.h"
#include "UQueryTableModel.h"
#include "USqlForm.h"
#include "UStringList.h"
#include "UUniQuery.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTreeWidget>

namespace {

class PgWindows : public TPgWindowsFixture {};

// A null node gives an empty list, so calls can be chained on lookups that may fail.
QStringList ChildTexts(const QTreeWidgetItem* node)
{
    QStringList texts;
    for (int i = 0; node && i < node->childCount(); ++i)
        texts.append(node->child(i)->text(0));
    return texts;
}

// Returns the first child whose column-0 text matches exactly, or nullptr when there is none or
// node is null, so nested Child calls give nullptr instead of crashing.
QTreeWidgetItem* Child(QTreeWidgetItem* node, const QString& text)
{
    for (int i = 0; node && i < node->childCount(); ++i)
        if (node->child(i)->text(0) == text)
            return node->child(i);
    return nullptr;
}

TEST_F(PgWindows, ObjectTreeHasANodePerSchemaWithItsTablesAndViews)
{
    // sales holds a table and a view; public holds orders and a table whose name needs quoting.
    Exec(QStringLiteral("create schema sales"));
    Exec(QStringLiteral("create table orders (id integer primary key, item text)"));
    Exec(QStringLiteral("create table \"Mixed Case\" (x integer)"));
    Exec(QStringLiteral("create table sales.invoices (id integer, total numeric(10,2))"));
    // Only the 12.00 invoice passes the view's total > 10, so the view shows 1 row against the
    // table's 2.
    Exec(QStringLiteral("insert into sales.invoices values (1, 9.50), (2, 12.00)"));
    Exec(QStringLiteral("create view sales.open_invoices as select * from sales.invoices where total > 10"));

    TDBObjectView view;
    QString opened;
    view.SetOpenSqlHandler([&](const QString& sql) { opened = sql; });
    view.Bind(Target->GetLogon());
    QTreeWidget* tree = view.Tree();
    QTreeWidgetItem* root = tree->topLevelItem(0);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->text(0), Database);
    // There is one node per schema under the root, and the root is captioned with the database
    // name.
    EXPECT_EQ(ChildTexts(root), (QStringList{QStringLiteral("public"), QStringLiteral("sales")}));
    auto* box = view.findChild<QComboBox*>(QStringLiteral("cbbSchema"));
    EXPECT_TRUE(box->isVisibleTo(&view));
    EXPECT_TRUE(view.findChild<QLabel*>(QStringLiteral("lblSchema"))->isVisibleTo(&view));
    EXPECT_EQ(box->currentText(), QStringLiteral("public"));

    struct TRow {
        const char* schema;
        QStringList tables;
        QStringList views;
    };
    // public's tables are sorted before the comparison; QStringList::sort is case-sensitive, so
    // "Mixed Case" comes before "orders".
    const TRow rows[] = {
        {"public", {QStringLiteral("Mixed Case"), QStringLiteral("orders")}, {}},
        {"sales", {QStringLiteral("invoices")}, {QStringLiteral("open_invoices")}},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.schema);
        QTreeWidgetItem* schema = Child(root, QLatin1String(row.schema));
        ASSERT_NE(schema, nullptr);
        EXPECT_EQ(ChildTexts(schema), (QStringList{QStringLiteral("Tables"), QStringLiteral("Views")}));
        QStringList tables = ChildTexts(Child(schema, QStringLiteral("Tables")));
        tables.sort();
        EXPECT_EQ(tables, row.tables);
        EXPECT_EQ(ChildTexts(Child(schema, QStringLiteral("Views"))), row.views);
    }

    // A node chooses its schema; its data opens with the schema's name.
    struct TOpen {
        const char* schema;
        const char* folder;
        const char* name;
        const char* table;  // what CurrentTable says
        int rows;
    };
    // Each row selects a node. CurrentTable is empty for a view, and rows is what its select-all
    // returns: 2 invoices, 1 open invoice, 0 rows in Mixed Case.
    const TOpen opens[] = {
        {"sales", "Tables", "invoices", "invoices", 2},
        {"sales", "Views", "open_invoices", "", 1},
        {"public", "Tables", "Mixed Case", "Mixed Case", 0},
    };
    for (const TOpen& open : opens) {
        SCOPED_TRACE(open.name);
        tree->setCurrentItem(Child(Child(Child(root, QLatin1String(open.schema)), QLatin1String(open.folder)),
                                   QLatin1String(open.name)));
        EXPECT_EQ(view.CurrentSchema(), QLatin1String(open.schema));
        EXPECT_EQ(view.CurrentTable(), QLatin1String(open.table));
        EXPECT_EQ(box->currentText(), QLatin1String(open.schema));
        opened.clear();
        view.ViewTableData();
        // The view hands its handler the dictionary's select-all SQL for the node's schema and
        // name, and running that SQL counts the rows.
        EXPECT_EQ(opened, Target->GetDictionary().SelectAllSQL(QLatin1String(open.schema), QLatin1String(open.name)));
        TUniQuery query(&Target->Connection());
        query.SetSQL(opened);
        query.Open();
        int count = 0;
        for (; !query.Eof(); query.Next())
            ++count;
        EXPECT_EQ(count, open.rows);
    }

    // The box chooses the schema's node.
    box->setCurrentIndex(box->findText(QStringLiteral("sales")));
    // activated is emitted by hand, as setCurrentIndex does not emit it; the tree then moves to
    // the sales node.
    emit box->activated(box->currentIndex());
    EXPECT_EQ(tree->currentItem(), Child(root, QStringLiteral("sales")));
    EXPECT_EQ(view.CurrentSchema(), QStringLiteral("sales"));

    // Dropping a table of a schema that needs quoting; the open schema stays open.
    tree->setCurrentItem(Child(Child(Child(root, QStringLiteral("public")), QStringLiteral("Tables")), QStringLiteral("Mixed Case")));
    // DropTable asks through a message box. Ok confirms, and the box text is returned for the
    // check below.
    const QStringList boxes = WithModals([&] { view.DropTable(); },
                                         [](QWidget* modal) { static_cast<QMessageBox*>(modal)->button(QMessageBox::Ok)->click(); });
    EXPECT_EQ(boxes, QStringList{QStringLiteral("Drop table Mixed Case?")});
    // The root is read again after the drop instead of reusing the earlier pointer.
    root = tree->topLevelItem(0);
    EXPECT_EQ(ChildTexts(Child(Child(root, QStringLiteral("public")), QStringLiteral("Tables"))), QStringList{QStringLiteral("orders")});
    // sales, chosen through the box above, is still expanded after the drop.
    EXPECT_TRUE(Child(root, QStringLiteral("sales"))->isExpanded());
}

// A logon given by a URI alone leaves the Database field empty: the tree's
// root names the database the server connected to.
TEST_F(PgWindows, ObjectTreeRootNamesTheDatabaseOfALogonByURI)
{
    // Both logons put host, database, user and password into one string, passed as "postgres="
    // followed by it, so the connection's Database field stays empty.
    const struct {
        const char* label;
        QString uri;
    } logons[] = {
        {"a URI", QStringLiteral("postgresql://ambertide:ambertide@/%1?host=" AMBERTIDE_PG_DIR).arg(Database)},
        {"key=value words", QStringLiteral("host=" AMBERTIDE_PG_DIR " dbname=%1 user=ambertide password=ambertide").arg(Database)},
    };
    for (const auto& logon : logons) {
        SCOPED_TRACE(logon.label);
        Target->GetLogon().Disconnect();
        ASSERT_TRUE(Target->GetLogon().LogonFromParams(TStringList({QStringLiteral("postgres=") + logon.uri})));
        EXPECT_EQ(Target->Connection().Database(), QString());
        TDBObjectView view;
        view.Bind(Target->GetLogon());
        QTreeWidgetItem* root = view.Tree()->topLevelItem(0);
        ASSERT_NE(root, nullptr);
        // The root still names the database, which is taken from the server.
        EXPECT_EQ(root->text(0), Database);
    }
}

TEST_F(PgWindows, SqlWindowRunsStatementsAndPagesTheRows)
{
    TSqlForm form;
    form.SetFactory(Target);
    form.resize(900, 600);
    form.show();
    auto* editor = form.findChild<QPlainTextEdit*>(QStringLiteral("edtSql"));
    auto* memo = form.findChild<QPlainTextEdit*>(QStringLiteral("memInfo"));
    // The status text is read from the first QLabel inside the status bar named SqlStatusBar.
    const auto status = [&] { return form.findChild<QStatusBar*>(QStringLiteral("SqlStatusBar"))->findChild<QLabel*>()->text(); };

    struct TRow {
        const char* name;
        QString sql;
        int rows;            // -1: no grid
        QString lastValue;   // the label of the last row
        QString memo;        // what the memo starts with, when no grid
        bool red;
    };
    // The script fills t with 2500 rows, n from 1 to 2500 with label 'row n', and the memo reports
    // "2500 Affected". The select of those rows shows a grid, and the missing table shows the
    // server's message in red.
    const TRow rows[] = {
        {"script", QStringLiteral("create table t (n integer primary key, label text);\n"
                                  "insert into t select n, 'row ' || n from generate_series(1, 2500) as n;"),
         -1, QString(), QStringLiteral("2500 Affected"), false},
        {"select of more rows than a page", QStringLiteral("select n, label from t order by n"), 2500,
         QStringLiteral("row 2500"), QString(), false},
        {"server error", QStringLiteral("select * from no_such_table"), -1, QString(),
         QStringLiteral("relation \"no_such_table\" does not exist"), true},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.name);
        editor->setPlainText(row.sql);
        form.RunSql();
        TQueryTableModel& model = form.Model();
        if (row.rows < 0) {
            EXPECT_TRUE(memo->toPlainText().contains(row.memo)) << memo->toPlainText().toStdString();
            // Comparing with row.red also checks that the memo is not red for the script.
            EXPECT_EQ(memo->palette().color(QPalette::Text) == QColor(Qt::red), row.red);
            continue;
        }
        EXPECT_TRUE(status().endsWith(QStringLiteral(" second(s)"))) << status().toStdString();
        EXPECT_EQ(model.columnCount(), 2);
        // The rows come a page at a time, not all at once.
        EXPECT_LT(model.CachedRows(), row.rows);
        // Row indexes start at 0, so with order by n, index 2499 holds n = 2500 ("row 2500") and
        // index 2500 is past the end.
        EXPECT_TRUE(model.HasRow(row.rows - 1));
        EXPECT_FALSE(model.HasRow(row.rows));
        EXPECT_EQ(model.Text(row.rows - 1, 1), row.lastValue);
        EXPECT_EQ(model.Text(0, 1), QStringLiteral("row 1"));
    }
}

TEST_F(PgWindows, ASessionFileFromTheDesktopLogsOnToItsServerAndOpensItsWizard)
{
    const QString json = Dir.File(QStringLiteral("orders.json"));
    WriteFileText(json, QStringLiteral("{\"id\":1}\n"));
    const QString jif = Dir.File(QStringLiteral("server.jif"));
    WriteFileText(jif, QStringLiteral("[Load]\r\nConvertType=JsonToTable\r\nSourceType=Json\r\nDestType=Table\r\n"
                                      "SourceStoreType=File\r\nSourceFile=") + json + QStringLiteral("\r\n"));
    {
        // The option writes the PostgreSQL logon to the session's TargetDB section; the braces end
        // both objects before the form reads the file.
        TPostgresDBLogonOption target;
        target.LoadFromParams(LogonParams(Database));
        TMyIniFile ini(jif);
        target.SaveToIni(ini, QStringLiteral("TargetDB"));
    }
    // The window starts on the other kind, not logged on.
    Target->GetLogon().Disconnect();
    // The form starts on Access and logged off, so the switch to PostgreSQL comes from the session
    // file alone.
    Target->SetDBType(QStringLiteral("Access"));
    TMainForm form;
    EXPECT_EQ(StartWithSession(form, jif), QStringList({"summary"}));
    EXPECT_TRUE(form.LoggedOn());
    EXPECT_EQ(Target->GetDBType(), QStringLiteral("Postgres"));
    EXPECT_EQ(Target->Connection().Database(), Database);
    EXPECT_TRUE(Reports.isEmpty()) << Reports.join(QLatin1Char('|')).toStdString();
}

TEST_F(PgWindows, TargetPageOffersTheSchemasPublicFirstAndTheirTables)
{
    Exec(QStringLiteral("create schema aaa"));
    Exec(QStringLiteral("create schema sales"));
    Exec(QStringLiteral("create table orders (id integer)"));
    Exec(QStringLiteral("create table aaa.early (id integer)"));
    Exec(QStringLiteral("create table sales.invoices (id integer, total numeric(10,2))"));
    const QString json = Dir.File(QStringLiteral("invoices.json"));
    WriteFileText(json, QStringLiteral("[{\"id\": 1, \"total\": 9.5}]"));
    const QString session = Dir.File(QStringLiteral("invoices.jif"));
    // The lines are joined with CRLF; DataItem [] and Sublevel 1 are given along with the source.
    WriteFileText(session, QStringList{"[Load]", "ConvertType=JsonToTable", "SourceType=Json", "DestType=Table",
                                       "SourceStoreType=File", "SourceFile=" + json, "DataItem=[]", "Sublevel=1"}
                               .join(QStringLiteral("\r\n")));
    // The wizard is built straight from the session file with the application's session factory
    // and manager, without a main form.
    auto wizard = TConvertWizard::OpenSessionFile(session, *App->SessionObjectFactory(), *App->SessionManager());
    QWidget* page = wizard->TargetPage();
    auto* schemas = page->findChild<QComboBox*>(QStringLiteral("cbbDestSchema"));
    auto* tables = page->findChild<QComboBox*>(QStringLiteral("cbbDestTable"));
    ASSERT_NE(schemas, nullptr);
    EXPECT_TRUE(schemas->isVisibleTo(page));
    EXPECT_TRUE(page->findChild<QLabel*>(QStringLiteral("lblDestSchema"))->isVisibleTo(page));
    QStringList offered;
    for (int i = 0; i < schemas->count(); ++i)
        offered.append(schemas->itemText(i));
    // public comes first, then the other schemas: aaa before sales.
    EXPECT_EQ(offered, (QStringList{QStringLiteral("public"), QStringLiteral("aaa"), QStringLiteral("sales")}));
    EXPECT_EQ(schemas->currentText(), QStringLiteral("public"));

    struct TRow {
        const char* schema;
        QStringList tables;
    };
    const TRow rows[] = {
        {"sales", {QStringLiteral("invoices")}},
        {"aaa", {QStringLiteral("early")}},
        {"public", {QStringLiteral("orders")}},
    };
    // Changing the schema alone refills the tables box; empty entries in it are skipped when
    // listing.
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.schema);
        schemas->setCurrentIndex(schemas->findText(QLatin1String(row.schema)));
        QStringList listed;
        for (int i = 0; i < tables->count(); ++i)
            if (!tables->itemText(i).isEmpty())
                listed.append(tables->itemText(i));
        EXPECT_EQ(listed, row.tables);
    }
}

// From the start of the program logged on to the server: the wizard imports
// the demo movies with their arrays as child tables, the object tree shows
// the tables, and the SQL window joins them.
TEST_F(PgWindows, ImportWithChildTablesThenQueryTheJoin)
{
    const QString json = Dir.File(QStringLiteral("movies.json"));
    QFile::copy(QStringLiteral(AMBERTIDE_EXAMPLES "/movies.json"), json);
    // Kept so that a failing join check can print what the run reported.
    QString output;  // the run's output page, told when the rows are not there
    TMainForm form;
    // The steps are in order of appearance, and each names a window and what to do in it. The flag
    // is true for windows met as modal dialogs elsewhere here and false for wizard pages.
    // SetTableDlg comes twice: first to make a new table, then to go on.
    std::deque<TStep> steps = {
        {"StartTaskDlg", true, [](QWidget* w) { Click(w, "lnkWizard1To1"); }},
        {"SelectSourceFileTypeDlg", true, [](QWidget* w) { Click(w, "btnOK"); }},
        {"OpenJsonDlg", false,
         [&](QWidget* page) {
             Find<QLineEdit>(page, "edtDataFile")->setText(json);
             // chkArrayTables asks for arrays as child tables, which gives movies_cast,
             // movies_crew, movies_crew_jobs and movies_genres beside movies.
             Find<QCheckBox>(page, "chkArrayTables")->setChecked(true);
             Click(page, "btnNext");
         }},
        {"SetTableDlg", false, [](QWidget* page) { Click(page, "btnNewTable"); }},
        {"CreateTableDlg", true, [](QWidget* w) { Click(w, "btnOK"); }},
        {"SqlMessageForm", true, Accept},
        {"SetTableDlg", false, [](QWidget* page) { Click(page, "btnNext"); }},
        {"PreviewSummaryDlg", false, [](QWidget* page) { Click(page, "btnNext"); }},
        {"OutputDlg", false,
         [&](QWidget* page) {
             output = Find<QPlainTextEdit>(page, "memOutput")->toPlainText();
             Click(page, "btnClose");
         },
         RunDone},
    };
    // Start gets an empty handler because the walk answers each window; Walk is expected to return
    // an empty list.
    EXPECT_EQ(Walk([&] { Start(form, [](QWidget*) {}); }, steps), QStringList());
    EXPECT_TRUE(Reports.isEmpty()) << Reports.join(QLatin1Char('|')).toStdString();

    auto* view = form.findChild<TDBObjectView*>();
    ASSERT_NE(view, nullptr);
    // Refresh rebuilds the tree, which was filled before the import made the tables.
    view->Refresh();
    QStringList tables = ChildTexts(Child(Child(view->Tree()->topLevelItem(0), QStringLiteral("public")), QStringLiteral("Tables")));
    tables.sort();
    EXPECT_EQ(tables, (QStringList{QStringLiteral("movies"), QStringLiteral("movies_cast"), QStringLiteral("movies_crew"),
                                   QStringLiteral("movies_crew_jobs"), QStringLiteral("movies_genres")}));

    TSqlForm sql;
    sql.SetFactory(Target);
    sql.resize(900, 600);
    sql.show();
    // Child rows join their parent through a column named after it, movies_id or movies_crew_id,
    // matched against the parent's _row; _pos orders crew members and each one's jobs.
    sql.findChild<QPlainTextEdit*>(QStringLiteral("edtSql"))
        ->setPlainText(QStringLiteral("select m.title, w.name, j.value from movies m join movies_crew w on w.movies_id = m._row "
                                      "join movies_crew_jobs j on j.movies_crew_id = w._row order by m._row, w._pos, j._pos"));
    sql.RunSql();
    TQueryTableModel& model = sql.Model();
    QStringList joined;
    // HasRow is the loop's end test, so every row the query returns is read.
    for (int r = 0; model.HasRow(r); ++r)
        joined << model.Text(r, 0) + QLatin1Char('|') + model.Text(r, 1) + QLatin1Char('|') + model.Text(r, 2);
    // On failure, the run's output page and the SQL window's memInfo are printed.
    EXPECT_EQ(joined, (QStringList{QStringLiteral("The Quiet Harbour|Dara Singh|Director"),
                                   QStringLiteral("The Quiet Harbour|Dara Singh|Writer"),
                                   QStringLiteral("The Quiet Harbour|Eve Novak|Editor"),
                                   QStringLiteral("Salt and Iron|Gia Russo|Director")}))
        << output.toStdString()
        << sql.findChild<QPlainTextEdit*>(QStringLiteral("memInfo"))->toPlainText().toStdString();
}

}  // namespace
