// SPDX-License-Identifier: MIT
#include "USqlForm.h"

#include "UAccessibility.h"

#include "UDBDictionary.h"
#include "UDBObjectFactory.h"
#include "UErrorReport.h"
#include "ULog.h"
#include "UPanDBGrid.h"
#include "UQueryOpenRetry.h"
#include "UQueryTableModel.h"
#include "USqlHighlighter.h"
#include "UTextViewerForm.h"
#include "UUniConnection.h"
#include "UUserLocale.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The open and save dialogs list only .sql files with this filter.
const QString KSqlFilter = QStringLiteral("Sql file (*.sql)");

// Milliseconds as seconds in the shortest form, with the user's decimal separator.
QString SecondsText(double milliseconds)
{
    // Example: 1234 ms gives "1.234", then "1,234" where the decimal separator is a comma; the 'g'
    // format drops trailing zeros, so 1500 ms gives "1.5".
    QString text = QString::number(milliseconds / 1000.0, 'g', 15);
    return text.replace(QLatin1Char('.'), TUserLocale::DecimalSeparator());
}

// The hint serves as both tooltip and status bar text; the object name lets the action be found by
// name.
QAction* NewAction(QObject* parent, const char* name, const QString& caption, const QString& hint)
{
    auto* action = new QAction(caption, parent);
    action->setObjectName(QLatin1String(name));
    action->setToolTip(hint);
    action->setStatusTip(hint);
    return action;
}

// The editor's hourglass while a run goes on, also when it fails.
class TWaitCursor {
public:
    // The cursor goes on the given widget only, here the editor's viewport, so the rest of the
    // window keeps its own.
    explicit TWaitCursor(QWidget* widget) : FWidget(widget) { FWidget->setCursor(Qt::WaitCursor); }
    // The destructor sets the text cursor back however the run ends, by return or by exception.
    ~TWaitCursor() { FWidget->setCursor(Qt::IBeamCursor); }

private:
    QWidget* FWidget;
};

}  // namespace

TSqlForm::TSqlForm(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("SqlForm"));
    // A window of its own in its tab, named by its caption.
    MarkAccessibleWindow(this);
    setWindowTitle(QStringLiteral("Query"));
    FTextViewer = new TTextViewerForm(this);
    // The model is made before BuildLayout, which hands it to the grid.
    FModel = new TQueryTableModel(this);
    FModel->setObjectName(QStringLiteral("dsQuery"));
    // A writable query lets a result over one table be edited in the grid.
    FQuery.SetReadOnly(false);
    // The script runs its statements through the same query the grid shows.
    FScript.SetDataSet(&FQuery);
    FScript.SetOnError([this](const Exception& error, const QString&, TErrorAction& action) { OnScriptError(error, action); });
    // After each statement the affected rows are added to the total shown in the messages.
    FScript.SetAfterExecute([this](const QString&, int rows, bool hasRows) { OnStatementDone(rows, hasRows); });
    // Actions come first: BuildLayout places them on toolbar buttons and menus.
    BuildActions();
    BuildLayout();
    // A refused edit shows its message in place of the grid.
    connect(FModel, &TQueryTableModel::EditRefused, this, &TSqlForm::ShowEditError);
    connect(FGrid, &TPanDBGrid::ShowCellText, FTextViewer, &TTextViewerForm::ShowText);
    // The form starts with the messages panel, since there is no result yet.
    ShowResultPanel(false);
}

TSqlForm::~TSqlForm()
{
    // The model lets go of the query first, so nothing reads rows through it once it is closed.
    FModel->Detach();
    FQuery.Close();
}

