// SPDX-License-Identifier: MIT
// Running statements in the query window, through its real widgets.

#include "SqlFormFixture.h"
#include "TestFileDialog.h"
#include "UErrorReport.h"
#include "UQueryTableModel.h"
#include "USqlMruList.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>

namespace {

// Matches the elapsed time, such as "0" or "0.016"; the patterns below embed it because the
// duration differs from run to run.
const QString KSeconds = QStringLiteral("[0-9]+(\\.[0-9]+)?");

TEST_F(SqlFormTest, ComponentsCarryTheirNamesCaptionsAndHints)
{
    EXPECT_EQ(Form->windowTitle(), QStringLiteral("Query"));
    const struct {
        const char* Name;
        const char* Caption;
        const char* Hint;
        bool Enabled;
    } actions[] = {
        {"actRunSql", "Run", "Execute", true},        {"actClear", "Clear", "Clear Text", true},
        {"actPause", "Stop Execute", "Stop Fetch", false}, {"actCopyGrid", "Copy", "Copy From Grid", true},
        {"actPasteGrid", "Paste", "Paste To Grid", true},
    };
    for (const auto& a : actions) {
        SCOPED_TRACE(a.Name);
        auto* action = Form->findChild<QAction*>(QLatin1String(a.Name));
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->text(), QLatin1String(a.Caption));
        EXPECT_EQ(action->toolTip(), QLatin1String(a.Hint));
        // Only actPause starts disabled, since nothing is running yet.
        EXPECT_EQ(action->isEnabled(), a.Enabled);
    }
    // Both keys run the statement, and the order of the list matters: F8 first, then F5.
    EXPECT_EQ(Form->findChild<QAction*>(QStringLiteral("actRunSql"))->shortcuts(),
              QList<QKeySequence>({QKeySequence(Qt::Key_F8), QKeySequence(Qt::Key_F5)}));
    for (const char* name : {"tbLoad", "tbSave", "tbClear", "tbRun", "tbBreak", "btnWrap"})
        EXPECT_NE(Form->findChild<QToolButton*>(QLatin1String(name)), nullptr) << name;
    EXPECT_EQ(Form->findChild<QToolButton*>(QStringLiteral("tbLoad"))->toolTip(), QStringLiteral("Open Sql File"));
    EXPECT_EQ(Form->findChild<QToolButton*>(QStringLiteral("tbSave"))->toolTip(), QStringLiteral("Save Sql"));
    EXPECT_EQ(Form->findChild<QToolButton*>(QStringLiteral("btnWrap"))->toolTip(), QStringLiteral("Word Wrap"));
    auto* editor = Editor();
    // Each click toggles wrapping, so two clicks bring the editor back to NoWrap.
    Form->findChild<QToolButton*>(QStringLiteral("btnWrap"))->click();
    EXPECT_EQ(editor->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    Form->findChild<QToolButton*>(QStringLiteral("btnWrap"))->click();
    EXPECT_EQ(editor->lineWrapMode(), QPlainTextEdit::NoWrap);
    // The option is kept as the string "False", not as a boolean.
    EXPECT_EQ(Form->Query().SpecificOptions().Values(QStringLiteral("FetchAll")), QStringLiteral("False"));
    for (const char* name : {"Splitter2", "pnlGrid", "pnlInfo", "memInfo", "SqlGrid", "dbnvgr1", "SqlStatusBar", "pmEdit", "pmGrid"})
        EXPECT_NE(Form->findChild<QObject*>(QLatin1String(name)), nullptr) << name;
}

TEST_F(SqlFormTest, StatementsOpenAsQueriesOrRunAsScripts)
{
    const struct {
        const char* Name;
        const char* Text;
        bool Grid;
        // Shown is a regular expression that is wrapped in ^( )$ below, so literal brackets and
        // dots in it are escaped.
        QString Shown;       // the status text for a grid, else the message pane
        // Query compares the query's own SQL: in the first case the leading blanks are kept, and
        // in the second case the trailing semicolon is gone.
        const char* Query;   // what the query ran, for a grid
    } cases[] = {
        {"leading blanks and capitals", "  SELECT * FROM Orders", true, "2 record\\(s\\)  " + KSeconds + " second\\(s\\)", "  SELECT * FROM Orders"},
        {"with runs as a script", "with t as (select * from Orders) select * from t;", true,
         "2 record\\(s\\)  " + KSeconds + " second\\(s\\)", "with t as (select * from Orders) select * from t"},
        // The engine refuses the bracket; the blank line after the message shows that the script ran it.
        {"a bracket runs as a script", "(select * from Orders where Id = 1)", false,
         "near \"\\(\": syntax error\n\n0 Affected\n" + KSeconds + " seconds. ", nullptr},
        {"pivot shows no record count", "select * from Orders where Item <> ' pivot'", true, KSeconds + " second\\(s\\)", nullptr},
        {"uncountable runs again without count", "select * from Orders; -- all", true, KSeconds + " second\\(s\\)", nullptr},
        {"empty editor", "", false, "0 Affected\n" + KSeconds + " seconds. ", nullptr},
        {"statement", "update Orders set Qty = Qty + 1", false, "2 Affected\n" + KSeconds + " seconds. ", nullptr},
        {"query error", "select * from Nowhere", false,
         "The database engine cannot find the input table or query 'Nowhere'. .*\n0 Affected\n" + KSeconds + " seconds. ", nullptr},
    };
    // The cases run in turn on one form and one database, so the "statement" update raises both
    // Qty values before the last case runs.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Run(QLatin1String(c.Text));
        ASSERT_EQ(GridShown(), c.Grid) << Memo().toStdString();
        // Exactly one of the grid and message panels is visible after every run.
        EXPECT_NE(GridShown(), InfoShown());
        const QString shown = c.Grid ? Status() : Memo();
        // In "pivot shows no record count" the word appears only inside a string literal, and
        // still no record count is shown; a trailing comment after the semicolon has the same
        // effect.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^(") + c.Shown + QStringLiteral(")$")).match(shown).hasMatch()) << shown.toStdString();
        if (c.Query)
            EXPECT_EQ(Form->Query().SQL(), QLatin1String(c.Query));
    }
    // The last case failed, so the message pane still has red text.
    EXPECT_EQ(MemoColor(), QColor(Qt::red));
}

