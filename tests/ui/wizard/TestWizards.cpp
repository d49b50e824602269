// SPDX-License-Identifier: MIT
// The wizards through their real pages, driven offscreen: a saved session
// opens at its summary page, Next runs it through the executor, Stop, Close
// and "Save Session" behave as the user sees them.

#include "WizardFixture.h"

#include "UAmbertide.h"
#include "UAppFolders.h"
#include "UConvertSession.h"
#include "UConvertSessionExecuteController.h"
#include "UConvertSessionViewConfiguration.h"
#include "UMarrowickSessionObjectFactory.h"
#include "UConvertMiscOptions.h"
#include "UConvertRowsSelectOptions.h"
#include "UMyIniFile.h"
#include "USessionSaveDlg.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

namespace {

// An empty subclass, so that every test below runs on the wizard fixture under the TWizardTest
// name.
class TWizardTest : public TWizardFixture {};

void Click(QWidget* page, const QString& button)
{
    // The button is looked up by object name anywhere below the page.
    auto* b = page->findChild<QPushButton*>(button);
    // ASSERT inside a void helper returns only from the helper. A missing or disabled button
    // records a failure and skips the click, and the calling test carries on.
    ASSERT_NE(b, nullptr) << button.toStdString();
    ASSERT_TRUE(b->isEnabled()) << button.toStdString();
    QTest::mouseClick(b, Qt::LeftButton);
}

// Each row opens a saved session and checks that only its summary page is shown, with the
// session's description, preview and options filled in.
TEST_F(TWizardTest, ASavedSessionOpensAtItsSummaryPage)
{
    struct Row {
        const char* name;
        std::function<QString(TWizardFixture&)> make;
        const char* summaryPage;
        int previewRows;
    };
    const Row rows[] = {
        {"one file", [](TWizardFixture& f) { return f.OneFileSession(3); }, "PreviewSummaryDlg", 3},
        {"folder", [](TWizardFixture& f) { return f.FolderSession(2, 4); }, "PreviewSummaryDlg", 4},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto wizard = Open(row.make(*this));
        TWizardDlg* summary = wizard->SummaryPage();
        ASSERT_TRUE(summary->isVisible());
        EXPECT_EQ(summary->objectName(), QLatin1String(row.summaryPage));
        EXPECT_EQ(summary->windowTitle(), QStringLiteral("Summary"));
        for (const auto& page : wizard->Pages())
            EXPECT_EQ(page->isVisible(), page.get() == summary) << page->objectName().toStdString();
        // The description's CRLF breaks are turned into LF before the comparison, because that is
        // the form the plain text edit hands back.
        EXPECT_EQ(Find<QPlainTextEdit>(summary, QStringLiteral("memSummary"))->toPlainText(),
                  wizard->Session().GetDescription().replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        auto* grid = Find<QTableWidget>(summary, QStringLiteral("grdPreview"));
        ASSERT_EQ(grid->rowCount(), row.previewRows);
        EXPECT_EQ(grid->horizontalHeaderItem(1)->text(), QStringLiteral("id"));
        EXPECT_EQ(grid->horizontalHeaderItem(2)->text(), QStringLiteral("name"));
        // Row index 1 is the second data row. It shows "2" in column 0 and "n2" under the "name"
        // header.
        EXPECT_EQ(grid->item(1, 0)->text(), QStringLiteral("2"));
        EXPECT_EQ(grid->item(1, 2)->text(), QStringLiteral("n2"));
        EXPECT_EQ(Find<QComboBox>(summary, QStringLiteral("cbbConvertRows"))->currentText(), QStringLiteral("All"));
        // With "All" selected the row count box is disabled. Switching to "Part" enables it, as
        // the check after the switch shows.
        EXPECT_FALSE(Find<QLineEdit>(summary, QStringLiteral("edtConvertRows"))->isEnabled());
        EXPECT_EQ(Find<QLineEdit>(summary, QStringLiteral("edtLogFile"))->text(), Dir.File(QStringLiteral("run.log")));

        // Every option of the page is editable and reaches the session.
        Find<QComboBox>(summary, QStringLiteral("cbbConvertRows"))->setCurrentText(QStringLiteral("Part"));
        auto* count = Find<QLineEdit>(summary, QStringLiteral("edtConvertRows"));
        EXPECT_TRUE(count->isEnabled());
        // The count is typed key by key, while the other boxes are set with setText. Both routes
        // are checked.
        QTest::keyClicks(count, QStringLiteral("2"));
        Find<QLineEdit>(summary, QStringLiteral("edtSkipRows"))->setText(QStringLiteral("1"));
        Find<QLineEdit>(summary, QStringLiteral("edtErrorsToAllow"))->setText(QStringLiteral("9"));
        Find<QLineEdit>(summary, QStringLiteral("edtLogFile"))->setText(Dir.File(QStringLiteral("other.log")));
        // The session is read straight after the edits, with no PagesToOptions call, so page edits
        // must reach the session as they are made.
        TConvertSession& session = wizard->Session();
        EXPECT_TRUE(session.RowsSelectOptions().IsPart());
        EXPECT_EQ(session.RowsSelectOptions().LoadRows(), 2);
        EXPECT_EQ(session.RowsSelectOptions().SkipRows(), 1);
        EXPECT_EQ(session.MiscOptions().ErrorsToAllow(), 9);
        EXPECT_EQ(session.MiscOptions().LogFile(), Dir.File(QStringLiteral("other.log")));
        // The wizard is destroyed at the end of each row, before the next row opens its own.
        wizard.reset();
    }
}

// Each convert type gets a fresh wizard with no saved session. Its log file is proposed as the
// data folder followed by the current date as yyyyMMdd and ".log".
TEST_F(TWizardTest, ANewWizardsSummaryPageShowsTheDefaultsAndTheRunLogsToTheProposedFile)
{
    for (const QString& type : {ConvertTypes::JsonToTable, ConvertTypes::JsonSetToTable}) {
        SCOPED_TRACE(type.toStdString());
        auto wizard = TConvertWizard::Create(*TConvertTypeOptions::CreateFromConvertType(type),
                                             *App->SessionObjectFactory(), *App->SessionManager());
        TWizardDlg* summary = wizard->SummaryPage();
        EXPECT_EQ(Find<QComboBox>(summary, QStringLiteral("cbbConvertRows"))->currentText(), QStringLiteral("All"));
        EXPECT_EQ(Find<QLineEdit>(summary, QStringLiteral("edtSkipRows"))->text(), QStringLiteral("0"));
        EXPECT_EQ(Find<QLineEdit>(summary, QStringLiteral("edtErrorsToAllow"))->text(), QStringLiteral("0"));
        const QString proposed = GetAmbertideDataFolder() + QDate::currentDate().toString(QStringLiteral("yyyyMMdd"))
            + QStringLiteral(".log");
        EXPECT_EQ(Find<QLineEdit>(summary, QStringLiteral("edtLogFile"))->text(), proposed);
        // PagesToOptions copies the page values into the session. After it, the session holds the
        // proposed log file and zero errors allowed.
        wizard->Configuration().Mapper().PagesToOptions();
        EXPECT_EQ(wizard->Session().MiscOptions().LogFile(), proposed);
        EXPECT_EQ(wizard->Session().MiscOptions().ErrorsToAllow(), 0);
    }
}

// The folder row is 2 files of 5 rows each. That gives 10 rows in the table and 10 in the total
// line, but the bar shows 5, the rows of the last item only.
TEST_F(TWizardTest, NextRunsTheImportThroughTheExecutor)
{
    struct Row {
        const char* name;
        std::function<QString(TWizardFixture&)> make;
        int rows;
        int bar;  // the last item's rows
        QStringList tail;
    };
    const Row rows[] = {
        {"one file", [](TWizardFixture& f) { return f.OneFileSession(250); }, 250, 250,
         {"Total Convert Records: 250", "End Convert"}},
        {"folder", [](TWizardFixture& f) { return f.FolderSession(2, 5); }, 10, 5,
         {"Total Convert Records: 10", "End Convert", "Total 2 files", "Converted 2 files", "Succeeded 2 files",
          "Failed (partly) 0 files"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Orders is emptied before each row, so the count afterwards is this run's alone.
        ExecSql(QStringLiteral("delete from Orders"));
        auto wizard = Open(row.make(*this));
        Click(wizard->SummaryPage(), QStringLiteral("btnNext"));
        AwaitRun(*wizard);
        TConvertDlg* convert = wizard->ConvertPage();
        EXPECT_TRUE(convert->isVisible());
        EXPECT_FALSE(wizard->SummaryPage()->isVisible());
        const QStringList lines = MemoLines(convert, QStringLiteral("memOutput"));
        ASSERT_GE(lines.size(), 2);
        EXPECT_EQ(lines.first(), QStringLiteral("Converting..."));
        EXPECT_EQ(lines[1], QStringLiteral("Start Convert"));
        // The output is compared from the first tail line to its end. Any extra or missing line
        // after "Total Convert Records" fails the check.
        EXPECT_EQ(lines.mid(lines.indexOf(row.tail.first())), row.tail);
        EXPECT_TRUE(Find<QLabel>(convert, QStringLiteral("lblMessage"))
                        ->text()
                        .startsWith(QString::number(row.bar) + QStringLiteral(" records,    Elapsed: ")));
        EXPECT_EQ(Find<QLabel>(convert, QStringLiteral("lblPercent"))->text(), QStringLiteral("100 %"));
        EXPECT_EQ(Find<QProgressBar>(convert, QStringLiteral("pbConvert"))->value(), row.bar);
        EXPECT_EQ(TableRows(QStringLiteral("select count(*) from Orders")), QStringList{QString::number(row.rows)});
        // Once the run is over, navigation and saving are enabled again, and only Stop is
        // disabled.
        for (const char* b : {"btnBack", "btnClose", "btnSaveSession", "btnView"})
            EXPECT_TRUE(Find<QPushButton>(convert, QLatin1String(b))->isEnabled()) << b;
        EXPECT_FALSE(Find<QPushButton>(convert, QStringLiteral("btnStop"))->isEnabled());
        // Reports is printed on failure, so an unexpected report shows its text.
        EXPECT_TRUE(Reports.isEmpty()) << Reports.join(QLatin1Char('\n')).toStdString();
        wizard.reset();
    }
}

TEST_F(TWizardTest, TheFolderRunShowsItsFilesOnTheSecondBar)
{
    // With 3 files of 2 rows each, the second bar ends at 3 and its label ends with the 6 records
    // in total.
    auto wizard = Open(FolderSession(3, 2));
    Click(wizard->SummaryPage(), QStringLiteral("btnNext"));
    AwaitRun(*wizard);
    TConvertDlg* convert = wizard->ConvertPage();
    EXPECT_EQ(convert->objectName(), QStringLiteral("OutputAllDlg"));
    EXPECT_EQ(Find<QProgressBar>(convert, QStringLiteral("pbItems"))->value(), 3);
    EXPECT_TRUE(Find<QLabel>(convert, QStringLiteral("lblItemMessage"))
                    ->text()
                    .startsWith(QStringLiteral("3 files / 3 files    Elapsed: ")));
    EXPECT_TRUE(Find<QLabel>(convert, QStringLiteral("lblItemMessage"))->text().endsWith(QStringLiteral("Total Records: 6")));
}

// Rows 3 and 7 of 10 are rejected. Eight rows are stored, the message counts 2 rows, and exactly
// one report starting "Convert Has Exception." is raised.
TEST_F(TWizardTest, RejectedRowsShowTheNoticeAndTheErrorReport)
{
    QStringList lines;
    InApp([&] {
        auto wizard = Open(OneFileSession(10, {3, 7}));
        Click(wizard->SummaryPage(), QStringLiteral("btnNext"));
        AwaitRun(*wizard);
        TConvertDlg* convert = wizard->ConvertPage();
        lines = MemoLines(convert, QStringLiteral("memOutput"));
        EXPECT_EQ(Find<QLabel>(convert, QStringLiteral("lblNotify"))->text(), QStringLiteral("Error, please see log.    "));
        EXPECT_TRUE(Find<QLabel>(convert, QStringLiteral("lblMessage"))->text().endsWith(QStringLiteral("2 rows can not convert.")));
    });
    EXPECT_EQ(TableRows(QStringLiteral("select count(*) from Orders")), QStringList{QStringLiteral("8")});
    ASSERT_EQ(Reports.size(), 1);
    EXPECT_TRUE(Reports.first().startsWith(QStringLiteral("Convert Has Exception.")));
}

TEST_F(TWizardTest, AFailedRunEnablesTheButtonsAgain)
{
    auto wizard = Open(OneFileSession(5));
    // Dropping the target table makes the run fail. The buttons must still come back enabled, with
    // Stop disabled.
    ExecSql(QStringLiteral("drop table Orders"));
    Click(wizard->SummaryPage(), QStringLiteral("btnNext"));
    AwaitRun(*wizard);
    TConvertDlg* convert = wizard->ConvertPage();
    EXPECT_TRUE(MemoLines(convert, QStringLiteral("memOutput")).contains(QStringLiteral("Convert Failed")));
    for (const char* b : {"btnBack", "btnClose", "btnSaveSession", "btnView"})
        EXPECT_TRUE(Find<QPushButton>(convert, QLatin1String(b))->isEnabled()) << b;
    EXPECT_FALSE(Find<QPushButton>(convert, QStringLiteral("btnStop"))->isEnabled());
}

TEST_F(TWizardTest, StopEndsARunningImport)
{
    // The row count is large enough that the run is still going when Stop is clicked.
    const int total = 200000;
    auto wizard = Open(OneFileSession(total));
    TConvertDlg* convert = wizard->ConvertPage();
    Click(wizard->SummaryPage(), QStringLiteral("btnNext"));
    // The run goes on a worker thread: the page answers at once.
    ASSERT_TRUE(wizard->Configuration().ExecuteController().Running());
    EXPECT_TRUE(TConvertSessionExecuteController::AnyRunning());
    EXPECT_FALSE(Find<QPushButton>(convert, QStringLiteral("btnClose"))->isEnabled());
    AwaitStoredRows();
    QTest::mouseClick(Find<QPushButton>(convert, QStringLiteral("btnStop")), Qt::LeftButton);
    // Close is enabled right after Stop is clicked, before the run has finished.
    EXPECT_TRUE(Find<QPushButton>(convert, QStringLiteral("btnClose"))->isEnabled());
    AwaitRun(*wizard);
    EXPECT_FALSE(TConvertSessionExecuteController::AnyRunning());
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QStringLiteral("AmbertideConvert Stop"));
    const QStringList lines = MemoLines(convert, QStringLiteral("memOutput"));
    EXPECT_TRUE(lines.contains(QStringLiteral("Stopped")));
    // The stored count is read after the run ends. It must be below the total and match the
    // output's total line.
    const int stored = TableRows(QStringLiteral("select count(*) from Orders")).first().toInt();
    EXPECT_LT(stored, total);
    EXPECT_TRUE(lines.contains(QStringLiteral("Total Convert Records: ") + QString::number(stored)));
    for (const char* b : {"btnBack", "btnClose", "btnSaveSession", "btnView"})
        EXPECT_TRUE(Find<QPushButton>(convert, QLatin1String(b))->isEnabled()) << b;
}

TEST_F(TWizardTest, ClosingDuringARunStopsItAndKeepsWhatWasCommitted)
{
    const int total = 200000;
    auto wizard = Open(OneFileSession(total));
    TConvertDlg* convert = wizard->ConvertPage();
    // WithModals runs the first lambda and passes every modal window to the second. An empty
    // result means no question was asked while the wizard closed.
    QStringList asked = WithModals(
        [&] {
            Click(wizard->SummaryPage(), QStringLiteral("btnNext"));
            AwaitStoredRows();
            convert->close();
            // The page stays until the run has stopped.
            EXPECT_TRUE(convert->isVisible());
            AwaitRun(*wizard);
        },
        [](QWidget* modal) { modal->close(); });
    EXPECT_TRUE(asked.isEmpty()) << asked.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(wizard->Closed());
    for (const auto& page : wizard->Pages())
        EXPECT_FALSE(page->isVisible());
    const QStringList lines = MemoLines(convert, QStringLiteral("memOutput"));
    EXPECT_TRUE(lines.contains(QStringLiteral("Stopped")));
    const QString stored = TableRows(QStringLiteral("select count(*) from Orders")).first();
    EXPECT_LT(stored.toInt(), total);
    // What was committed before the close stays in the table and agrees with the total line in the
    // output.
    EXPECT_TRUE(lines.contains(QStringLiteral("Total Convert Records: ") + stored));
}

// The application's title ends every window title on the desktop: only the
// user's Stop marks it, and only until the next run or until its wizard
// closes. Closing a wizard, whether a run went on or not, is no Stop.
TEST_F(TWizardTest, OnlyTheUsersStopMarksTheTitleAndTheMarkEndsWithItsWizard)
{
    const struct {
        const char* name;
        bool stop;
    } rows[] = {{"a run to its end", false}, {"a stopped run", true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The stop row uses 20000 rows so the run is still going when Stop is clicked. The other
        // row uses 3 rows and runs to its end.
        auto wizard = Open(OneFileSession(row.stop ? 20000 : 3));
        Click(wizard->SummaryPage(), QStringLiteral("btnNext"));
        if (row.stop)
            Click(wizard->ConvertPage(), QStringLiteral("btnStop"));
        AwaitRun(*wizard);
        EXPECT_EQ(QGuiApplication::applicationDisplayName(),
                  row.stop ? QStringLiteral("AmbertideConvert Stop") : QString());
        // Destroying the wizard clears the title mark, whether or not the run was stopped.
        wizard.reset();
        EXPECT_EQ(QGuiApplication::applicationDisplayName(), QString());
    }
}

// The wizard stays where the user put it: each page opens at the place and
// the size of the page before it, going on and going back.
TEST_F(TWizardTest, EveryPageOpensWhereAndAsLargeAsThePageBeforeIt)
{
    auto wizard = Open(OneFileSession(3));
    TWizardDlg* summary = wizard->SummaryPage();
    TWizardDlg* target = wizard->TargetPage();
    // The summary is moved to (123, 87) at 900×610. Back must open the target there. Moving the
    // target to (40, 52) at 830×600 must carry that geometry to the summary, and from the summary
    // on to the convert page.
    summary->setGeometry(123, 87, 900, 610);
    Click(summary, QStringLiteral("btnBack"));
    ASSERT_TRUE(target->isVisible());
    EXPECT_EQ(target->geometry(), QRect(123, 87, 900, 610));
    target->setGeometry(40, 52, 830, 600);
    Click(target, QStringLiteral("btnNext"));
    ASSERT_TRUE(summary->isVisible());
    EXPECT_EQ(summary->geometry(), QRect(40, 52, 830, 600));
    Click(summary, QStringLiteral("btnNext"));
    AwaitRun(*wizard);
    EXPECT_EQ(wizard->ConvertPage()->geometry(), summary->geometry());
}

// Escape with a drop-down list open closes the list and leaves the page
// open; with no list open it leaves the wizard as Cancel does.
TEST_F(TWizardTest, EscapeClosesAnOpenDropDownListBeforeTheWizard)
{
    auto wizard = Open(OneFileSession(3));
    TWizardDlg* summary = wizard->SummaryPage();
    // The window must be active before the popup opens, so that Escape goes where a user's key
    // would.
    summary->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(summary));
    auto* rows = Find<QComboBox>(summary, QStringLiteral("cbbConvertRows"));
    rows->setFocus();
    rows->showPopup();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activePopupWidget() != nullptr; }, 2000));
    // The key goes where the user's goes: to the open list.
    QTest::keyClick(rows->view(), Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activePopupWidget() == nullptr; }, 2000));
    EXPECT_FALSE(wizard->Closed());
    EXPECT_TRUE(summary->isVisible());
    // With the list closed, the same key on the combo box closes the whole wizard.
    QTest::keyClick(rows, Qt::Key_Escape);
    EXPECT_TRUE(wizard->Closed());
}

