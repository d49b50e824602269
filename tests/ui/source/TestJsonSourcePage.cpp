// SPDX-License-Identifier: MIT
// The JSON source page in "Import 1 File to 1 Table": the node tree, the
// data item and depth, the preview, the session round trip and the messages.

#include "SourcePagesFixture.h"
#include "TestCompress.h"

#include "UConvertSession.h"
#include "UConvertSessionViewConfiguration.h"
#include "UJsonSourceController.h"
#include "UJsonSourceView.h"
#include "UPartControllers.h"
#include "UJsonNodePath.h"
#include "UJsonObjectReader.h"
#include "UJsonSourceOptions.h"
#include "USourceSetOptions.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QTest>

namespace {

const QByteArray Nested = R"({"data": {"items": [
  {"id": 1, "name": "a", "size": {"w": 1, "h": {"cm": 10}}},
  {"id": 2, "name": "b", "size": {"w": 2, "h": {"cm": 20}}},
  {"id": 3, "name": "c", "size": {"w": 3, "h": {"cm": 30}}}
], "total": 3}})";

// Builds a JSON-lines text with one object per line, numbered from 1. For example, rows = 2 gives
// {"id":1,"name":"n1"} and {"id":2,"name":"n2"}, each ending in a newline. Zero or a negative
// count gives an empty array.
QByteArray JsonLines(int rows)
{
    QByteArray text;
    for (int i = 1; i <= rows; ++i)
        text += "{\"id\":" + QByteArray::number(i) + ",\"name\":\"n" + QByteArray::number(i) + "\"}\n";
    return text;
}

// The fixture finds the page's widgets by object name, reads the session's JSON options, and
// writes sessions for the nested file.
class TJsonSourcePageTest : public TSourcePagesFixture {
public:
    // The cast result is dereferenced without a check, so this must only be called while the
    // session's source is JSON. The file wizard's source page is asserted to be OpenJsonDlg for
    // that reason.
    TJsonSourceOptions& SourceOptions(TConvertWizard& wizard) const
    {
        return *dynamic_cast<TJsonSourceOptions*>(&wizard.Session().SourceSetOptions().SourceOptions());
    }
    static QTreeWidget* Tree(QWidget* page) { return page->findChild<QTreeWidget*>(QStringLiteral("tvNodes")); }
    // The QLabel found by name is dereferenced directly, so the name must exist on the page.
    static QString Label(QWidget* page, const char* name) { return page->findChild<QLabel*>(QLatin1String(name))->text(); }
    // The records of a JSON-lines file are counted on a thread of their own:
    // the records label once it shows them.
    static QString AwaitRows(QWidget* page)
    {
        (void)QTest::qWaitFor([page] { return Label(page, "lblRows").endsWith(QStringLiteral(" Rows")); }, 20000);
        // The result of qWaitFor is thrown away. After 20 seconds a count that never came shows up
        // as a wrong label text in the caller's EXPECT_EQ, not as a failure here.
        return Label(page, "lblRows");
    }
    // Walks down from the first top-level item, taking at each step the child whose first-column
    // text matches. It returns null once a step finds nothing, and the later steps then do
    // nothing. An empty list returns the top-level item itself.
    static QTreeWidgetItem* Node(QWidget* page, const QStringList& texts)
    {
        QTreeWidgetItem* node = Tree(page)->topLevelItem(0);
        for (const QString& text : texts) {
            QTreeWidgetItem* next = nullptr;
            // The scan stops at the first match, so two siblings with the same text always resolve
            // to the earlier one.
            for (int i = 0; node && i < node->childCount() && !next; ++i)
                if (node->child(i)->text(0) == text)
                    next = node->child(i);
            node = next;
        }
        return node;
    }
    // A session of the nested file with the given data item and depth.
    QString NestedSession(const QString& dataItem, int sublevel)
    {
        // The data file is written again on each call, so every session points at fresh content in
        // the test directory.
        const QString json = WriteText(QStringLiteral("nested.json"), Nested);
        // Writes the session file: JsonToTable from a file, the data item and sublevel under test,
        // destination table Orders, and a log file in the test directory.
        return WriteSession(QStringLiteral("nested.jif"),
                            {"ConvertType=JsonToTable", "SourceType=Json", "DestType=Table", "SourceStoreType=File",
                             "SourceFile=" + json, "DataItem=" + dataItem, "Sublevel=" + QString::number(sublevel),
                             "DestTable=Orders", "LoadType=0", "LogFile=" + Dir.File(QStringLiteral("run.log"))});
    }
};