void TSqlForm::BuildActions()
{
    FRunAction = NewAction(this, "actRunSql", QStringLiteral("Run"), QStringLiteral("Execute"));
    FRunAction->setShortcuts({QKeySequence(Qt::Key_F8), QKeySequence(Qt::Key_F5)});
    // The shortcuts fire only while the focus is inside this form, so each open form runs only its
    // own text.
    FRunAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    FRunAction->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    connect(FRunAction, &QAction::triggered, this, &TSqlForm::RunSql);
    FClearAction = NewAction(this, "actClear", QStringLiteral("Clear"), QStringLiteral("Clear Text"));
    FClearAction->setIcon(style()->standardIcon(QStyle::SP_LineEditClearButton));
    FPauseAction = NewAction(this, "actPause", QStringLiteral("Stop Execute"), QStringLiteral("Stop Fetch"));
    FPauseAction->setIcon(style()->standardIcon(QStyle::SP_MediaStop));
    FPauseAction->setEnabled(false);
    FCopyGridAction = NewAction(this, "actCopyGrid", QStringLiteral("Copy"), QStringLiteral("Copy From Grid"));
    connect(FCopyGridAction, &QAction::triggered, this, &TSqlForm::CopyGrid);
    FPasteGridAction = NewAction(this, "actPasteGrid", QStringLiteral("Paste"), QStringLiteral("Paste To Grid"));
    connect(FPasteGridAction, &QAction::triggered, this, &TSqlForm::PasteGrid);
    // Action shortcuts work only once the actions belong to a widget, here the form.
    addActions({FRunAction, FClearAction, FPauseAction, FCopyGridAction, FPasteGridAction});
}