// The wizard is destroyed while its run is going, so destruction itself must stop the worker.
TEST_F(TWizardTest, DestroyingTheWizardDuringARunStopsItFirst)
{
    const int total = 200000;
    auto wizard = Open(OneFileSession(total));
    Click(wizard->SummaryPage(), QStringLiteral("btnNext"));
    AwaitStoredRows();
    wizard.reset();
    const int stored = TableRows(QStringLiteral("select count(*) from Orders")).first().toInt();
    EXPECT_LT(stored, total);
    // What was committed is whole: ids 1..stored, none twice.
    EXPECT_EQ(TableRows(QStringLiteral("select count(distinct id), coalesce(max(id), 0) from Orders")),
              QStringList{QString::number(stored) + QLatin1Char('|') + QString::number(stored)});
}

TEST_F(TWizardTest, CloseAsksOnlyForAChangedSession)
{
    struct Row {
        const char* name;
        const char* errors;  // typed into edtErrorsToAllow, or null
        QStringList asked;
    };
    const QString session = OneFileSession(3);
    // The description is read from a throwaway wizard that is destroyed at the end of the
    // statement, before the rows open their own wizards.
    const QString description = [&] { return Open(session)->Session().GetNameOrDescription(); }();
    const Row rows[] = {
        {"unchanged", nullptr, {}},
        {"changed", "7", {QStringLiteral("Save changed session now?\r\n") + description}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto wizard = Open(session);
        if (row.errors)
            Find<QLineEdit>(wizard->SummaryPage(), QStringLiteral("edtErrorsToAllow"))->setText(QLatin1String(row.errors));
        Click(wizard->SummaryPage(), QStringLiteral("btnNext"));
        AwaitRun(*wizard);
        const QStringList asked = WithModals([&] { Click(wizard->ConvertPage(), QStringLiteral("btnClose")); },
                                             [](QWidget* modal) {
                                                 if (auto* box = qobject_cast<QMessageBox*>(modal))
                                                     box->button(QMessageBox::No)->click();
                                             });
        EXPECT_EQ(asked, row.asked);
        EXPECT_TRUE(wizard->Closed());
    }
}

TEST_F(TWizardTest, SaveSessionSavesUnderANewNameThroughTheDialog)
{
    auto wizard = Open(OneFileSession(3));
    Find<QLineEdit>(wizard->SummaryPage(), QStringLiteral("edtErrorsToAllow"))->setText(QStringLiteral("12"));
    Click(wizard->SummaryPage(), QStringLiteral("btnNext"));
    AwaitRun(*wizard);
    const QString original = Dir.File(QStringLiteral("orders.jif"));
    bool sawMessage = false;
    // Buttons are pressed from the event loop: a message box the dialog opens
    // must not block the handler that answers it.
    const auto press = [](QWidget* dialog, const char* name) {
        // The click is queued through a zero-delay timer, so the handler returns before the dialog
        // reacts to it.
        QTimer::singleShot(0, dialog->findChild<QPushButton*>(QLatin1String(name)), &QPushButton::click);
    };
    const QStringList messages = WithModals([&] { Click(wizard->ConvertPage(), QStringLiteral("btnSaveSession")); },
                                            [&](QWidget* modal) {
        // The blank name makes the dialog raise this message box. Accepting it returns to the
        // dialog, and sawMessage records that this happened.
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            sawMessage = true;
            box->accept();
            return;
        }
        ASSERT_EQ(modal->objectName(), QStringLiteral("SessionSaveDlg"));
        EXPECT_EQ(modal->windowTitle(), QStringLiteral("Save Session"));
        auto* edit = modal->findChild<QLineEdit*>(QStringLiteral("edtFileName"));
        // The handler may see the dialog more than once. Keying each step on the edit's text and
        // on sawMessage makes the blank-name step and the real-name step each happen once.
        if (edit->text() == original) {
            EXPECT_TRUE(modal->findChild<QLabel*>(QStringLiteral("lblSession"))->text().startsWith(QStringLiteral("Save Session (")));
            edit->setText(QStringLiteral("  "));
            press(modal, "btnOK");
        } else if (edit->text() == QLatin1String("  ") && sawMessage) {
            edit->setText(QStringLiteral("my session.jif"));
            press(modal, "btnSaveAndBatch");
        }
    });
    EXPECT_EQ(messages, QStringList{QStringLiteral("Please choose/enter Sessoin file.")});
    // The typed name "my session.jif" is saved in the documents folder as "my_session.jif", with
    // the space turned into an underscore.
    const QString saved = GetDocumentsFolder() + QStringLiteral("my_session.jif");
    EXPECT_EQ(wizard->Session().FileName(), saved);
    EXPECT_EQ(TMyIniFile(saved).ReadString(QStringLiteral("Load"), QStringLiteral("ErrorsToAllow"), QString()),
              QStringLiteral("12"));
    // Save and Batch also hands the saved file to the batch list.
    EXPECT_EQ(TStandIns::Batches(), QStringList{saved});
    // Saved: closing asks nothing.
    const QStringList asked = WithModals([&] { Click(wizard->ConvertPage(), QStringLiteral("btnClose")); },
                                         [](QWidget* modal) { modal->close(); });
    EXPECT_TRUE(asked.isEmpty()) << asked.join(QLatin1Char('\n')).toStdString();
}

