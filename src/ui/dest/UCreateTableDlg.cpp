// SPDX-License-Identifier: MIT
#include "UCreateTableDlg.h"

#include "UAccessibility.h"

#include "UComboCellDelegate.h"
#include "UDBDictionary.h"
#include "UDBObjectFactory.h"
#include "UDestTableCreator.h"
#include "UGuarded.h"
#include "USqlMessageForm.h"
#include "UTableCreator.h"
#include "UTableInfo.h"
#include "UTargetMessage.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// These are the only entries of the Index Type drop-down. That box is not editable, so
// setModelData stores one of them or an empty text.
const QString Unique = QStringLiteral("UNIQUE");
const QString NonUnique = QStringLiteral("NON_UNIQUE");

QPushButton* Button(const QString& name, const QString& caption, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    // With auto-default off, Enter triggers only OK, the dialog's one default button.
    button->setAutoDefault(false);
    return button;
}

QTableWidget* Grid(const QString& name, const QStringList& headers, QWidget* parent)
{
    // The grid starts with no rows. DesignToGrid sets the row count from the design.
    auto* grid = new QTableWidget(0, headers.size(), parent);
    grid->setObjectName(name);
    grid->setHorizontalHeaderLabels(headers);
    // Tab leaves the grid in one step; the arrow keys move inside it.
    grid->setTabKeyNavigation(false);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->setDefaultSectionSize(24);
    return grid;
}

QString Text(const QTableWidget* grid, int row, int column)
{
    const QTableWidgetItem* item = grid->item(row, column);
    // A cell with no item reads as empty text.
    return item ? item->text() : QString();
}

bool Checked(const QTableWidget* grid, int row, int column)
{
    const QTableWidgetItem* item = grid->item(row, column);
    // A cell with no item counts as unchecked.
    return item && item->checkState() == Qt::Checked;
}

// A new item replaces any earlier item in the cell. In display mode the item loses ItemIsEditable.
void SetText(QTableWidget* grid, int row, int column, const QString& text, bool editable)
{
    auto* item = new QTableWidgetItem(text);
    if (!editable)
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    grid->setItem(row, column, item);
}

void SetCheck(QTableWidget* grid, int row, int column, bool checked, bool editable)
{
    auto* item = new QTableWidgetItem;
    // These flags replace the defaults, so a check cell never takes typed text. Only
    // ItemIsUserCheckable lets the user toggle it, and display mode leaves that flag out.
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (editable)
        flags |= Qt::ItemIsUserCheckable;
    item->setFlags(flags);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    grid->setItem(row, column, item);
}

}  // namespace

TCreateTableDlg::TCreateTableDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CreateTableDlg"));
    setWindowTitle(QStringLiteral("Create Table"));
    resize(720, 480);
    BuildLayout();
}

TCreateTableDlg::~TCreateTableDlg() = default;