void TSqlForm::BuildLayout()
{
    FToolBar = new QToolBar(this);
    FToolBar->setObjectName(QStringLiteral("ToolBar1"));
    FToolBar->setAccessibleName(QStringLiteral("Query tools"));
    FToolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Makes toolbar buttons that are not backed by an action; callers connect them.
    auto addButton = [this](const char* name, const QString& caption, const QString& hint, QStyle::StandardPixmap icon) {
        auto* button = new QToolButton(FToolBar);
        button->setObjectName(QLatin1String(name));
        button->setText(caption);
        button->setToolTip(hint);
        button->setIcon(style()->standardIcon(icon));
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setAutoRaise(true);
        FToolBar->addWidget(button);
        return button;
    };
    QToolButton* load = addButton("tbLoad", QStringLiteral("&Open"), QStringLiteral("Open Sql File"), QStyle::SP_DialogOpenButton);
    ConnectOpening(load, [this] { LoadSqlFile(); });
    QToolButton* save = addButton("tbSave", QStringLiteral("&Save"), QStringLiteral("Save Sql"), QStyle::SP_DialogSaveButton);
    ConnectOpening(save, [this] { SaveSqlFile(); });
    FToolBar->addSeparator();
    // Buttons over actions take caption, icon, enabled state and trigger from the action, so
    // Clear, Run and Stop behave the same from button or key.
    for (auto [name, action] : {std::pair{"tbClear", FClearAction}, {"tbRun", FRunAction}, {"tbBreak", FPauseAction}}) {
        auto* button = new QToolButton(FToolBar);
        button->setObjectName(QLatin1String(name));
        button->setDefaultAction(action);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setAutoRaise(true);
        FToolBar->addWidget(button);
    }
    FToolBar->addSeparator();
    QToolButton* wrap = addButton("btnWrap", QStringLiteral("&Wrap"), QStringLiteral("Word Wrap"), QStyle::SP_ArrowRight);
    // Checked means wrapping at the editor's width; the handler below switches the mode.
    wrap->setCheckable(true);

    FEditor = new QPlainTextEdit(this);
    FEditor->setObjectName(QStringLiteral("edtSql"));
    FEditor->setAccessibleName(QStringLiteral("SQL"));
    FEditor->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Tab goes on to the result grid, as in every other box; SQL needs no tab character.
    FEditor->setTabChangesFocus(true);
    QFont mono(QStringLiteral("Monospace"));
    // The TypeWriter hint picks a fixed-pitch font where no font named Monospace exists.
    mono.setStyleHint(QFont::TypeWriter);
    FEditor->setFont(mono);
    // The highlighter is a child of the document and lives as long as it.
    new TSqlHighlighter(FEditor->document());
    connect(wrap, &QToolButton::toggled, this, [this](bool down) {
        FEditor->setLineWrapMode(down ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    });
    connect(FClearAction, &QAction::triggered, FEditor, &QPlainTextEdit::clear);

    auto* editMenu = new QMenu(FEditor);
    editMenu->setObjectName(QStringLiteral("pmEdit"));
    const struct {
        const char* name;
        const char* caption;
        QKeySequence key;
        void (QPlainTextEdit::*slot)();
    } editItems[] = {{"mniCut", "Cu&t", QKeySequence(Qt::CTRL | Qt::Key_X), &QPlainTextEdit::cut},
                     {"mniCopy", "&Copy", QKeySequence(Qt::CTRL | Qt::Key_C), &QPlainTextEdit::copy},
                     {"mniPaste", "&Paste", QKeySequence(Qt::CTRL | Qt::Key_V), &QPlainTextEdit::paste},
                     {"mniUndo", "&Undo", QKeySequence(Qt::CTRL | Qt::Key_Z), &QPlainTextEdit::undo},
                     {"mniSelectAll", "Select &All", QKeySequence(Qt::CTRL | Qt::Key_A), &QPlainTextEdit::selectAll}};
    for (const auto& item : editItems) {
        // The editor handles these keys itself; the menu shows them.
        QAction* action = editMenu->addAction(QLatin1String(item.caption), FEditor, item.slot);
        action->setObjectName(QLatin1String(item.name));
        action->setShortcut(item.key);
        action->setShortcutContext(Qt::WidgetShortcut);
    }
    // The popup opens at the click, mapped from viewport coordinates to the screen.
    FEditor->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(FEditor, &QWidget::customContextMenuRequested, this,
            [this, editMenu](const QPoint& at) { editMenu->popup(FEditor->viewport()->mapToGlobal(at)); });

    FGridPanel = new QWidget(this);
    FGridPanel->setObjectName(QStringLiteral("pnlGrid"));
    FNavigator = new QToolBar(FGridPanel);
    FNavigator->setObjectName(QStringLiteral("dbnvgr1"));
    FNavigator->setAccessibleName(QStringLiteral("Navigator"));
    FGrid = new TPanDBGrid(FGridPanel);
    FGrid->SetQueryModel(FModel);
    // Prior and Next clamp to the rows: Prior stays at 0 on the first row, Next stops at
    // rowCount() − 1, and with no current cell both go to row 0, column 0; with an unknown count
    // Last reaches only the rows fetched so far.
    const struct {
        const char* name;
        const char* caption;
        const char* hint;
        QStyle::StandardPixmap icon;
        std::function<void()> effect;
    } navItems[] = {
        {"nbFirst", "First", "First record", QStyle::SP_MediaSkipBackward, [this] { FGrid->selectRow(0); FGrid->scrollToTop(); }},
        {"nbPrior", "Prior", "Prior record", QStyle::SP_ArrowUp,
         [this] { FGrid->setCurrentIndex(FModel->index(std::max(0, FGrid->currentIndex().row() - 1), std::max(0, FGrid->currentIndex().column()))); }},
        {"nbNext", "Next", "Next record", QStyle::SP_ArrowDown,
         [this] { FGrid->setCurrentIndex(FModel->index(std::min(FModel->rowCount() - 1, FGrid->currentIndex().row() + 1), std::max(0, FGrid->currentIndex().column()))); }},
        {"nbLast", "Last", "Last record", QStyle::SP_MediaSkipForward, [this] { FGrid->selectRow(FModel->rowCount() - 1); FGrid->scrollToBottom(); }},
        {"nbEdit", "Edit", "Edit record", QStyle::SP_FileDialogDetailedView, [this] { FGrid->edit(FGrid->currentIndex()); }},
        {"nbPost", "Post", "Post edit", QStyle::SP_DialogApplyButton, [this] { FGrid->PostEdit(); }},
        {"nbCancel", "Cancel", "Cancel edit", QStyle::SP_DialogCancelButton, [this] { FGrid->CancelEdit(); }},
        {"nbRefresh", "Refresh", "Refresh data", QStyle::SP_BrowserReload, [this] { FModel->Refresh(); }},
    };
    for (const auto& item : navItems) {
        QAction* action = FNavigator->addAction(style()->standardIcon(item.icon), QLatin1String(item.caption));
        action->setObjectName(QLatin1String(item.name));
        action->setToolTip(QLatin1String(item.hint));
        // Each action runs its effect with the form as context, so the connection ends with the
        // form.
        connect(action, &QAction::triggered, this, item.effect);
    }
    auto* gridMenu = new QMenu(FGrid);
    gridMenu->setObjectName(QStringLiteral("pmGrid"));
    QAction* font = gridMenu->addAction(QStringLiteral("Font"), this, &TSqlForm::ChooseGridFont);
    font->setObjectName(QStringLiteral("mniFont"));
    gridMenu->addAction(FCopyGridAction);
    gridMenu->addAction(FPasteGridAction);
    // The popup's commands are on the grid's toolbar too, where the keyboard and a screen reader find them.
    FNavigator->addSeparator();
    // The toolbar shares the popup's QAction objects, so Font, Copy and Paste behave the same from
    // either.
    FNavigator->addActions(gridMenu->actions());
    FGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(FGrid, &QWidget::customContextMenuRequested, this,
            [this, gridMenu](const QPoint& at) { gridMenu->popup(FGrid->viewport()->mapToGlobal(at)); });
    auto* gridLayout = new QVBoxLayout(FGridPanel);
    // Zero margins and spacing let the navigator sit directly on the grid.
    gridLayout->setContentsMargins(0, 0, 0, 0);
    gridLayout->setSpacing(0);
    gridLayout->addWidget(FNavigator);
    gridLayout->addWidget(FGrid);

    FInfoPanel = new QWidget(this);
    FInfoPanel->setObjectName(QStringLiteral("pnlInfo"));
    FMemo = new QPlainTextEdit(FInfoPanel);
    FMemo->setObjectName(QStringLiteral("memInfo"));
    FMemo->setAccessibleName(QStringLiteral("Messages"));
    FMemo->setReadOnly(true);
    FMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* infoLayout = new QVBoxLayout(FInfoPanel);
    infoLayout->setContentsMargins(0, 0, 0, 0);
    infoLayout->addWidget(FMemo);

    auto* results = new QWidget(this);
    auto* resultLayout = new QVBoxLayout(results);
    resultLayout->setContentsMargins(0, 0, 0, 0);
    // Grid and messages share one place; ShowResultPanel shows exactly one of them.
    resultLayout->addWidget(FGridPanel);
    resultLayout->addWidget(FInfoPanel);

    FSplitter = new QSplitter(Qt::Vertical, this);
    FSplitter->setObjectName(QStringLiteral("Splitter2"));
    FSplitter->addWidget(FEditor);
    FSplitter->addWidget(results);
    ReadSplitterInOrder(FSplitter);
    // With stretch 1 to 2, the results take twice the editor's share of any added height.
    FSplitter->setStretchFactor(0, 1);
    FSplitter->setStretchFactor(1, 2);

    FStatusBar = new QStatusBar(this);
    FStatusBar->setObjectName(QStringLiteral("SqlStatusBar"));
    FStatusBar->setSizeGripEnabled(false);
    FStatusPanel = new QLabel(FStatusBar);
    FStatusPanel->setMinimumWidth(50);
    // The label stretches over the bar, so long status texts have room.
    FStatusBar->addWidget(FStatusPanel, 1);

    // From the editor Tab reaches the rows, then the messages, then the tools.
    setTabOrder(FEditor, FGrid);
    setTabOrder(FGrid, FMemo);
    setTabOrder(FMemo, load);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(FToolBar);
    layout->addWidget(FSplitter, 1);
    layout->addWidget(FStatusBar);
}

void TSqlForm::SetFactory(TDBObjectFactory* factory)
{
    FFactory = factory;
    // The model drops the rows of the former connection before the query moves to another.
    FModel->Detach();
    // A null factory leaves query and script without a connection; Execute then reports that no
    // database is connected.
    FQuery.SetConnection(factory ? &factory->Connection() : nullptr);
    FScript.SetConnection(factory ? &factory->Connection() : nullptr);
    FQuery.SpecificOptions().SetValue(QStringLiteral("FetchAll"), QStringLiteral("False"));
    // Cached updates exist for database kinds whose grids post in batches;
    // an Access result writes every change at once, the only kind here.
}

void TSqlForm::SetSqlText(const QString& text)
{
    QString sql = text;
    // Only on Access and only for text opening with "select * from [": the first bracket and the
    // first closing one go, so "select * from [Orders]" becomes "select * from Orders".
    if (FFactory && FFactory->GetDBType() == QLatin1String("Access") && sql.startsWith(QLatin1String("select * from ["))) {
        sql.remove(sql.indexOf(QLatin1Char('[')), 1);
        const auto close = sql.indexOf(QLatin1Char(']'));
        if (close >= 0)
            sql.remove(close, 1);
    }
    FEditor->setPlainText(sql);
}

void TSqlForm::LoadFromFile(const QString& fileName)
{
    QFile file(fileName);
    // On a failed open the editor keeps its text and the error report names the file and the
    // reason.
    if (!file.open(QIODevice::ReadOnly)) {
        ShowErrorReport(QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, file.errorString()));
        return;
    }
    // The file is read whole and taken as UTF-8.
    FEditor->setPlainText(QString::fromUtf8(file.readAll()));
}