TEST_F(TWizardTest, TheUrlWizardStartsAtItsUrlPageWithoutBack)
{
    // Setting the source store type to "Url" puts a Url step in front of Source.
    auto options = TConvertTypeOptions::CreateFromConvertType(ConvertTypes::JsonToTable);
    options->SetSourceStoreType(QStringLiteral("Url"));
    T1To1Wizard wizard(*options, *App->SessionObjectFactory(), *App->SessionManager());
    QStringList keys;
    for (const TWizardStep& step : wizard.Steps())
        keys.append(step.first);
    EXPECT_EQ(keys, (QStringList{"Url", "Source", "Target", "Summary", "Convert"}));
    wizard.Show();
    TWizardDlg* first = wizard.Pages().front().get();
    EXPECT_EQ(first, wizard.UrlPage());
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->windowTitle(), QStringLiteral("Url"));
    // Only the first page hides Back. The source page, second here, shows it.
    EXPECT_TRUE(first->BackButton()->isHidden());
    EXPECT_FALSE(wizard.SourcePage()->BackButton()->isHidden());
    EXPECT_EQ(Find<QListWidget>(first, QStringLiteral("lvSteps"))->count(), 5);
}

// The summary page reports itself as a window named "Summary", and its step list selects exactly
// one item, starting "> Summary".
TEST_F(TWizardTest, PagesAreWindowsToAssistiveTechnologyWithTheCurrentStepSelected)
{
    auto wizard = Open(OneFileSession(3));
    TWizardDlg* summary = wizard->SummaryPage();
    QAccessibleInterface* page = QAccessible::queryAccessibleInterface(summary);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->role(), QAccessible::Window);
    EXPECT_EQ(page->text(QAccessible::Name), QStringLiteral("Summary"));
    const QList<QListWidgetItem*> selected = Find<QListWidget>(summary, QStringLiteral("lvSteps"))->selectedItems();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_TRUE(selected.first()->text().startsWith(QStringLiteral("> Summary")));
    // No page's step list has a current item: a list's current item gets the
    // focus of assistive technology, even on a page not on screen.
    for (const auto& p : wizard->Pages())
        EXPECT_FALSE(Find<QListWidget>(p.get(), QStringLiteral("lvSteps"))->currentIndex().isValid()) << p->objectName().toStdString();
    // Escape leaves the wizard as Cancel does.
    summary->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(summary));
    QTest::keyClick(summary, Qt::Key_Escape);
    EXPECT_TRUE(wizard->Closed());
}

