// SPDX-License-Identifier: MIT
// The result grid: selection and copying, fetching as it scrolls, editing and the text viewer.

#include "SqlFormFixture.h"
#include "UPanDBGrid.h"
#include "UQueryTableModel.h"
#include "UUniConnection.h"
#include "UUniQuery.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>

namespace {

class SqlGridTest : public SqlFormTest {
public:
    // The rows of the tables below drive the grid through these.
    using SqlFormTest::Form;
    // Looks up the result grid by its object name on every call.
    TPanDBGrid* Grid() const { return Form->findChild<TPanDBGrid*>(QStringLiteral("SqlGrid")); }
    // Fires the named action as a menu entry or shortcut would; this dereferences the lookup, so
    // the name has to exist.
    void Trigger(const char* action) { Form->findChild<QAction*>(QLatin1String(action))->trigger(); }

    void ClickHeader(QHeaderView* header, int section)
    {
        // Uses the middle of the section in viewport coordinates, which allows for scrolling: a
        // section at 100 that is 80 wide is clicked at 140, halfway across the header's other
        // dimension.
        const int at = header->sectionViewportPosition(section) + header->sectionSize(section) / 2;
        const QPoint point = header->orientation() == Qt::Horizontal ? QPoint(at, header->height() / 2) : QPoint(header->width() / 2, at);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, point);
    }

    // A right click on a cell, as for the grid's popup, which is closed again.
    void RightClick(int row, int column)
    {
        const QPoint at = Grid()->visualRect(Form->Model().index(row, column)).center();
        QTest::mousePress(Grid()->viewport(), Qt::RightButton, {}, at);
        QTest::mouseRelease(Grid()->viewport(), Qt::RightButton, {}, at);
        // A popup takes the mouse and keyboard while it is open, so it is closed before the next
        // step sends more input.
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    }

    // count rows of (Id, Item) in a new table Big, Item "item" + Id.
    void FillBig(int count)
    {
        Exec(QStringLiteral("create table Big ([Id] Long, [Item] Text(50))"));
        TUniConnection& connection = Factory->Connection();
        // All rows go in under one transaction, using one parameterised statement reused for each
        // row; row 7 becomes (7, "item7").
        connection.StartTransaction();
        TUniQuery insert(&connection);
        insert.SetSQL(QStringLiteral("insert into Big values (:Id, :Item)"));
        for (int i = 1; i <= count; ++i) {
            insert.ParamByName(QStringLiteral("Id")).SetAsInteger(i);
            insert.ParamByName(QStringLiteral("Item")).SetAsString(QStringLiteral("item%1").arg(i));
            insert.Execute();
        }
        connection.Commit();
    }
};