// In each row the chain's "{}" element link does not start a segment of its own. It adds its
// position to the segment before it as ^n, so items followed by {"{}",0} becomes items^0. A member
// link's own position is never written: name at position 2 stays "name".
TEST(JsonNodePath, JoinsNamesAndElementPositions)
{
    struct Row {
        const char* name;
        QList<TJsonNodeLink> chain;
        QString path;
    };
    const Row rows[] = {
        {"root", {{"{}", 0}}, "{}"},
        {"member of an element", {{"{}", 0}, {"items", 1}, {"{}", 0}, {"name", 2}}, "{}|items^0|name"},
        {"element of the root array", {{"[]", 0}, {"{}", 3}}, "[]^3"},
        {"nested member", {{"{}", 0}, {"data", 0}, {"items", 0}}, "{}|data|items"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(TJsonNodePath::Of(row.chain), row.path);
    }
}

// The root segment gives no step. Each name becomes a step with index -1 unless it carries ^n.
// Both "{}" and an empty path give an empty list.
TEST(JsonNodePath, SplitsAPathIntoStepsFromTheRoot)
{
    struct Row {
        QString path;
        QList<TJsonPathStep> steps;
    };
    const Row rows[] = {
        {"{}", {}},
        {"", {}},
        {"{}|data|items", {{"data", -1}, {"items", -1}}},
        {"{}|items^0|name", {{"items", 0}, {"name", -1}}},
        // An index on the root reaches into the root's own elements.
        {"[]^3|id", {{"", 3}, {"id", -1}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path.toStdString());
        EXPECT_EQ(TJsonNodePath::Steps(row.path), row.steps);
    }
}

// Each row types a whole file name into the box and then checks the tree, the default data node,
// the record count, how many preview rows show, and the first preview row.
TEST_F(TJsonSourcePageTest, TypingAFileShowsItsTreeOnTheDefaultNodeAndItsPreview)
{
    struct Row {
        const char* name;
        QByteArray text;
        QStringList tree;
        QString valueNode;
        QString rows;
        int previewRows;
        QStringList firstRow;
    };
    // In the JSON-lines row, 25 records are counted but only 10 preview rows show. In the nested
    // row the root's single member "data" becomes the node, so its one record shows items as
    // compact JSON text and total as 3. The first column of each preview row is the row number,
    // which is why the array row reads 1, 1, a.
    const Row rows[] = {
        {"array", R"([{"id": 1, "name": "a"}, {"id": 2, "name": "b"}])",
         {"[]+*", "  {}+", "    id", "    name"}, "[]", "2 Rows", 2, {"1", "1", "a"}},
        {"json lines", JsonLines(25), {"[]+*", "  {}+", "    id", "    name"}, "[]", "25 Rows", 10, {"1", "1", "n1"}},
        {"one member", Nested, {"{}+", "  data*"}, "data", "1 Rows", 1, {"1", "[{\"id\":1,\"name\":\"a\",\"size\":{\"w\":1,\"h\":{\"cm\":10}}},{\"id\":2,\"name\":\"b\",\"size\":{\"w\":2,\"h\":{\"cm\":20}}},{\"id\":3,\"name\":\"c\",\"size\":{\"w\":3,\"h\":{\"cm\":30}}}]", "3"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto wizard = NewFileWizard();
        TWizardDlg* page = wizard->SourcePage();
        ASSERT_EQ(page->objectName(), QStringLiteral("OpenJsonDlg"));
        const QString file = WriteText(QLatin1String(row.name) + QStringLiteral(".json"), row.text);
        // Messages collects the message boxes raised inside the lambda. An empty list means a
        // readable file raises none while being typed.
        EXPECT_TRUE(Messages([&] { QTest::keyClicks(Find<QLineEdit>(page, QStringLiteral("edtDataFile")), file); })
                        .isEmpty());
        EXPECT_EQ(TreeLines(Tree(page)), row.tree);
        EXPECT_EQ(Label(page, "lblValueNode"), row.valueNode);
        // The label is awaited because the count of a lines file may arrive after the keystrokes
        // return.
        EXPECT_EQ(AwaitRows(page), row.rows);
        EXPECT_EQ(Find<QTableWidget>(page, QStringLiteral("grdSheet"))->rowCount(), row.previewRows);
        EXPECT_EQ(GridRow(page, QStringLiteral("grdSheet"), 0), row.firstRow);
        // The selection reached the session at once.
        EXPECT_EQ(SourceOptions(*wizard).GetFileName(), file);
    }
}

// The records of a JSON-lines file are counted aside: the first rows show
// before the count, the label follows it, and the count is the one a reader
// of the unchanged file takes afterwards instead of a pass of its own.
// Another name stops the count of the last file.
TEST_F(TJsonSourcePageTest, TheRecordsOfALinesFileAreCountedAsideOfTheFirstRows)
{
    auto wizard = NewFileWizard();
    TWizardDlg* page = wizard->SourcePage();
    auto* box = Find<QLineEdit>(page, QStringLiteral("edtDataFile"));
    // The big file holds 200000 records, so counting it takes long enough to show that the preview
    // does not wait for it.
    const QString big = WriteText(QStringLiteral("big.json"), JsonLines(200000));
    const QString small = WriteText(QStringLiteral("small.json"), JsonLines(3));
    box->setText(big);
    // Checked right after setText with no wait: the ten preview rows are there before the count.
    // Row 9 is the tenth record, so it reads 10, 10, n10.
    EXPECT_EQ(Find<QTableWidget>(page, QStringLiteral("grdSheet"))->rowCount(), 10);
    EXPECT_EQ(GridRow(page, QStringLiteral("grdSheet"), 9), (QStringList{"10", "10", "n10"}));
    EXPECT_EQ(AwaitRows(page), QStringLiteral("200000 Rows"));
    // The count is looked up by file name. 200000 here means the page's count was recorded for
    // this file.
    EXPECT_EQ(KnownJsonLineRecordCount(big), 200000);
    // A name that is no file yet, then another file: the page follows the typing.
    box->setText(big + QStringLiteral("x"));
    // A name that is not a file empties the rows label at once, with no wait.
    EXPECT_EQ(Label(page, "lblRows"), QString());
    box->setText(small);
    // After switching files the label must show 3, not a late result from the big file.
    EXPECT_EQ(AwaitRows(page), QStringLiteral("3 Rows"));
    // A node of one record is counted with its preview.
    Tree(page)->setCurrentItem(Node(page, {"{}", "name"}));
    // With a member of one record as the node, the count of 1 shows straight away, with no need to
    // await it.
    EXPECT_EQ(Label(page, "lblRows"), QStringLiteral("1 Rows"));
}

// Only a node with members or elements below it can be opened: a scalar
// member shows no expander, and the data node changes only when a node is
// chosen or opened.
TEST_F(TJsonSourcePageTest, OnlyNodesWithSomethingBelowThemCanBeOpened)
{
    auto wizard = NewFileWizard();
    TWizardDlg* page = wizard->SourcePage();
    QTest::keyClicks(Find<QLineEdit>(page, QStringLiteral("edtDataFile")),
                     WriteText(QStringLiteral("nested.json"), Nested));
    // Each parent is opened before its children are looked up: "data", then "items", then the
    // element "{}".
    Node(page, {"data"})->setExpanded(true);
    Node(page, {"data", "items"})->setExpanded(true);
    Node(page, {"data", "items", "{}"})->setExpanded(true);
    const struct {
        QStringList path;
        bool opens;
    } nodes[] = {{{"data"}, true},
                 {{"data", "items"}, true},
                 {{"data", "total"}, false},
                 {{"data", "items", "{}"}, true},
                 {{"data", "items", "{}", "size"}, true},
                 {{"data", "items", "{}", "id"}, false}};
    for (const auto& n : nodes) {
        SCOPED_TRACE(n.path.join(QLatin1Char('|')).toStdString());
        QTreeWidgetItem* node = Node(page, n.path);
        ASSERT_NE(node, nullptr);
        // ShowIndicator is Qt's expander policy. The scalars "total" and "id" must not have it,
        // while objects and arrays must.
        EXPECT_EQ(node->childIndicatorPolicy() == QTreeWidgetItem::ShowIndicator, n.opens);
    }
    // The last node opened was the element under items, so the data item becomes its path, with
    // the element's position written as ^0.
    EXPECT_EQ(SourceOptions(*wizard).DataItem(), QStringLiteral("{}|data|items^0"));
}

// A screen reader (or a desktop test tool) opens "data", then "items", by
// the items' actions: each step finds the item it was given.
TEST_F(TJsonSourcePageTest, NodesOpenOneAfterAnotherThroughTheAccessibleTree)
{
    auto wizard = NewFileWizard();
    TWizardDlg* page = wizard->SourcePage();
    QTest::keyClicks(Find<QLineEdit>(page, QStringLiteral("edtDataFile")),
                     WriteText(QStringLiteral("nested.json"), Nested));
    // The tree's accessible table interface lists its visible rows. Cell 0 of each row carries the
    // node's name.
    QAccessibleTableInterface* rows = QAccessible::queryAccessibleInterface(Tree(page))->tableInterface();
    // Scans the rows as they are at call time, so it is called again after each expand to see the
    // new rows. It returns null when no visible row has the name.
    const auto cellNamed = [rows](const QString& name) -> QAccessibleInterface* {
        for (int r = 0; r < rows->rowCount(); ++r)
            if (QAccessibleInterface* cell = rows->cellAt(r, 0); cell && cell->text(QAccessible::Name) == name)
                return cell;
        return nullptr;
    };
    QAccessibleInterface* data = cellNamed(QStringLiteral("data"));
    ASSERT_NE(data, nullptr);
    data->actionInterface()->doAction(QStringLiteral("Expand"));
    QAccessibleInterface* items = cellNamed(QStringLiteral("items"));
    ASSERT_NE(items, nullptr);
    items->actionInterface()->doAction(QStringLiteral("Expand"));
    // The "items" cell handle was taken before its own expand. It must still be valid, keep its
    // name and report itself expanded after the tree has changed.
    EXPECT_TRUE(items->isValid());
    EXPECT_EQ(items->text(QAccessible::Name), QStringLiteral("items"));
    EXPECT_TRUE(items->state().expanded);
    // Expanding through the accessible action also makes "items" the current node, the data node
    // and the counted node, with 3 records.
    EXPECT_EQ(Tree(page)->currentItem(), Node(page, {"data", "items"}));
    EXPECT_EQ(Label(page, "lblValueNode"), QStringLiteral("items"));
    EXPECT_EQ(Label(page, "lblRows"), QStringLiteral("3 Rows"));
}

// A preview cell shows its whole value: a short value of wide figures under
// a short name ("2021" under "y") was cut to "20…".
TEST_F(TJsonSourcePageTest, PreviewCellsShowTheirWholeValues)
{
    auto wizard = NewFileWizard();
    TWizardDlg* page = wizard->SourcePage();
    QTest::keyClicks(Find<QLineEdit>(page, QStringLiteral("edtDataFile")),
                     WriteText(QStringLiteral("years.json"), R"([{"y": 2021, "d": "2020-01-31", "w": "WWWWWWW"}])"));
    auto* grid = Find<QTableWidget>(page, QStringLiteral("grdSheet"));
    ASSERT_EQ(grid->rowCount(), 1);
    // The room a cell's delegate leaves its text.
    const int margins = 2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1);
    // Column 0 is skipped; it holds the row number.
    for (int c = 1; c < grid->columnCount(); ++c) {
        const QString text = grid->item(0, c)->text();
        SCOPED_TRACE(text.toStdString());
        // elidedText returns the text unchanged only when it fits the given width. Any ellipsis
        // means the column is too narrow.
        EXPECT_EQ(grid->fontMetrics().elidedText(text, Qt::ElideRight, grid->columnWidth(c) - margins), text);
    }
}

TEST_F(TJsonSourcePageTest, ChoosingANodeAndADepthShowsTheFlattenedColumnsAndNextStoresThem)
{
    auto wizard = NewFileWizard();
    TWizardDlg* page = wizard->SourcePage();
    const QString file = WriteText(QStringLiteral("nested.json"), Nested);
    QTest::keyClicks(Find<QLineEdit>(page, QStringLiteral("edtDataFile")), file);
    // The user opens "data" and picks "items".
    Node(page, {"data"})->setExpanded(true);
    // Opening "data" makes it current before "items" is chosen.
    EXPECT_EQ(Tree(page)->currentItem(), Node(page, {"data"}));
    Tree(page)->setCurrentItem(Node(page, {"data", "items"}));
    EXPECT_EQ(Label(page, "lblValueNode"), QStringLiteral("items"));
    EXPECT_EQ(Label(page, "lblRows"), QStringLiteral("3 Rows"));
    // At depth 1, "size" stays one column holding its object.
    EXPECT_EQ(GridHeader(page, QStringLiteral("grdSheet")), (QStringList{"id", "name", "size"}));
    Find<QComboBox>(page, QStringLiteral("cbbSublevel"))->setCurrentText(QStringLiteral("2"));
    // At depth 2, size is split into size.w and size.h. h's own member is a third level and stays
    // JSON text, so the third row's last cell is {"cm":30}.
    EXPECT_EQ(GridHeader(page, QStringLiteral("grdSheet")), (QStringList{"id", "name", "size.w", "size.h"}));
    EXPECT_EQ(GridRow(page, QStringLiteral("grdSheet"), 2), (QStringList{"3", "3", "c", "3", "{\"cm\":30}"}));

    // The path of a member under an element names the element's position.
    Node(page, {"data", "items"})->setExpanded(true);
    Node(page, {"data", "items", "{}"})->setExpanded(true);
    Tree(page)->setCurrentItem(Node(page, {"data", "items", "{}", "name"}));
    // Choosing a node reaches the session at once. The "{}" shown under items is its first
    // element, hence ^0.
    EXPECT_EQ(SourceOptions(*wizard).DataItem(), QStringLiteral("{}|data|items^0|name"));
    // Going back to "items" makes Next store items rather than the "name" member.
    Tree(page)->setCurrentItem(Node(page, {"data", "items"}));

    EXPECT_TRUE(Messages([&] { page->NextButton()->click(); }).isEmpty());
    EXPECT_TRUE(wizard->TargetPage()->isVisible());
    const TJsonSourceOptions& options = SourceOptions(*wizard);
    EXPECT_EQ(options.GetFileName(), file);
    EXPECT_EQ(options.DataItem(), QStringLiteral("{}|data|items"));
    EXPECT_EQ(options.Sublevel(), 2);
    // ItemName is the text of the chosen node, and the path is kept separately in DataItem.
    EXPECT_EQ(options.ItemName(), QStringLiteral("items"));
}

TEST_F(TJsonSourcePageTest, NestedArraysAsChildTablesIsAnOptionOfThePageAndOfTheSession)
{
    auto wizard = NewFileWizard();
    TWizardDlg* page = wizard->SourcePage();
    const QString file = WriteText(QStringLiteral("films.json"), R"([{"title": "A", "cast": ["Ann", "Bob"]},
 {"title": "B", "cast": [], "crew": [{"name": "Cy", "age": 40}]}])");
    QTest::keyClicks(Find<QLineEdit>(page, QStringLiteral("edtDataFile")), file);
    auto* option = Find<QCheckBox>(page, QStringLiteral("chkArrayTables"));
    // The "&" marks t as the keyboard mnemonic of the box.
    EXPECT_EQ(option->text(), QStringLiteral("Nested arrays as child &tables"));
    // The option starts off, and checking it reaches the session only on Next.
    EXPECT_FALSE(option->isChecked());
    option->setChecked(true);
    EXPECT_TRUE(Messages([&] { page->NextButton()->click(); }).isEmpty());
    EXPECT_TRUE(SourceOptions(*wizard).ArrayTables());
}

TEST_F(TJsonSourcePageTest, ASessionReopensOnItsNodeAndKeepsTheDepthItCannotShow)
{
    struct Row {
        const char* name;
        int sublevel;
        QStringList messages;
        QString depth;
    };
    const Row rows[] = {
        {"depth in the list", 2, {}, "2"},
        {"depth out of the list", 7, {"Can not set SubLevel to \"7\"."}, "1"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::unique_ptr<TConvertWizard> wizard;
        EXPECT_EQ(Messages([&] { wizard = Open(NestedSession(QStringLiteral("{}|data|items"), row.sublevel)); }),
                  row.messages);
        auto* source = dynamic_cast<T1To1Wizard*>(wizard.get())->SourcePage();
        // The reopened tree is opened down to the stored node "items", which is current. Its
        // element and the sibling "total" are shown.
        EXPECT_EQ(TreeLines(Tree(source)), (QStringList{"{}+", "  data+", "    items+*", "      {}", "    total"}));
        EXPECT_EQ(Label(source, "lblRows"), QStringLiteral("3 Rows"));
        EXPECT_EQ(Find<QComboBox>(source, QStringLiteral("cbbSublevel"))->currentText(), row.depth);
    }
}

// SetDataItem walks the path from the root and leaves the last node it reached as current.
// DataItem keeps the path exactly as given, even when the walk fails.
TEST_F(TJsonSourcePageTest, ANodeTheFileLacksIsNamedAndTheWalkStopsThere)
{
    struct Row {
        QString path;
        QString message;
        QString current;
    };
    const Row rows[] = {
        {"{}|data|nothing", "Node: \"nothing\" not exists.", "data"},
        // An array of objects shows one "{}" node: its first element.
        {"{}|data|items^1", "Node \"items\" child count is 1, index is 1", "data"},
        {"{}|data|items^0|size", "", "size"},
    };
    auto wizard = NewFileWizard();
    TWizardDlg* page = wizard->SourcePage();
    QTest::keyClicks(Find<QLineEdit>(page, QStringLiteral("edtDataFile")), WriteText(QStringLiteral("nested.json"), Nested));
    auto& sourceSet = dynamic_cast<T1ItemSourceSetController&>(
        wizard->Configuration().Controller(TConvertSessionViewConfiguration::SourceSet));
    TJsonSourceView& view = dynamic_cast<TJsonSourceController&>(sourceSet.Source()).JsonView();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path.toStdString());
        EXPECT_EQ(Messages([&] { view.SetDataItem(row.path); }),
                  row.message.isEmpty() ? QStringList() : QStringList{row.message});
        EXPECT_EQ(Tree(page)->currentItem()->text(0), row.current);
        EXPECT_EQ(view.DataItem(), row.path);
    }
    // NodePath of the current node rebuilds the same string that was set, so setting and reading a
    // path agree.
    EXPECT_EQ(view.NodePath(Tree(page)->currentItem()), QStringLiteral("{}|data|items^0|size"));
}

TEST_F(TJsonSourcePageTest, NextNamesAMissingOrEmptyFileAndStays)
{
    struct Row {
        const char* name;
        QString typed;
        QString message;
    };
    // Nothing is ever written to this name.
    const QString missing = Dir.File(QStringLiteral("nowhere.json"));
    const Row rows[] = {
        {"empty", "  ", "Please select data file."},
        {"missing", missing, "Json File: \"" + missing + "\" not exists."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto wizard = NewFileWizard();
        TWizardDlg* page = wizard->SourcePage();
        // Typing a name that is no file yet says nothing.
        EXPECT_TRUE(Messages([&] { QTest::keyClicks(Find<QLineEdit>(page, QStringLiteral("edtDataFile")), row.typed); })
                        .isEmpty());
        // Next raises exactly one message and does not show the target page.
        EXPECT_EQ(Messages([&] { page->NextButton()->click(); }), QStringList{row.message});
        EXPECT_TRUE(page->isVisible());
        EXPECT_FALSE(wizard->TargetPage()->isVisible());
    }
}

TEST_F(TJsonSourcePageTest, AFileThatCannotBeParsedShowsTheParserMessageAndThePageStaysUsable)
{
    auto wizard = NewFileWizard();
    TWizardDlg* page = wizard->SourcePage();
    auto* box = Find<QLineEdit>(page, QStringLiteral("edtDataFile"));
    // The second line has "]" where a value is expected, so the parser fails there.
    const QString broken = WriteText(QStringLiteral("broken.json"), "{\"a\": 1,\n \"b\": ]}");
    // The failure is gathered in Reports rather than through Messages. Exactly one report is
    // expected, and it names a line.
    InApp([&] { QTest::keyClicks(box, broken); });
    ASSERT_EQ(Reports.size(), 1);
    EXPECT_TRUE(Reports.first().contains(QStringLiteral("line"), Qt::CaseInsensitive)) << Reports.first().toStdString();
    const QString good = WriteText(QStringLiteral("good.json"), JsonLines(3));
    // After a parse failure the box still takes another file, and both the page and the session
    // follow it.
    box->setText(good);
    EXPECT_EQ(Label(page, "lblRows"), QStringLiteral("3 Rows"));
    EXPECT_EQ(SourceOptions(*wizard).GetFileName(), good);
}

TEST_F(TJsonSourcePageTest, ShowAsFileShowsTheTextInsteadOfTheTree)
{
    auto wizard = NewFileWizard();
    TWizardDlg* page = wizard->SourcePage();
    QTest::keyClicks(Find<QLineEdit>(page, QStringLiteral("edtDataFile")),
                     WriteText(QStringLiteral("lines.json"), JsonLines(3)));
    auto* text = Find<QPlainTextEdit>(page, QStringLiteral("edtFileContent"));
    // With "Show as" still on its first choice, the text view is hidden and the tree shows.
    EXPECT_FALSE(text->isVisible());
    Find<QComboBox>(page, QStringLiteral("cbbShowAs"))->setCurrentText(QStringLiteral("File"));
    EXPECT_TRUE(text->isVisible());
    EXPECT_FALSE(Tree(page)->isVisible());
    // The view shows the file's raw text, starting with its first record.
    EXPECT_TRUE(text->toPlainText().startsWith(QStringLiteral("{\"id\":1,\"name\":\"n1\"}")));
    Find<QComboBox>(page, QStringLiteral("cbbShowAs"))->setCurrentText(QStringLiteral("Struct"));
    EXPECT_TRUE(Tree(page)->isVisible());
}

// A compressed file shows on the page as its text does: tree, rows, preview
// and the file's text, the compression known by the first bytes alone.
TEST_F(TJsonSourcePageTest, ACompressedFileShowsItsTreeRowsAndText)
{
    // Each format gets its own wizard. The file ends in .json either way, so only the content
    // tells the compression.
    for (const QString& format : {QStringLiteral("gzip"), QStringLiteral("zstd")}) {
        SCOPED_TRACE(format.toStdString());
        auto wizard = NewFileWizard();
        TWizardDlg* page = wizard->SourcePage();
        // The 25 compressed records must give the same tree, count and first row as the plain
        // lines file above.
        const QString file = WriteText(format + QStringLiteral(".json"), Compress(format, JsonLines(25)));
        EXPECT_TRUE(Messages([&] { QTest::keyClicks(Find<QLineEdit>(page, QStringLiteral("edtDataFile")), file); })
                        .isEmpty());
        EXPECT_EQ(TreeLines(Tree(page)), QStringList({"[]+*", "  {}+", "    id", "    name"}));
        EXPECT_EQ(Label(page, "lblRows"), QStringLiteral("25 Rows"));
        EXPECT_EQ(GridRow(page, QStringLiteral("grdSheet"), 0), QStringList({"1", "1", "n1"}));
        Find<QComboBox>(page, QStringLiteral("cbbShowAs"))->setCurrentText(QStringLiteral("File"));
        EXPECT_TRUE(Find<QPlainTextEdit>(page, QStringLiteral("edtFileContent"))
                        ->toPlainText()
                        .startsWith(QStringLiteral("{\"id\":1,\"name\":\"n1\"}")));
    }
}

}  // namespace