TEST_F(TWizardTest, BackFromTheTargetPageKeepsTheSourceValues)
{
    // A three-row JSON file is written for the source box.
    const QString json = WriteJson(QStringLiteral("orders.json"), 3);
    T1To1Wizard wizard(*TConvertTypeOptions::CreateFromConvertType(ConvertTypes::JsonToTable),
                       *App->SessionObjectFactory(), *App->SessionManager());
    wizard.Show();
    TWizardDlg* source = wizard.SourcePage();
    // The source page is the first page of this wizard, so its Back button is hidden.
    EXPECT_TRUE(source->BackButton()->isHidden());
    // The source page's own check keeps the user there while its box is empty.
    Click(source, QStringLiteral("btnNext"));
    EXPECT_TRUE(source->isVisible());
    Find<QLineEdit>(source, QStringLiteral("edtDataFile"))->setText(json);
    Click(source, QStringLiteral("btnNext"));
    ASSERT_TRUE(wizard.TargetPage()->isVisible());
    EXPECT_FALSE(source->isVisible());
    Click(wizard.TargetPage(), QStringLiteral("btnBack"));
    EXPECT_TRUE(source->isVisible());
    EXPECT_FALSE(wizard.TargetPage()->isVisible());
    EXPECT_EQ(Find<QLineEdit>(source, QStringLiteral("edtDataFile"))->text(), json);
    Click(source, QStringLiteral("btnNext"));
    Click(wizard.TargetPage(), QStringLiteral("btnNext"));
    EXPECT_TRUE(wizard.SummaryPage()->isVisible());
    // The preview shows the 3 rows of the file, so the value kept through Back was really used.
    EXPECT_EQ(Find<QTableWidget>(wizard.SummaryPage(), QStringLiteral("grdPreview"))->rowCount(), 3);
    EXPECT_TRUE(Reports.isEmpty()) << Reports.join(QLatin1Char('\n')).toStdString();
    // Cancel on any page closes the chain.
    Click(wizard.SummaryPage(), QStringLiteral("btnCancel"));
    EXPECT_TRUE(wizard.Closed());
}

// With DestThrows set, Next on the target page throws. The hook reports the message once, and the
// page stays visible. After the flag is cleared, Next reaches the summary.
TEST_F(TWizardTest, AnErrorInAPageHandlerReachesTheHookOnceAndThePageStaysUsable)
{
    InApp([&] {
        auto wizard = Open(OneFileSession(3));
        Click(wizard->SummaryPage(), QStringLiteral("btnBack"));
        TWizardDlg* target = wizard->TargetPage();
        ASSERT_TRUE(target->isVisible());
        TStandIns::DestThrows() = true;
        Click(target, QStringLiteral("btnNext"));
        EXPECT_EQ(Reports, QStringList{QStringLiteral("target page failed")});
        EXPECT_TRUE(target->isVisible());
        TStandIns::DestThrows() = false;
        Click(target, QStringLiteral("btnNext"));
        EXPECT_TRUE(wizard->SummaryPage()->isVisible());
    });
    // The same message is also written to exception.log in the data folder.
    EXPECT_TRUE(ReadFileText(GetAmbertideDataFolder() + QStringLiteral("exception.log")).contains(QStringLiteral("target page failed")));
}

}  // namespace