TEST_F(SqlFormTest, DefinitionsTakeTheirPlaces)
{
    const struct {
        const char* Text;
        int Records;
    } cases[] = {
        {"DEFINE a=1 b=2\nselect * from Orders where Id = &&a or Id = &&b", 2},
        {"DEFINE a = 2\nselect * from Orders where Id = &&a", 1},
    };
    // "&&a" is replaced with the defined value: the first case becomes "Id = 1 or Id = 2" and
    // gives 2 rows, and the second case, with one blank on each side of "=", gives 1 row.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        Run(QLatin1String(c.Text));
        ASSERT_TRUE(GridShown()) << Memo().toStdString();
        EXPECT_EQ(Form->Model().rowCount(), c.Records);
    }
}

TEST_F(SqlFormTest, MacroPromptSetsTheValue)
{
    const struct {
        const char* Name;
        bool Accept;
        int Columns;
    } cases[] = {{"answered", true, 2}, {"cancelled gives empty", false, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        QString title, label;
        // The input dialog runs its own loop inside Run, so it has to be answered through
        // WithNextModal or the test would block.
        WithNextModal([&] { Run(QStringLiteral("select Item &cols from Orders")); },
                      [&](QWidget* modal) {
                          auto* box = qobject_cast<QInputDialog*>(modal);
                          ASSERT_NE(box, nullptr);
                          title = box->windowTitle();
                          label = box->labelText();
                          EXPECT_TRUE(box->textValue().isEmpty());
                          box->setTextValue(QStringLiteral(", Qty"));
                          // If accepted, the text becomes "select Item , Qty from Orders", which
                          // gives 2 columns; a cancel puts an empty value in place of &cols, which
                          // gives 1 column. In both cases the grid still opens.
                          c.Accept ? box->accept() : box->reject();
                      });
        EXPECT_EQ(title, QStringLiteral("Set Value"));
        EXPECT_EQ(label, QStringLiteral("Enter value for \"cols\""));
        ASSERT_TRUE(GridShown()) << Memo().toStdString();
        EXPECT_EQ(Form->Model().columnCount(), c.Columns);
    }
}

TEST_F(SqlFormTest, LongScriptsShowProgressAtEveryThousandRows)
{
    Exec(QStringLiteral("create table Nums ([N] Long)"));
    Exec(QStringLiteral("create table Three ([N] Long)"));
    for (int i = 0; i < 3; ++i)
        Exec(QStringLiteral("insert into Three values (%1)").arg(i));
    const struct {
        const char* Name;
        QString Statement;  // %1 is the statement's number
        int Statements;
        QStringList Progress;
        int Total;
    } cases[] = {
        {"single-row inserts", QStringLiteral("insert into Nums values (%1);\n"), 2500,
         {"Executing... 1000 Affected", "Executing... 2000 Affected"}, 2500},
        {"three rows each", QStringLiteral("insert into Nums select N + %1 from Three;\n"), 400, {}, 1200},
    };
    auto* memo = Form->findChild<QPlainTextEdit*>(QStringLiteral("memInfo"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        QString script;
        for (int i = 0; i < c.Statements; ++i)
            script += c.Statement.arg(i);
        QStringList progress;
        // Keeps only the memo texts that start with "Executing... ", in the order they appear; the
        // connection is removed after the run so the next case starts with its own list.
        const auto watch = QObject::connect(memo, &QPlainTextEdit::textChanged, [&] {
            if (memo->toPlainText().startsWith(QLatin1String("Executing... ")))
                progress.append(memo->toPlainText());
        });
        Run(script);
        QObject::disconnect(watch);
        EXPECT_EQ(progress, c.Progress);
        EXPECT_TRUE(Memo().startsWith(QString::number(c.Total) + QStringLiteral(" Affected\n"))) << Memo().toStdString();
    }
}

TEST_F(SqlFormTest, AScriptErrorStopsTheRestAndKeepsWhatRan)
{
    // The second statement fails, so the third never runs: the table ends with Id 3 but not Id 4.
    Run(QStringLiteral("insert into Orders values (3, 'plum', 1);\ninsert into Nowhere values (1);\ninsert into Orders values (4, 'fig', 1);"));
    EXPECT_TRUE(InfoShown());
    EXPECT_EQ(MemoColor(), QColor(Qt::red));
    EXPECT_TRUE(Memo().startsWith(QStringLiteral("The database engine cannot find the input table or query 'Nowhere'.")))
        << Memo().toStdString();
    // The error comes first, then a blank line, then the one row that the first statement added.
    EXPECT_TRUE(Memo().contains(QStringLiteral("\n\n1 Affected\n"))) << Memo().toStdString();
    EXPECT_EQ(Rows(QStringLiteral("select Id from Orders order by Id")), QStringList({"1", "2", "3"}));
    // The next run starts black again.
    Run(QStringLiteral("select * from Orders"));
    EXPECT_EQ(MemoColor(), QColor(Qt::black));
}

TEST_F(SqlFormTest, TheTableViewStatementLosesItsBracketsOnAccess)
{
    const struct {
        const char* Text;
        const char* Shown;
    } cases[] = {
        {"select * from [Orders]", "select * from Orders"},
        {"select * from [Order Lines] where [x] = 1", "select * from Order Lines where [x] = 1"},
        {"SELECT * FROM [Orders]", "SELECT * FROM [Orders]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        // Only the lower-case "select * from [" form loses its brackets, and only those around the
        // table name: "[x]" stays, and the upper-case text is kept as typed.
        Form->SetSqlText(QLatin1String(c.Text));
        EXPECT_EQ(Editor()->toPlainText(), QLatin1String(c.Shown));
    }
}

TEST_F(SqlFormTest, F8AndF5Run)
{
    Form->activateWindow();
    // Shortcuts reach the form only while its window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    for (Qt::Key key : {Qt::Key_F8, Qt::Key_F5}) {
        SCOPED_TRACE(key);
        // The grid panel is hidden before each key, so a visible grid afterwards shows that this
        // key ran the query.
        Form->findChild<QWidget*>(QStringLiteral("pnlGrid"))->hide();
        Editor()->setPlainText(QStringLiteral("select * from Orders"));
        Editor()->setFocus();
        QTest::keyClick(Editor(), key);
        EXPECT_TRUE(GridShown());
        EXPECT_EQ(Form->Model().rowCount(), 2);
    }
}

TEST_F(SqlFormTest, SqlFilesAreSavedLoadedAndRemembered)
{
    const QString file = Dir.File(QStringLiteral("orders.sql"));
    // Nothing to save: no dialog.
    Editor()->clear();
    Form->findChild<QToolButton*>(QStringLiteral("tbSave"))->click();
    // The press saves after it has returned.
    QCoreApplication::processEvents();

    Editor()->setPlainText(QStringLiteral("select * from Orders"));
    QString saved;
    WithModals([&] { Form->findChild<QToolButton*>(QStringLiteral("tbSave"))->click(); },
               {[&](QWidget* modal) {
                    auto* dialog = qobject_cast<QFileDialog*>(modal);
                    ASSERT_NE(dialog, nullptr);
                    EXPECT_EQ(dialog->objectName(), QStringLiteral("SqlSaveDialog"));
                    EXPECT_EQ(dialog->nameFilters(), QStringList({"Sql file (*.sql)"}));
                    // The name is chosen without an extension, and the result is saved as
                    // orders.sql, as the message below shows.
                    ChooseFile(dialog, Dir.File(QStringLiteral("orders")));
                },
                [&](QWidget* box) {
                    saved = qobject_cast<QMessageBox*>(box)->text();
                    qobject_cast<QMessageBox*>(box)->accept();
                }});
    EXPECT_EQ(saved, QStringLiteral("Sql File \"") + file + QStringLiteral("\" Saved"));
    EXPECT_EQ(ReadFileText(file).trimmed(), QStringLiteral("select * from Orders"));

    Editor()->clear();
    WithNextModal([&] { Form->findChild<QToolButton*>(QStringLiteral("tbLoad"))->click(); },
                  [&](QWidget* modal) {
                      auto* dialog = qobject_cast<QFileDialog*>(modal);
                      ASSERT_NE(dialog, nullptr);
                      EXPECT_EQ(dialog->objectName(), QStringLiteral("SqlOpenDialog"));
                      ChooseFile(dialog, file);
                  });
    EXPECT_EQ(Editor()->toPlainText().trimmed(), QStringLiteral("select * from Orders"));
    // After the load, the recent-files list holds exactly the loaded file.
    EXPECT_EQ(TSqlMruList().Items(), QStringList({file}));
}

TEST_F(SqlFormTest, RunModalShowsTheResultInAWindowOfItsOwn)
{
    // A new form that is never shown takes the place of the fixture's shown one; RunModal must
    // display it as its own modal window.
    Form = std::make_unique<TSqlForm>();
    Form->SetFactory(Factory.get());
    Form->SetSqlText(QStringLiteral("select * from [Orders]"));
    bool modal = false;
    int rows = -1;
    WithNextModal([&] { Form->RunModal(); },
                  [&](QWidget* window) {
                      // The active modal window must be the form itself, not a separate dialog.
                      modal = window == Form.get() && Form->isWindow() && Form->isModal();
                      rows = Form->Model().rowCount();
                      // Escape closes it, as a dialog's does.
                      QTest::keyClick(Form->findChild<QWidget*>(QStringLiteral("edtSql")), Qt::Key_Escape);
                  });
    EXPECT_TRUE(modal);
    EXPECT_EQ(rows, 2);
    // Escape hid the form, so RunModal returned and the form stays unshown.
    EXPECT_FALSE(Form->isVisible());
}

// Tab leaves the SQL editor for the rows, as in every other box; the
// editor types no tab character.
TEST_F(SqlFormTest, TabGoesFromTheEditorToTheRows)
{
    Run(QStringLiteral("select * from Orders"));
    ASSERT_TRUE(GridShown());
    Form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    Editor()->setFocus();
    QTest::keyClick(Editor(), Qt::Key_Tab);
    // One Tab moves focus into the result grid; the check that follows also confirms that no tab
    // character was typed into the text.
    EXPECT_EQ(QApplication::focusWidget(), Form->findChild<QWidget*>(QStringLiteral("SqlGrid")));
    EXPECT_FALSE(Editor()->toPlainText().contains(QLatin1Char('\t')));
    // Shift+Tab, sent to whichever widget has focus, moves focus back to the editor.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), Editor());
}

}  // namespace