void TSqlForm::RunModal()
{
    setWindowFlags(Qt::Dialog);
    setWindowState(Qt::WindowNoState);
    // The form is centred on the primary screen's free area when there is a primary screen.
    if (QScreen* s = QApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
    // The form stays hidden while RunSql executes the text, then shows with its result.
    hide();
    RunSql();
    // Application-modal: other windows take no input until this one closes.
    setWindowModality(Qt::ApplicationModal);
    // The flag lets Escape close the window.
    FRunningModal = true;
    QEventLoop loop;
    connect(this, &TSqlForm::Closed, &loop, &QEventLoop::quit);
    show();
    // The local loop blocks the caller until closeEvent emits Closed.
    loop.exec();
}

void TSqlForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Focus goes to the editor each time the form shows.
    FEditor->setFocus();
}

void TSqlForm::keyPressEvent(QKeyEvent* event)
{
    // A window of its own (View, a table's data) closes with Escape as a
    // dialog does, unless a control took the key (an open cell editor).
    if (FRunningModal && event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TSqlForm::closeEvent(QCloseEvent* event)
{
    // The model lets go of the query before it closes, as in the destructor.
    FModel->Detach();
    FQuery.Close();
    QWidget::closeEvent(event);
    // Closed ends the loop of RunModal, after the base handling of the close.
    emit Closed();
}

void TSqlForm::RunSql()
{
    FTotal = 0;
    FDuration = 0;
    QElapsedTimer clock;
    // The time measured covers the whole run, including any value prompts.
    clock.start();
    // The former result goes before the new run: the model first, then the query it reads.
    FModel->Detach();
    FQuery.Close();
    FStatusPanel->clear();
    // "Executing..." is the first memo line until DeleteFirstMemoLine removes it after the run,
    // leaving the run's own messages.
    FMemo->setPlainText(QStringLiteral("Executing..."));
    SetMemoColor(Qt::black);
    // Rows are counted only when the dictionary says the text allows it, and never without a
    // factory.
    FCounting = FFactory && FFactory->GetDictionary().CanCountRecords(FEditor->toPlainText());
    FQuery.SetQueryRecCount(FCounting);
    Execute();
    DeleteFirstMemoLine();
    // A result set goes to the grid; otherwise the messages show affected rows and time.
    if (FQuery.Active() && FQuery.IsQuery()) {
        FModel->Attach(&FQuery, FCounting ? FQuery.RecordCount() : -1);
        ShowResultPanel(true);
        FGrid->FitColumns();
        // Example: 50 counted rows in 1234 ms give "50 record(s)  1.234 second(s)"; without a
        // count only the time shows.
        const QString count = FCounting ? QString::number(FQuery.RecordCount()) + QStringLiteral(" record(s)  ") : QString();
        FStatusPanel->setText(count + SecondsText(static_cast<double>(clock.elapsed())) + QStringLiteral(" second(s)"));
        return;
    }
    FDuration = static_cast<double>(clock.elapsed());
    ShowResultPanel(false);
    // FTotal is the sum OnStatementDone built from each statement's affected rows.
    AddMemoLine(QString::number(FTotal) + QStringLiteral(" Affected"));
    AddMemoLine(SecondsText(FDuration) + QStringLiteral(" seconds. "));
}

void TSqlForm::Execute()
{
    const QTextCursor selection = FEditor->textCursor();
    // QTextCursor's selected text separates lines with U+2029; turning them into '\n' lets the
    // lines be split and run as typed.
    QString text = selection.hasSelection() ? selection.selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'))
                                            : FEditor->toPlainText();
    TLog::Global().Debug(text);
    // The hourglass lasts until Execute returns, on every path.
    TWaitCursor wait(FEditor->viewport());
    SetMemoColor(Qt::black);
    ShowResultPanel(false);
    // Definitions and macro prompts come before the connection check, so the prompts appear even
    // without a database.
    text = ApplyDefinitions(text);
    if (!FFactory) {
        AddMemoLine(QStringLiteral("No database connected"));
        SetMemoColor(Qt::red);
        return;
    }
    if (OpensAsQuery(text)) {
        if (text.trimmed().startsWith(QLatin1String("pragma"), Qt::CaseInsensitive)
            || text.toLower().contains(QLatin1String(" pivot")))
            FCounting = false;
        // The macros carry the values asked for in ApplyDefinitions.
        FQuery.SetSQL(TUniScript::ExpandMacros(text, FScript.Macros()));
        FQuery.SetQueryRecCount(FCounting);
        QString message;
        // With Opened or Reported nothing more happens here; RunSql then checks whether the query
        // is active.
        switch (OpenQueryWithRetries([this] { FQuery.Open(); }, FCounting, message, ShowErrorReport)) {
        case TOpenOutcome::RetryWithoutCount:
            // Opening failed while counting: the whole Execute runs again without a count, asking
            // the macro values again.
            FCounting = false;
            Execute();
            return;
        case TOpenOutcome::ShowError:
            // The message shows in red in the messages panel.
            AddMemoLine(message);
            SetMemoColor(Qt::red);
            ShowResultPanel(false);
            return;
        case TOpenOutcome::Opened:
        case TOpenOutcome::Reported:
            return;
        }
    }
    try {
        // Text that does not open as a query runs through the script, whose statement errors go to
        // OnScriptError.
        FScript.Execute();
    } catch (const Exception& e) {
        // Only a failure outside the statements (no connection) gets here.
        AddMemoLine(e.Message());
        SetMemoColor(Qt::red);
    }
}

QString TSqlForm::ApplyDefinitions(const QString& text)
{
    // FScriptLines gets the text's lines first; Collect then reads the definitions afresh.
    FScriptLines = text.split(QLatin1Char('\n'));
    FDefinedValuesParser.Collect();
    // Each "&&name" of a defined name takes its value before the script parses the text.
    const QString substituted = FDefinedValuesParser.Substitute(text);
    FScript.SetSQL(substituted);
    // Each macro in the text asks the user for its value, one box per macro.
    for (TUniMacro& macro : FScript.Macros())
        macro.Value = AskMacroValue(macro.Name);
    return substituted;
}

QString TSqlForm::AskMacroValue(const QString& name)
{
    QInputDialog box(this);
    box.setObjectName(QStringLiteral("SetValueBox"));
    box.setInputMode(QInputDialog::TextInput);
    box.setWindowTitle(QStringLiteral("Set Value"));
    box.setLabelText(QStringLiteral("Enter value for \"") + name + QLatin1Char('"'));
    box.setTextValue(QString());
    // A cancelled box gives an empty value, and the run goes on with it.
    return box.exec() == QDialog::Accepted ? box.textValue() : QString();
}

void TSqlForm::OnScriptError(const Exception& error, TErrorAction& action)
{
    // The blank line after the message separates it from what follows.
    AddMemoLine(error.Message());
    AddMemoLine(QString());
    SetMemoColor(Qt::red);
    action = eaAbort;
}

void TSqlForm::OnStatementDone(int rowsAffected, bool hasRows)
{
    // Statements that return rows or change none add nothing to the total.
    if (hasRows || rowsAffected <= 0)
        return;
    const int before = FTotal;
    FTotal += rowsAffected;
    // A long script shows where it is at every thousandth row.
    if (FTotal / 1000 != before / 1000 && FTotal % 1000 == 0) {
        // Example: from 999, one more row gives 1000, which shows; from 900, two hundred more give
        // 1100, which crosses a thousand but is no multiple of it, so nothing shows.
        FMemo->setPlainText(QStringLiteral("Executing... ") + QString::number(FTotal) + QStringLiteral(" Affected"));
        // processEvents repaints the memo while the script still runs.
        QCoreApplication::processEvents();
    }
}

void TSqlForm::ShowResultPanel(bool grid)
{
    FGridPanel->setVisible(grid);
    FInfoPanel->setVisible(!grid);
}

void TSqlForm::SetMemoColor(const QColor& color)
{
    QPalette palette = FMemo->palette();
    // The colour applies to the memo's whole text, not only to lines added after.
    palette.setColor(QPalette::Text, color);
    FMemo->setPalette(palette);
}

void TSqlForm::AddMemoLine(const QString& line)
{
    FMemo->appendPlainText(line);
}

void TSqlForm::DeleteFirstMemoLine()
{
    QTextCursor cursor(FMemo->document()->firstBlock());
    // BlockUnderCursor takes the first line; one character more takes the line break, so the next
    // line moves up.
    cursor.select(QTextCursor::BlockUnderCursor);
    cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
}

void TSqlForm::LoadSqlFile()
{
    QFileDialog dialog(this, QStringLiteral("Open"), QString(), KSqlFilter);
    dialog.setObjectName(QStringLiteral("SqlOpenDialog"));
    // Qt's own dialog is used rather than the platform one.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setDefaultSuffix(QStringLiteral("sql"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    // The absolute path goes into the recent-files list after loading.
    const QString fileName = QFileInfo(dialog.selectedFiles().first()).absoluteFilePath();
    LoadFromFile(fileName);
    FMruList.Add(fileName);
}

void TSqlForm::SaveSqlFile()
{
    // An empty editor saves nothing and shows no dialog.
    if (FEditor->toPlainText().isEmpty())
        return;
    QFileDialog dialog(this, QStringLiteral("Save As"), QString(), KSqlFilter);
    dialog.setObjectName(QStringLiteral("SqlSaveDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setDefaultSuffix(QStringLiteral("sql"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString fileName = QFileInfo(dialog.selectedFiles().first()).absoluteFilePath();
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write((FEditor->toPlainText() + QLatin1Char('\n')).toUtf8()) < 0 || !file.flush()) {
        ShowErrorReport(QStringLiteral("Cannot save file \"%1\". %2").arg(fileName, file.errorString()));
        return;
    }
    file.close();
    // Only a saved file enters the recent-files list and gets the confirmation box.
    FMruList.Add(fileName);
    QMessageBox box(QMessageBox::Information, QApplication::applicationDisplayName(),
                    QStringLiteral("Sql File \"") + fileName + QStringLiteral("\" Saved"), QMessageBox::Ok, this);
    box.setObjectName(QStringLiteral("SqlSavedBox"));
    box.exec();
}

void TSqlForm::CopyGrid()
{
    FGrid->CopySelection();
}

void TSqlForm::PasteGrid()
{
    const QModelIndex index = FGrid->currentIndex();
    // Pasting needs a result and a current cell.
    if (!FModel->Query() || !index.isValid())
        return;
    if (!(FModel->flags(index) & Qt::ItemIsEditable)) {
        // The status says whether only this field is read-only in a writable result or the whole
        // result is.
        FStatusPanel->setText(FModel->Updatable() ? QStringLiteral("Field \"%1\" is read-only.").arg(FModel->FieldLabel(index.column()))
                                                  : QStringLiteral("This result is read-only."));
        return;
    }
    // The clipboard text becomes the cell's new value and goes to the database at once; a refusal
    // comes back through EditRefused.
    FModel->setData(index, QApplication::clipboard()->text(), Qt::EditRole);
}

void TSqlForm::ChooseGridFont()
{
    QFontDialog dialog(FGrid->font(), this);
    dialog.setObjectName(QStringLiteral("GridFontDialog"));
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    if (dialog.exec() == QDialog::Accepted)
        FGrid->setFont(dialog.selectedFont());
}

void TSqlForm::ShowEditError(const QString& message)
{
    // The message replaces the memo's text in red, and the messages take the grid's place.
    FMemo->setPlainText(message);
    SetMemoColor(Qt::red);
    ShowResultPanel(false);
}
