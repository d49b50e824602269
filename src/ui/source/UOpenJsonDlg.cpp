// SPDX-License-Identifier: MIT
#include "UOpenJsonDlg.h"

#include "UAccessibility.h"

#include "UJsonHighlighter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

// A file row sits above a two-pane splitter. The left pane holds the Show As box, the node tree
// and a hidden text view. The right pane holds the facts row, the array option and the preview
// grid. Each control's object name is the key other code uses to find it.
TOpenJsonDlg::TOpenJsonDlg(QWidget* parent) : TWizardDlg(parent)
{
    setObjectName(QStringLiteral("OpenJsonDlg"));
    QWidget* area = WorkArea();

    auto* fileRow = new QHBoxLayout;
    QLineEdit* file = AddFileEdit(area, QStringLiteral("edtDataFile"), QStringLiteral("Open a JSON file"), FileFilter,
                                  TPathKind::OpenFile);
    QLabel* fileLabel = Caption(QStringLiteral("&Open a JSON file"), file, area);
    fileLabel->setObjectName(QStringLiteral("lblDataFile"));
    fileRow->addWidget(fileLabel);
    // A stretch of 1 lets the file box's container take the row's spare width, while the caption
    // keeps its natural size.
    fileRow->addWidget(file->parentWidget(), 1);
    WorkLayout()->addLayout(fileRow);

    auto* splitter = new QSplitter(Qt::Horizontal, area);
    splitter->setObjectName(QStringLiteral("splSource"));
    splitter->setChildrenCollapsible(false);

    auto* left = new QWidget(splitter);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    auto* showAs = new QComboBox(left);
    showAs->setObjectName(QStringLiteral("cbbShowAs"));
    // The items are exactly "Struct" and "File", in that order, so "Struct" is at index 0.
    showAs->addItems({QStringLiteral("Struct"), QStringLiteral("File")});
    auto* showRow = new QHBoxLayout;
    showRow->addWidget(Caption(QStringLiteral("Show &As"), showAs, left));
    showRow->addWidget(showAs, 1);
    leftLayout->addLayout(showRow);
    auto* tree = new QTreeWidget(left);
    tree->setObjectName(QStringLiteral("tvNodes"));
    tree->setAccessibleName(QStringLiteral("Nodes"));
    // The tree has one column and no header, so each row shows a single node label.
    tree->setHeaderHidden(true);
    tree->setColumnCount(1);
    leftLayout->addWidget(tree, 1);
    auto* content = new QPlainTextEdit(left);
    content->setObjectName(QStringLiteral("edtFileContent"));
    content->setAccessibleName(QStringLiteral("File Content"));
    content->setReadOnly(true);
    content->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The tree and the text view share the left pane with equal stretch. Only the tree shows at
    // first.
    content->hide();
    // The highlighter is built on the text view's document and is not stored anywhere in this
    // dialog.
    new TJsonHighlighter(content->document());
    leftLayout->addWidget(content, 1);

    auto* right = new QWidget(splitter);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    auto* facts = new QGridLayout;
    auto* valueNode = new QLabel(right);
    valueNode->setObjectName(QStringLiteral("lblValueNode"));
    valueNode->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* rows = new QLabel(right);
    rows->setObjectName(QStringLiteral("lblRows"));
    auto* sublevel = new QComboBox(right);
    sublevel->setObjectName(QStringLiteral("cbbSublevel"));
    // The depths 1 to 5 are added as text, so an item's index is its depth minus one; index 2, for
    // example, is "3".
    for (int level = 1; level <= 5; ++level)
        sublevel->addItem(QString::number(level));
    // The captions label their values for screen readers.
    facts->addWidget(Caption(QStringLiteral("Value Node:"), valueNode, right), 0, 0);
    facts->addWidget(valueNode, 0, 1);
    facts->addWidget(Caption(QStringLiteral("Records:"), rows, right), 0, 2);
    facts->addWidget(rows, 0, 3);
    facts->addWidget(Caption(QStringLiteral("To &Sublevel"), sublevel, right), 0, 4);
    facts->addWidget(sublevel, 0, 5);
    auto* arrayTables = new QCheckBox(QStringLiteral("Nested arrays as child &tables"), right);
    arrayTables->setObjectName(QStringLiteral("chkArrayTables"));
    arrayTables->setToolTip(QStringLiteral("Each array member goes to a table of its own, TABLE_MEMBER, one row per "
                                           "element, instead of JSON text in one column."));
    // The option takes the whole second row, across all six columns of the facts grid.
    facts->addWidget(arrayTables, 1, 0, 1, 6);
    // Only the two value columns, 1 and 3, take spare width. The captions and the depth box keep
    // their natural widths.
    facts->setColumnStretch(1, 1);
    facts->setColumnStretch(3, 1);
    rightLayout->addLayout(facts);
    auto* sheet = new QTableWidget(right);
    sheet->setObjectName(QStringLiteral("grdSheet"));
    // Tab leaves the grid in one step; the arrow keys move inside it.
    sheet->setTabKeyNavigation(false);
    sheet->setAccessibleName(QStringLiteral("Preview"));
    // The preview is read-only, and with the vertical header hidden no row numbers show.
    sheet->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sheet->verticalHeader()->hide();
    rightLayout->addWidget(sheet, 1);

    splitter->addWidget(left);
    splitter->addWidget(right);
    // This is called only after both panes are in the splitter, so both are present for it.
    ReadSplitterInOrder(splitter);
    // The stretch factors give spare width in a 2:3 ratio: 500 extra pixels go 200 to the left
    // pane and 300 to the right.
    splitter->setStretchFactor(0, 2);
    splitter->setStretchFactor(1, 3);
    // With a stretch of 1, the splitter takes the work area's remaining height below the file row.
    WorkLayout()->addWidget(splitter, 1);
}