void TCreateTableDlg::BuildLayout()
{
    auto* layout = new QVBoxLayout(this);
    auto* head = new QGridLayout;
    FSchemaLabel = new QLabel(QStringLiteral("&Schema"), this);
    FSchemaLabel->setObjectName(QStringLiteral("lblSchema"));
    FSchema = new QComboBox(this);
    FSchema->setObjectName(QStringLiteral("cbbSchema"));
    FSchemaLabel->setBuddy(FSchema);
    FTableName = new QLineEdit(this);
    FTableName->setObjectName(QStringLiteral("edtTableName"));
    auto* tableLabel = new QLabel(QStringLiteral("&Table Name"), this);
    tableLabel->setBuddy(FTableName);
    FMode = new QComboBox(this);
    FMode->setObjectName(QStringLiteral("cbbFieldTypeMode"));
    auto* modeLabel = new QLabel(QStringLiteral("Field T&ype"), this);
    modeLabel->setBuddy(FMode);
    ReadBefore(tableLabel, FTableName);
    ReadBefore(modeLabel, FMode);
    head->addWidget(FSchemaLabel, 0, 0);
    head->addWidget(FSchema, 0, 1);
    head->addWidget(tableLabel, 1, 0);
    head->addWidget(FTableName, 1, 1);
    head->addWidget(modeLabel, 1, 2);
    head->addWidget(FMode, 1, 3);
    head->setColumnStretch(1, 1);
    // A caption keeps clear of the box before it.
    head->setColumnMinimumWidth(2, modeLabel->sizeHint().width() + 12);
    head->setHorizontalSpacing(8);
    layout->addLayout(head);

    FPanels = new QStackedWidget(this);
    FPages = new QTabWidget(FPanels);
    FPages->setObjectName(QStringLiteral("pgcDesign"));
    FPages->setAccessibleName(QStringLiteral("Design"));
    // The page tabs stand above the pages: they are read first.
    if (auto* tabs = FPages->findChild<QTabBar*>(QString(), Qt::FindDirectChildrenOnly))
        tabs->lower();

    auto* columnsPage = new QWidget(FPages);
    auto* columnsLayout = new QVBoxLayout(columnsPage);
    FColumns = Grid(QStringLiteral("grdColumns"),
                    {QStringLiteral("Field Name"), QStringLiteral("Data Type"), QStringLiteral("Default "),
                     QStringLiteral("Not Null"), QStringLiteral("Primary Key"), QStringLiteral("Auto Increament")},
                    columnsPage);
    FColumns->setAccessibleName(QStringLiteral("Columns"));
    // The Data Type column uses an editable drop-down, so any type text can be typed. The lambda
    // reads FTypeChoices each time an editor is made, so each editor lists the types that
    // Configure last set for the current creator.
    FColumns->setItemDelegateForColumn(clmDataType, new TComboCellDelegate(true, [this] { return FTypeChoices; }, FColumns));
    // The check columns are as wide as their captions ("Auto Increament" in
    // full); the name takes what is left, so that all six fit the dialog.
    QHeaderView* columnsHeader = FColumns->horizontalHeader();
    // The columns after Data Type take the width of their captions.
    for (int c = clmDataType + 1; c < FColumns->columnCount(); ++c)
        columnsHeader->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    columnsHeader->setSectionResizeMode(clmFieldName, QHeaderView::Stretch);
    columnsHeader->setMinimumSectionSize(48);
    FColumns->setColumnWidth(clmDataType, 140);
    columnsLayout->addWidget(FColumns, 1);
    auto* columnButtons = new QHBoxLayout;
    FInsertColumn = Button(QStringLiteral("btnInsertColumn"), QStringLiteral("&Insert Column"), columnsPage);
    FDeleteColumn = Button(QStringLiteral("btnDeleteColumn"), QStringLiteral("&Delete Column"), columnsPage);
    columnButtons->addWidget(FInsertColumn);
    columnButtons->addWidget(FDeleteColumn);
    columnButtons->addStretch(1);
    columnsLayout->addLayout(columnButtons);
    FPages->addTab(columnsPage, QStringLiteral("Columns"));

    auto* indexesPage = new QWidget(FPages);
    auto* indexesLayout = new QVBoxLayout(indexesPage);
    FIndexes = Grid(QStringLiteral("grdIndexes"),
                    {QStringLiteral("Index Name"), QStringLiteral("Columns"), QStringLiteral("Index Type")},
                    indexesPage);
    FIndexes->setAccessibleName(QStringLiteral("Indexes"));
    FIndexes->setItemDelegateForColumn(clmIndexType,
                                       new TComboCellDelegate(false, [] { return QStringList{Unique, NonUnique}; }, FIndexes));
    FIndexes->setColumnWidth(clmIndexName, 200);
    FIndexes->setColumnWidth(clmIndexColumns, 240);
    indexesLayout->addWidget(FIndexes, 1);
    auto* indexButtons = new QHBoxLayout;
    FInsertIndex = Button(QStringLiteral("btnInsertIndex"), QStringLiteral("Insert Inde&x"), indexesPage);
    FDeleteIndex = Button(QStringLiteral("btnDeleteIndex"), QStringLiteral("De&lete Index"), indexesPage);
    indexButtons->addWidget(FInsertIndex);
    indexButtons->addWidget(FDeleteIndex);
    indexButtons->addStretch(1);
    indexesLayout->addLayout(indexButtons);
    FPages->addTab(indexesPage, QStringLiteral("Indexes"));
    FPanels->addWidget(FPages);

    FSql = new QPlainTextEdit(FPanels);
    FSql->setObjectName(QStringLiteral("memSql"));
    FSql->setAccessibleName(QStringLiteral("SQL"));
    FSql->setReadOnly(true);
    FSql->setLineWrapMode(QPlainTextEdit::NoWrap);
    FPanels->addWidget(FSql);
    layout->addWidget(FPanels, 1);

    auto* bottom = new QHBoxLayout;
    FViewSql = new QToolButton(this);
    FViewSql->setObjectName(QStringLiteral("btnViewSql"));
    FViewSql->setPopupMode(QToolButton::MenuButtonPopup);
    FViewSqlAction = new QAction(QStringLiteral("View SQL"), FViewSql);
    FViewSqlAction->setObjectName(QStringLiteral("actViewSql"));
    // Each of the two actions makes itself the button's default when triggered, so the face of the
    // button repeats the last choice. ShowModal resets it to View SQL.
    FViewFormAction = new QAction(QStringLiteral("View Form"), FViewSql);
    FViewFormAction->setObjectName(QStringLiteral("actViewForm"));
    auto* menu = new QMenu(FViewSql);
    menu->addAction(FViewSqlAction);
    menu->addAction(FViewFormAction);
    FViewSql->setMenu(menu);
    FViewSql->setDefaultAction(FViewSqlAction);
    bottom->addWidget(FViewSql);
    bottom->addStretch(1);
    FOK = Button(QStringLiteral("btnOK"), QStringLiteral("OK"), this);
    FOK->setDefault(true);
    FCancel = Button(QStringLiteral("btnCancel"), QStringLiteral("Cancel"), this);
    bottom->addWidget(FOK);
    bottom->addWidget(FCancel);
    layout->addLayout(bottom);

    connect(FMode, &QComboBox::activated, this, [this](int) { RunGuarded([this] { ModeChosen(FMode->currentText()); }); });
    // cellChanged is also emitted for every setItem made while filling, and ColumnItemChanged
    // ignores those through FFilling.
    connect(FColumns, &QTableWidget::cellChanged, this,
            [this](int row, int column) { RunGuarded([=, this] { ColumnItemChanged(row, column); }); });
    connect(FInsertColumn, &QPushButton::clicked, this, [this] { RunGuarded([this] { InsertColumn(); }); });
    connect(FDeleteColumn, &QPushButton::clicked, this, [this] { RunGuarded([this] { DeleteColumn(); }); });
    connect(FInsertIndex, &QPushButton::clicked, this, [this] { RunGuarded([this] { InsertIndex(); }); });
    connect(FDeleteIndex, &QPushButton::clicked, this, [this] { RunGuarded([this] { DeleteIndex(); }); });
    connect(FViewSqlAction, &QAction::triggered, this, [this] { RunGuarded([this] { ViewSql(); }); });
    connect(FViewFormAction, &QAction::triggered, this, [this] { ViewForm(); });
    connect(FOK, &QPushButton::clicked, this, [this] { RunGuarded([this] { OkPressed(); }); });
    connect(FCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// FCommand must be set before Configure and DesignToGrid, because both read it. FCreated is reset
// so that a reused dialog that is cancelled returns false. The notice is emitted after the dialog
// has closed, and only when a table was created.
bool TCreateTableDlg::ShowModal(TCreateTableCommand& command)
{
    FCommand = &command;
    FCreated = false;
    Configure();
    DesignToGrid();
    // The form shows first; the button offers the statements.
    FPanels->setCurrentWidget(FPages);
    FViewSql->setDefaultAction(FViewSqlAction);
    FPages->setCurrentIndex(0);
    exec();
    // The keyboard goes back to the window the dialog was opened from: a
    // window manager may give it to another window of the program (the main
    // window, whose tree shows the new table).
    if (QWidget* owner = parentWidget()) {
        owner->window()->raise();
        owner->window()->activateWindow();
    }
    // After this point ViewSql and ColumnItemChanged do nothing, because both check for a command
    // first.
    FCommand = nullptr;
    if (FCreated)
        emit TTableCreatedNotice::Instance().Created();
    return FCreated;
}

TTableCreatedNotice& TTableCreatedNotice::Instance()
{
    // One notice object is shared by every dialog and object view, and it is constructed on first
    // use.
    static TTableCreatedNotice notice;
    return notice;
}

// This runs on every ShowModal because the same dialog is reused for other databases and for both
// modes. SetDisplayMode has to be called before ShowModal to take effect here.
void TCreateTableDlg::Configure()
{
    TTableCreator& creator = *FCommand->TableCreator();
    FColumns->setColumnHidden(clmDefault, !creator.SupportsDefaultValue());
    FColumns->setColumnHidden(clmNotNull, !creator.SupportsNotNull());
    FColumns->setColumnHidden(clmAutoIncrement, !creator.SupportsAutoIncrement());
    // Index 1 is the Indexes page, which is hidden when the creator has no index support.
    FPages->setTabVisible(1, creator.SupportsIndexes());

    const bool schemaVisible = FCommand->SchemaVisible();
    FSchemaLabel->setVisible(schemaVisible);
    FSchema->setVisible(schemaVisible);
    FSchema->clear();
    if (schemaVisible)
        FSchema->addItems(FCommand->Dictionary()->GetSchemas()->List());

    FMode->clear();
    FMode->addItems(FCommand->Design().ModeEntries());
    // The type list is copied because the Data Type delegate reads it later, each time an editor
    // is created.
    FTypeChoices = creator.FieldTypeList().List();

    for (QPushButton* button : {FInsertColumn, FDeleteColumn, FInsertIndex, FDeleteIndex})
        button->setVisible(!FDisplayMode);
    FTableName->setReadOnly(FDisplayMode);
    FMode->setEnabled(!FDisplayMode);
    FSchema->setEnabled(!FDisplayMode);
    // In display mode the grids cannot be edited at all. Otherwise a double-click, the edit key or
    // any typed key opens the editor.
    const auto triggers = FDisplayMode ? QAbstractItemView::NoEditTriggers
                                       : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                             | QAbstractItemView::AnyKeyPressed;
    FColumns->setEditTriggers(triggers);
    FIndexes->setEditTriggers(triggers);
}

void TCreateTableDlg::GridToDesign()
{
    TCreateTableDesign& design = FCommand->Design();
    // When the schema box is hidden, design.Schema is left as it was.
    if (FCommand->SchemaVisible())
        design.Schema = FSchema->currentText();
    design.TableName = FTableName->text();
    // The design is resized to the grid, so rows missing from the grid are dropped from the
    // design. Missing items read as empty or unchecked.
    design.Columns.resize(FColumns->rowCount());
    for (int r = 0; r < FColumns->rowCount(); ++r) {
        TDesignColumn& column = design.Columns[r];
        column.Name = Text(FColumns, r, clmFieldName);
        column.DataType = Text(FColumns, r, clmDataType);
        column.DefaultValue = Text(FColumns, r, clmDefault);
        column.NotNull = Checked(FColumns, r, clmNotNull);
        column.PrimaryKey = Checked(FColumns, r, clmPrimaryKey);
        column.AutoIncrement = Checked(FColumns, r, clmAutoIncrement);
    }
    design.Indexes.resize(FIndexes->rowCount());
    for (int r = 0; r < FIndexes->rowCount(); ++r) {
        TDesignIndex& index = design.Indexes[r];
        index.Name = Text(FIndexes, r, clmIndexName);
        index.Columns = Text(FIndexes, r, clmIndexColumns);
        index.IndexType = Text(FIndexes, r, clmIndexType);
    }
}

void TCreateTableDlg::DesignToGrid()
{
    const TCreateTableDesign& design = FCommand->Design();
    // The previous FFilling value is restored rather than set to false, so a fill running inside
    // another keeps the outer one's guard.
    const bool wasFilling = FFilling;
    FFilling = true;
    if (FCommand->SchemaVisible())
        FSchema->setCurrentText(design.Schema);
    FTableName->setText(design.TableName);
    FMode->setCurrentText(design.ModeEntry);
    FColumns->setRowCount(static_cast<int>(design.Columns.size()));
    for (int r = 0; r < FColumns->rowCount(); ++r)
        WriteColumnRow(r);
    FIndexes->setRowCount(static_cast<int>(design.Indexes.size()));
    for (int r = 0; r < FIndexes->rowCount(); ++r)
        WriteIndexRow(r);
    FFilling = wasFilling;
}

// WriteColumnRow sets FFilling itself because ColumnItemChanged calls it directly. Without the
// guard, its new Not Null item would emit cellChanged and call ColumnItemChanged again.
void TCreateTableDlg::WriteColumnRow(int row)
{
    const TDesignColumn& column = FCommand->Design().Columns[row];
    const bool editable = !FDisplayMode;
    const bool wasFilling = FFilling;
    FFilling = true;
    SetText(FColumns, row, clmFieldName, column.Name, editable);
    SetText(FColumns, row, clmDataType, column.DataType, editable);
    SetText(FColumns, row, clmDefault, column.DefaultValue, editable);
    SetCheck(FColumns, row, clmNotNull, column.NotNull, editable);
    SetCheck(FColumns, row, clmPrimaryKey, column.PrimaryKey, editable);
    SetCheck(FColumns, row, clmAutoIncrement, column.AutoIncrement, editable);
    FFilling = wasFilling;
}

// The index grid has no cellChanged handler, so it needs no FFilling guard.
void TCreateTableDlg::WriteIndexRow(int row)
{
    const TDesignIndex& index = FCommand->Design().Indexes[row];
    const bool editable = !FDisplayMode;
    SetText(FIndexes, row, clmIndexName, index.Name, editable);
    SetText(FIndexes, row, clmIndexColumns, index.Columns, editable);
    SetText(FIndexes, row, clmIndexType, index.IndexType, editable);
}

void TCreateTableDlg::ModeChosen(const QString& entry)
{
    // The grid's edits are saved into the design first, so ApplyMode works on what the user sees.
    // The grid is then redrawn from the changed design.
    GridToDesign();
    FCommand->Design().ApplyMode(entry);
    DesignToGrid();
}

// Only Not Null clicks made by the user while the dialog is shown get through this guard. After
// SetNotNull the whole row is rewritten from the design, so the row shows whatever the design now
// holds.
void TCreateTableDlg::ColumnItemChanged(int row, int column)
{
    if (FFilling || !FCommand || column != clmNotNull)
        return;
    GridToDesign();
    FCommand->Design().SetNotNull(row, Checked(FColumns, row, clmNotNull));
    WriteColumnRow(row);
}

void TCreateTableDlg::InsertColumn()
{
    GridToDesign();
    const int before = FColumns->rowCount();
    const int current = FColumns->currentRow();
    FCommand->Design().InsertColumn(current);
    DesignToGrid();
    // Example: with 3 rows and row 1 current, the new current row is min(2, 3) = 2. In an empty
    // grid, row 0 becomes current. With no current row (-1) in a non-empty grid, the result is
    // min(0, before) = 0.
    FColumns->setCurrentCell(before == 0 ? 0 : std::min(current + 1, before), clmFieldName);
}

void TCreateTableDlg::DeleteColumn()
{
    GridToDesign();
    const QString message = FCommand->Design().DeleteColumn(FColumns->currentRow());
    // When the design refuses the deletion it returns a message. The grid then already matches the
    // design through GridToDesign, so it is not redrawn.
    if (!message.isEmpty()) {
        ShowMessage(message);
        return;
    }
    DesignToGrid();
}

void TCreateTableDlg::InsertIndex()
{
    GridToDesign();
    const int before = FIndexes->rowCount();
    const int current = FIndexes->currentRow();
    FCommand->Design().InsertIndex(current);
    DesignToGrid();
    FIndexes->setCurrentCell(before == 0 ? 0 : std::min(current + 1, before), clmIndexName);
}

void TCreateTableDlg::DeleteIndex()
{
    GridToDesign();
    const QString message = FCommand->Design().DeleteIndex(FIndexes->currentRow());
    if (!message.isEmpty()) {
        ShowMessage(message);
        return;
    }
    DesignToGrid();
}

void TCreateTableDlg::ViewSql()
{
    // The button face switches to View SQL even when there is no command.
    FViewSql->setDefaultAction(FViewSqlAction);
    if (!FCommand)
        return;
    GridToDesign();
    QString text = FCommand->ViewSql();
    // The statements are converted to "\n" line ends before they are shown in the plain-text view.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    FSql->setPlainText(text);
    FPanels->setCurrentWidget(FSql);
}

void TCreateTableDlg::ViewForm()
{
    FViewSql->setDefaultAction(FViewFormAction);
    FPanels->setCurrentWidget(FPages);
}

void TCreateTableDlg::OkPressed()
{
    // In display mode OK only closes the dialog, with nothing created.
    if (FDisplayMode) {
        accept();
        return;
    }
    GridToDesign();
    const TCreateTableCommand::TOutcome outcome = FCommand->Create();
    // A problem in the design keeps the dialog open, and ShowProblem points the user at the place
    // it names.
    if (!outcome.Problem.IsEmpty()) {
        ShowProblem(outcome.Problem);
        return;
    }
    // The statements are shown whether or not the creation succeeded. Only success closes the
    // dialog and sets FCreated, which ShowModal turns into the notice.
    TSqlMessageForm::Execute(outcome.Created, FCommand->TableCreator()->GetStatementsText(), this);
    if (outcome.Created) {
        FCreated = true;
        accept();
    }
}

void TCreateTableDlg::ShowProblem(const TDesignProblem& problem)
{
    // The form is brought back, even if the SQL view was showing. Focus goes to the table name
    // unless the problem names a column or index row.
    ViewForm();
    QWidget* focus = FTableName;
    if (problem.Place == TDesignProblem::ColumnRow || problem.Place == TDesignProblem::IndexRow) {
        const bool columns = problem.Place == TDesignProblem::ColumnRow;
        QTableWidget* grid = columns ? FColumns : FIndexes;
        FPages->setCurrentIndex(columns ? 0 : 1);
        focus = grid;
        if (problem.Row >= 0) {
            int column = 0;
            // The column is the one whose header caption equals problem.Cell, and the last match
            // wins. When nothing matches, column 0 is used.
            for (int c = 0; c < grid->columnCount(); ++c)
                if (grid->horizontalHeaderItem(c)->text() == problem.Cell)
                    column = c;
            grid->setCurrentCell(problem.Row, column);
            grid->scrollToItem(grid->item(problem.Row, 0));
        }
    }
    // Focus is set both before and after the message, so the keyboard ends up on the problem's
    // place once the message box closes.
    focus->setFocus();
    ShowMessage(problem.Message);
    focus->setFocus();
}

void TCreateTableDlg::ShowMessage(const QString& text)
{
    ShowTargetMessage(this, text);
}

bool TCreateTableDlg::CreateNewTable(TDBObjectFactory& factory, QString* tableName, QWidget* parent)
{
    TNewTableCreator creator(factory);
    TCreateTableDlg dialog(parent);
    creator.SetView(&dialog);
    const bool created = creator.CreateTable();
    // The table name is written even when no table was created; it is whatever the creator holds.
    if (tableName)
        *tableName = creator.TableName();
    return created;
}

void TCreateTableDlg::ShowTableStruct(TDBObjectFactory& factory, const QString& schema, const QString& table,
                                      QWidget* parent)
{
    std::unique_ptr<TTableCreator> creator = CreateTableCreatorFor(factory);
    std::unique_ptr<TTableInfo> info = factory.GetDictionary().GetTableInfo(schema, table);
    TCreateTableCommand command;
    command.SetDictionary(&factory.GetDictionary());
    command.SetTableCreator(creator.get());
    TCreateTableDlg dialog(parent);
    // The dialog is local and goes away on return. Display mode is set before the command shows
    // it, so Configure makes it read-only.
    dialog.SetDisplayMode(true);
    command.SetView(&dialog);
    command.ShowForTableInfo(*info);
}