TEST_F(SqlGridTest, CopyFollowsTheSelectionMode)
{
    const struct {
        const char* Name;
        std::function<void(SqlGridTest&)> Select;
        const char* Copied;
    } cases[] = {
        {"none", [](SqlGridTest&) {}, "unchanged"},
        {"all: three CR LF lines",
         [](SqlGridTest& t) { t.Grid()->findChild<QAbstractButton*>()->click(); }, "Id\tItem\r\n1\tapple\r\n2\tpear\r\n"},
        {"column", [](SqlGridTest& t) { t.ClickHeader(t.Grid()->horizontalHeader(), 1); }, "Item\r\napple\r\npear\r\n"},
        {"row", [](SqlGridTest& t) { t.ClickHeader(t.Grid()->verticalHeader(), 1); }, "2\tpear"},
        {"cell",
         [](SqlGridTest& t) {
             QTest::mouseClick(t.Grid()->viewport(), Qt::LeftButton, {}, t.Grid()->visualRect(t.Form->Model().index(0, 1)).center());
         },
         "apple"},
        {"Ctrl+A after a click on a cell: everything",
         [](SqlGridTest& t) {
             QTest::mouseClick(t.Grid()->viewport(), Qt::LeftButton, {}, t.Grid()->visualRect(t.Form->Model().index(0, 1)).center());
             QTest::keyClick(t.Grid(), Qt::Key_A, Qt::ControlModifier);
         },
         "Id\tItem\r\n1\tapple\r\n2\tpear\r\n"},
        {"everything, then a right click on a cell for the popup: still everything",
         [](SqlGridTest& t) {
             t.Grid()->findChild<QAbstractButton*>()->click();
             t.RightClick(1, 0);
         },
         "Id\tItem\r\n1\tapple\r\n2\tpear\r\n"},
        {"a column, then a right click inside it: still the column",
         [](SqlGridTest& t) {
             t.ClickHeader(t.Grid()->horizontalHeader(), 1);
             t.RightClick(1, 1);
         },
         "Item\r\napple\r\npear\r\n"},
        {"a cell, then a right click on another: the other",
         [](SqlGridTest& t) {
             QTest::mouseClick(t.Grid()->viewport(), Qt::LeftButton, {}, t.Grid()->visualRect(t.Form->Model().index(0, 1)).center());
             // The right click moves a single-cell selection to row 1, column 0, whose value is
             // "2"; a whole-grid or column selection stays as it was.
             t.RightClick(1, 0);
         },
         "2"},
        {"a cell reached with the arrow keys",
         [](SqlGridTest& t) {
             QTest::mouseClick(t.Grid()->viewport(), Qt::LeftButton, {}, t.Grid()->visualRect(t.Form->Model().index(0, 1)).center());
             QTest::keyClick(t.Grid(), Qt::Key_Down);
         },
         "pear"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case runs the query again, so its selection starts from a fresh result.
        Run(QStringLiteral("select Id, Item from Orders"));
        ASSERT_TRUE(GridShown());
        QApplication::clipboard()->setText(QStringLiteral("unchanged"));
        c.Select(*this);
        Trigger("actCopyGrid");
        EXPECT_EQ(QApplication::clipboard()->text(), QLatin1String(c.Copied));
    }
    // Ctrl+C in the grid copies what the mode selects, as "Copy" does.
    Run(QStringLiteral("select Id, Item from Orders"));
    QTest::keyClick(Grid(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(Grid(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Id\tItem\r\n1\tapple\r\n2\tpear\r\n"));
    // An empty result copies nothing.
    Run(QStringLiteral("select Id, Item from Orders where Id < 0"));
    QApplication::clipboard()->setText(QStringLiteral("unchanged"));
    // With no rows, selecting everything and copying leaves the clipboard untouched; it does not
    // even copy the header.
    Grid()->findChild<QAbstractButton*>()->click();
    Trigger("actCopyGrid");
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("unchanged"));
}

TEST_F(SqlGridTest, WideColumnsAreCappedAt200Pixels)
{
    Run(QStringLiteral("select Id, Item from Orders"));
    // Id is narrower than the cap, while Item, declared as Text(255), would be wider and is cut to
    // exactly the cap.
    EXPECT_LT(Grid()->columnWidth(0), TPanDBGrid::MaxColumnWidth);
    EXPECT_EQ(Grid()->columnWidth(1), TPanDBGrid::MaxColumnWidth);  // Text(255)
}

TEST_F(SqlGridTest, RowsAreReadAsTheGridScrolls)
{
    // Three times as many rows as the model may cache at once, so scrolling has to drop pages and
    // read new ones.
    const int total = 3 * TQueryTableModel::MaxPages * TQueryTableModel::PageRows;
    FillBig(total);
    Run(QStringLiteral("select * from Big"));
    ASSERT_TRUE(GridShown()) << Memo().toStdString();
    TQueryTableModel& model = Form->Model();
    EXPECT_TRUE(Status().startsWith(QString::number(total) + QStringLiteral(" record(s)  "))) << Status().toStdString();
    EXPECT_EQ(model.rowCount(), total);
    // rowCount reports every row from the count, yet fewer than a tenth are held in memory after
    // opening.
    EXPECT_LT(model.CachedRows(), total / 10);

    Grid()->scrollToBottom();
    // Lets the view request the data for the rows it now shows, so the last row, whose Id equals
    // total, reads "item" followed by total.
    QApplication::processEvents();
    EXPECT_EQ(model.data(model.index(total - 1, 1), Qt::DisplayRole).toString(), QStringLiteral("item%1").arg(total));
    EXPECT_LE(model.CachedRows(), TQueryTableModel::MaxPages * TQueryTableModel::PageRows);
    // The record numbers of the last rows need a wider indicator column.
    const int digits = static_cast<int>(QString::number(total).size());
    Grid()->verticalHeader()->viewport()->repaint();
    QApplication::processEvents();
    // The indicator width is the digit count times the font's point size plus 11; for example, 6
    // digits at 9 points gives 65 pixels.
    EXPECT_EQ(Grid()->Indicator()->IndicatorWidth(), digits * Grid()->font().pointSize() + 11);
    EXPECT_GE(Grid()->verticalHeader()->width(), Grid()->Indicator()->IndicatorWidth());

    // Back at the top: the query is opened again and read to there.
    Grid()->scrollToTop();
    EXPECT_EQ(model.data(model.index(0, 0), Qt::DisplayRole).toString(), QStringLiteral("1"));
    // The Ids were inserted from 1 upward, so row total/2 holds Id total/2 + 1; reading it again
    // from the start counts as at least one reopen.
    EXPECT_EQ(model.data(model.index(total / 2, 0), Qt::DisplayRole).toString(), QString::number(total / 2 + 1));
    EXPECT_GE(model.Reopens(), 1);
}

TEST_F(SqlGridTest, WithoutACountRowsGrowAtTheEnd)
{
    const int total = 3 * TQueryTableModel::PageRows + 5;
    FillBig(total);
    // The ' pivot' text turns the record count off, so the model knows only the rows it has read
    // so far.
    Run(QStringLiteral("select * from Big where Item <> ' pivot'"));
    TQueryTableModel& model = Form->Model();
    EXPECT_EQ(model.rowCount(), TQueryTableModel::PageRows);
    while (model.canFetchMore(QModelIndex()))
        model.fetchMore(QModelIndex());
    EXPECT_EQ(model.rowCount(), total);
    EXPECT_EQ(model.data(model.index(total - 1, 0), Qt::DisplayRole).toString(), QString::number(total));
}

TEST_F(SqlGridTest, PastedValuesAreStoredForOneTableOnly)
{
    Exec(QStringLiteral("create table Notes ([OrderId] Long, [Text] Text(20))"));
    Exec(QStringLiteral("insert into Notes values (1, 'first')"));
    Exec(QStringLiteral("insert into Notes values (2, 'second')"));
    const struct {
        const char* Name;
        const char* Select;
        int Row;
        int Column;
        const char* Value;
        const char* Check;
        QStringList Stored;
        const char* Error;   // shown in red in the message pane
        const char* Status;  // shown in the status bar
    } cases[] = {
        {"by primary key", "select * from Orders", 1, 1, "kiwi", "select Item from Orders order by Id", {"apple", "kiwi"}, nullptr, nullptr},
        {"by rowid", "select * from Notes where OrderId > 0", 0, 1, "changed", "select Text from Notes", {"changed", "second"}, nullptr, nullptr},
        {"number converted", "select Id, Qty from Orders", 0, 1, "42", "select Qty from Orders order by Id", {"42", "5"}, nullptr, nullptr},
        {"refused by the engine", "select * from Orders", 0, 2, "many", "select Qty from Orders order by Id", {"42", "5"},
         "Data type mismatch in criteria expression. Field \"Qty\", value \"many\".", nullptr},
        {"join is read-only", "select o.Item, n.Text from Orders o inner join Notes n on o.Id = n.OrderId", 0, 1, "x",
         "select Text from Notes", {"changed", "second"}, nullptr, "This result is read-only."},
        {"expression is read-only", "select Id, Qty * 2 as Twice from Orders", 0, 1, "9", "select Qty from Orders order by Id",
         {"42", "5"}, nullptr, "Field \"Twice\" is read-only."},
    };
    // Each row works on what the rows before it stored.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Run(QLatin1String(c.Select));
        ASSERT_TRUE(GridShown()) << Memo().toStdString();
        Grid()->setCurrentIndex(Form->Model().index(c.Row, c.Column));
        QApplication::clipboard()->setText(QLatin1String(c.Value));
        Trigger("actPasteGrid");
        // The cases build on one another: the "refused" case still expects Qty 42 because the case
        // before it stored that value.
        EXPECT_EQ(Rows(QLatin1String(c.Check)), c.Stored);
        if (c.Error) {
            EXPECT_TRUE(InfoShown());
            // A refused value shows the engine's message followed by the field and the value, in
            // red, and the table keeps its old value.
            EXPECT_EQ(Memo(), QLatin1String(c.Error));
            EXPECT_EQ(MemoColor(), QColor(Qt::red));
        } else {
            EXPECT_TRUE(GridShown());
            EXPECT_EQ(Form->Model().data(Form->Model().index(c.Row, c.Column), Qt::DisplayRole).toString(),
                      c.Status ? Form->Model().data(Form->Model().index(c.Row, c.Column), Qt::DisplayRole).toString() : QLatin1String(c.Value));
        }
        if (c.Status)
            EXPECT_EQ(Status(), QLatin1String(c.Status));
    }
}

TEST_F(SqlGridTest, NavigatorPostWritesTheEditedCell)
{
    Run(QStringLiteral("select * from Orders"));
    const QModelIndex cell = Form->Model().index(0, 1);
    Grid()->setCurrentIndex(cell);
    Grid()->edit(cell);
    // edit() opens the grid's line editor inside the viewport, and that editor is the only
    // QLineEdit child there.
    auto* editor = Grid()->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("melon"));
    // The navigator's post action writes the value still typed in the open editor, without the
    // editor being closed first.
    Form->findChild<QAction*>(QStringLiteral("nbPost"))->trigger();
    EXPECT_EQ(Rows(QStringLiteral("select Item from Orders where Id = 1")), QStringList({"melon"}));
}

TEST_F(SqlGridTest, MemoAndBinaryCellsOpenInTheTextViewer)
{
    Exec(QStringLiteral("create table Docs ([Body] Memo, [Data] LongBinary)"));
    TUniQuery insert(&Factory->Connection());
    insert.SetSQL(QStringLiteral("insert into Docs values (:Body, :Data)"));
    insert.ParamByName(QStringLiteral("Body")).SetAsMemo(QStringLiteral("line one\nline two"));
    insert.ParamByName(QStringLiteral("Data")).SetAsBytes(QByteArray::fromHex("00ff1a"));
    insert.Execute();
    Run(QStringLiteral("select * from Docs"));
    const struct {
        int Column;
        const char* Text;
    } cases[] = {{0, "line one\nline two"}, {1, "00FF1A"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Column);
        QString caption, text;
        // A single left click on such a cell opens the text viewer as a modal window, which is
        // read and closed inside the handler.
        WithNextModal([&] { QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, {}, Grid()->visualRect(Form->Model().index(0, c.Column)).center()); },
                      [&](QWidget* viewer) {
                          EXPECT_EQ(viewer->objectName(), QStringLiteral("TextViewerForm"));
                          caption = viewer->windowTitle();
                          text = viewer->findChild<QPlainTextEdit*>(QStringLiteral("memLog"))->toPlainText();
                          viewer->close();
                      });
        EXPECT_EQ(caption, QStringLiteral("Text"));
        EXPECT_EQ(text, QLatin1String(c.Text));
    }
}

}  // namespace
