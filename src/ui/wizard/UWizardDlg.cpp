// SPDX-License-Identifier: MIT
#include "UWizardDlg.h"

#include "UAccessibility.h"
#include "UGuarded.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QIntValidator>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QKeyEvent>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

// Qt::Window makes the wizard a top-level window even when it has a parent. The buttons follow a
// stretch, so they sit at the right, and buttons a subclass adds with AddButton go after Cancel.
TWizardDlg::TWizardDlg(QWidget* parent) : QWidget(parent, Qt::Window)
{
    // A page is a window of its own to assistive technology, named by its
    // caption (a plain widget would be a nameless "filler").
    MarkAccessibleWindow(this);
    setObjectName(QStringLiteral("WizardDlg"));
    resize(780, 540);
    auto* outer = new QVBoxLayout(this);
    auto* middle = new QHBoxLayout;
    FSteps = new QListWidget(this);
    FSteps->setObjectName(QStringLiteral("lvSteps"));
    FSteps->setAccessibleName(QStringLiteral("Steps"));
    // Fixed width and no focus, so Tab never stops on the step list; the list only shows where the
    // wizard is.
    FSteps->setFixedWidth(180);
    FSteps->setFocusPolicy(Qt::NoFocus);
    // The current step is the selected item; the others cannot be selected.
    FSteps->setSelectionMode(QAbstractItemView::SingleSelection);
    middle->addWidget(FSteps);
    FWorkArea = new QWidget(this);
    FWorkArea->setObjectName(QStringLiteral("pnlWork"));
    FWorkLayout = new QVBoxLayout(FWorkArea);
    // A left margin of 6 keeps the page's controls off the step list.
    FWorkLayout->setContentsMargins(6, 0, 0, 0);
    middle->addWidget(FWorkArea, 1);
    outer->addLayout(middle, 1);
    FButtonRow = new QHBoxLayout;
    FButtonRow->addStretch(1);
    outer->addLayout(FButtonRow);
    FBack = AddButton(QStringLiteral("btnBack"), QStringLiteral("&Back"));
    FNext = AddButton(QStringLiteral("btnNext"), QStringLiteral("&Next"));
    FCancel = AddButton(QStringLiteral("btnCancel"), QStringLiteral("&Cancel"));
    // Enter presses Next. AddButton turns autoDefault off on every button it makes, so a focused
    // button does not take Enter away from Next.
    FNext->setDefault(true);
    // The handlers are optional: an unset OnBack or OnNext makes the click do nothing, and a set
    // one runs through Guarded.
    connect(FBack, &QPushButton::clicked, this, [this] { Guarded([this] { if (OnBack) OnBack(); }); });
    connect(FNext, &QPushButton::clicked, this, [this] { Guarded([this] { if (OnNext) OnNext(); }); });
    // Cancel goes through close(), so closeEvent and its OnCloseQuery decide, just as for the
    // window's own close button.
    connect(FCancel, &QPushButton::clicked, this, [this] { close(); });
}

TWizardDlg::~TWizardDlg() = default;

QPushButton* TWizardDlg::AddButton(const QString& name, const QString& caption)
{
    auto* button = new QPushButton(caption, this);
    button->setObjectName(name);
    button->setAutoDefault(false);
    FButtonRow->addWidget(button);
    return button;
}

// Turns a "caption|pattern|caption|pattern" filter into Qt's ";;" form by keeping the even-indexed
// parts. Example: "Logs (*.log)|*.log|All (*)|*" splits into four parts, and indices 0 and 2 give
// "Logs (*.log);;All (*)". A filter with no '|' yields a single part and no pairs, so it is
// returned unchanged. A trailing unpaired part is dropped.
QString FileDialogFilter(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList entries;
    for (int i = 0; i + 1 < parts.size(); i += 2)
        entries.append(parts[i]);
    return entries.isEmpty() ? filter : entries.join(QStringLiteral(";;"));
}

// A modal warning with only OK that blocks until closed. The parent may be any widget, such as the
// session save dialog.
void TWizardDlg::ShowMessage(QWidget* parent, const QString& text)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Ambertide"), text, QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("MessageDlg"));
    box.exec();
}

// The edit and its "..." button share a box with no margins. The caller lays out
// edit->parentWidget() so that both move together. The button's object and accessible names are
// the edit's with "Browse" added.
QLineEdit* TWizardDlg::AddFileEdit(QWidget* parent, const QString& name, const QString& caption, const QString& filter,
                                   TPathKind kind)
{
    auto* box = new QWidget(parent);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    auto* edit = new QLineEdit(box);
    edit->setObjectName(name);
    edit->setAccessibleName(caption);
    auto* browse = new QToolButton(box);
    browse->setObjectName(name + QStringLiteral("Browse"));
    browse->setText(QStringLiteral("..."));
    browse->setAccessibleName(caption + QStringLiteral(" Browse"));
    row->addWidget(edit, 1);
    row->addWidget(browse);
    // Queued: a press through assistive technology returns before the file dialog's modal loop.
    connect(browse, &QToolButton::clicked, edit, [edit, caption, filter, kind] {
        // The edit is the connection's context, so the handler goes away with the edit. The dialog
        // starts at the trimmed text and is parented to the edit's window.
        const QString start = edit->text().trimmed();
        QString chosen;
        switch (kind) {
        case TPathKind::SaveFile:
            // DontConfirmOverwrite lets an existing file be picked without Qt asking first, unlike
            // the session save dialog.
            chosen = QFileDialog::getSaveFileName(edit->window(), caption, start, FileDialogFilter(filter), nullptr,
                                                  QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite);
            break;
        case TPathKind::OpenFile:
            chosen = QFileDialog::getOpenFileName(edit->window(), caption, start, FileDialogFilter(filter), nullptr,
                                                  QFileDialog::DontUseNativeDialog);
            break;
        case TPathKind::Folder:
            chosen = QFileDialog::getExistingDirectory(edit->window(), caption, start,
                                                       QFileDialog::DontUseNativeDialog | QFileDialog::ShowDirsOnly);
            break;
        }
        // An empty result means the dialog was cancelled, and the edit keeps its text.
        if (!chosen.isEmpty())
            edit->setText(chosen);
    }, Qt::QueuedConnection);
    return edit;
}

// Rebuilds the list from scratch on each call. An index outside the steps marks no item and
// selects none, because item() gives null; the window title then stays as it was.
void TWizardDlg::SetSteps(const QList<TWizardStep>& steps, int index)
{
    FSteps->clear();
    // Each step shows its name and, below it, its comment; the current one is marked.
    for (int i = 0; i < steps.size(); ++i) {
        // first is the step's name and second its comment, shown on an indented second line.
        auto* item = new QListWidgetItem(steps[i].first + QStringLiteral("\n    ") + steps[i].second, FSteps);
        if (i == index) {
            QFont font = item->font();
            font.setBold(true);
            item->setFont(font);
            // The "> " prefix marks the current step in the text itself as well as in bold.
            item->setText(QStringLiteral("> ") + item->text());
        } else {
            // Enabled but not selectable, so a click cannot move the selection off the current
            // step.
            item->setFlags(Qt::ItemIsEnabled);
        }
    }
    // Selected, not made current: a list's current item gets the focus of
    // assistive technology, and the lists of pages not on screen would each
    // announce their step as the wizard starts.
    if (QListWidgetItem* current = FSteps->item(index))
        current->setSelected(true);
    if (index >= 0 && index < steps.size())
        setWindowTitle(steps[index].first);
}

// Runs on every show, so each page opens with the focus on its first input.
void TWizardDlg::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    FocusFirstInput();
}

// Falls back to Next when nothing in the work area can take Tab focus.
void TWizardDlg::FocusFirstInput()
{
    // The first control of the work area in Tab order that can take the focus.
    for (QWidget* w = FWorkArea->nextInFocusChain(); w && w != FWorkArea; w = w->nextInFocusChain()) {
        // The focus chain runs through the whole window, so widgets outside the work area are
        // filtered out. The walk ends when it comes back round to the work area or the chain runs
        // out. isVisibleTo(this) judges visibility relative to the wizard.
        if (FWorkArea->isAncestorOf(w) && w->isVisibleTo(this) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
    FNext->setFocus(Qt::TabFocusReason);
}

void TWizardDlg::keyPressEvent(QKeyEvent* event)
{
    // Escape leaves the wizard as Cancel does, as a dialog's Escape does: only
    // when no control took the key first (an open drop-down list closes
    // itself with it, and the page stays).
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // On the convert page Cancel is hidden, so the Close button, found by its object name, is
        // pressed instead.
        QPushButton* leave = FCancel->isVisible() ? FCancel : findChild<QPushButton*>(QStringLiteral("btnClose"));
        // A disabled button, such as Close during a run, makes Escape do nothing.
        if (leave && leave->isEnabled())
            leave->click();
        // Accepted even when no button was pressed, so the key does not travel on to the parent.
        event->accept();
        return;
    }
    // Any other key, and Escape with a modifier, gets the default handling.
    QWidget::keyPressEvent(event);
}

void TWizardDlg::closeEvent(QCloseEvent* event)
{
    // With no OnCloseQuery the close is allowed; a handler that returns false keeps the window
    // open.
    bool allowed = true;
    Guarded([&] { allowed = !OnCloseQuery || OnCloseQuery(); });
    if (!allowed) {
        event->ignore();
        return;
    }
    // OnWizardClose runs only for an accepted close, after the event has been accepted.
    event->accept();
    Guarded([this] { if (OnWizardClose) OnWizardClose(); });
}

QLabel* TWizardDlg::Caption(const QString& text, QWidget* buddy, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    // The buddy lets the label's & mnemonic move the focus to its control.
    label->setBuddy(buddy);
    // Read before its control, as it stands left of or above it.
    ReadBefore(label, buddy);
    return label;
}

void TWizardDlg::Guarded(const std::function<void()>& handler)
{
    // Every handler call in this file passes through here to RunGuarded.
    RunGuarded(handler);
}

namespace {

// A progress bar with its percent label beside it.
QHBoxLayout* ProgressRow(QWidget* parent, const QString& barName, const QString& percentName, const QString& caption)
{
    auto* row = new QHBoxLayout;
    auto* bar = new QProgressBar(parent);
    bar->setObjectName(barName);
    bar->setAccessibleName(caption);
    // The bar draws no text of its own. The percent label beside it starts empty and is at least
    // 48 pixels wide.
    bar->setTextVisible(false);
    auto* percent = new QLabel(parent);
    percent->setObjectName(percentName);
    percent->setMinimumWidth(48);
    row->addWidget(bar, 1);
    row->addWidget(percent);
    // Returned without a parent; the caller adds it to a layout.
    return row;
}

}  // namespace

// These object names are the ones TConvertRowsSelectUIPackage and TConvertMiscUIPackage look up,
// so renaming a control makes binding throw.
TSummaryDlg::TSummaryDlg(QWidget* parent) : TWizardDlg(parent)
{
    setObjectName(QStringLiteral("SummaryDlg"));
    QWidget* area = WorkArea();
    auto* summary = new QPlainTextEdit(area);
    summary->setObjectName(QStringLiteral("memSummary"));
    summary->setAccessibleName(QStringLiteral("Summary"));
    summary->setReadOnly(true);
    summary->setMaximumHeight(90);
    WorkLayout()->addWidget(Caption(QStringLiteral("&Summary"), summary, area));
    WorkLayout()->addWidget(summary);

    auto* options = new QGroupBox(QStringLiteral("Options"), area);
    options->setObjectName(QStringLiteral("grpOptions"));
    auto* grid = new QGridLayout(options);
    auto* rows = new QComboBox(options);
    rows->setObjectName(QStringLiteral("cbbConvertRows"));
    // These two texts are the values the rows controller writes and compares.
    rows->addItems({QStringLiteral("All"), QStringLiteral("Part")});
    auto* count = new QLineEdit(options);
    count->setObjectName(QStringLiteral("edtConvertRows"));
    auto* skip = new QLineEdit(options);
    skip->setObjectName(QStringLiteral("edtSkipRows"));
    auto* errors = new QLineEdit(options);
    errors->setObjectName(QStringLiteral("edtErrorsToAllow"));
    for (QLineEdit* number : {count, skip, errors})
        number->setValidator(new QIntValidator(0, 2147483647, number));
    QLineEdit* log = AddFileEdit(options, QStringLiteral("edtLogFile"), QStringLiteral("Log File"),
                                 QStringLiteral("Log files (*.log);;All files (*)"));
    // Two caption and control pairs per row, in columns 0 to 3. The log file's box spans columns 1
    // to 3.
    grid->addWidget(Caption(QStringLiteral("Convert &Rows"), rows, options), 0, 0);
    grid->addWidget(rows, 0, 1);
    grid->addWidget(Caption(QStringLiteral("Row C&ount"), count, options), 0, 2);
    grid->addWidget(count, 0, 3);
    grid->addWidget(Caption(QStringLiteral("S&kip Rows"), skip, options), 1, 0);
    grid->addWidget(skip, 1, 1);
    grid->addWidget(Caption(QStringLiteral("&Errors To Allow"), errors, options), 1, 2);
    grid->addWidget(errors, 1, 3);
    grid->addWidget(Caption(QStringLiteral("&Log File"), log, options), 2, 0);
    grid->addWidget(log->parentWidget(), 2, 1, 1, 3);
    // The control columns take the spare width; the caption columns keep their natural size.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    WorkLayout()->addWidget(options);
    // Tab goes through the options row by row in reading order, ending at the log edit.
    setTabOrder(rows, count);
    setTabOrder(count, skip);
    setTabOrder(skip, errors);
    setTabOrder(errors, log);
}

void TSummaryDlg::FillSummary(const QString& description)
{
    // Found by the object name that TSummaryDlg's constructor gives it.
    findChild<QPlainTextEdit*>(QStringLiteral("memSummary"))->setPlainText(description);
}

TPreviewSummaryDlg::TPreviewSummaryDlg(QWidget* parent) : TSummaryDlg(parent)
{
    setObjectName(QStringLiteral("PreviewSummaryDlg"));
    auto* preview = new QTableWidget(WorkArea());
    preview->setObjectName(QStringLiteral("grdPreview"));
    // Tab leaves the grid in one step; the arrow keys move inside it.
    preview->setTabKeyNavigation(false);
    preview->setAccessibleName(QStringLiteral("Preview"));
    // Read-only: no trigger opens an editor in a cell.
    preview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Header sections are not highlighted for the selected cells.
    preview->horizontalHeader()->setHighlightSections(false);
    WorkLayout()->addWidget(Caption(QStringLiteral("&Preview"), preview, WorkArea()));
    // Stretch factor 1 gives the grid whatever height is left over.
    WorkLayout()->addWidget(preview, 1);
}

TConvertDlg::TConvertDlg(QWidget* parent) : TWizardDlg(parent)
{
    setObjectName(QStringLiteral("ConvertDlg"));
    // Next and Cancel are hidden, so Escape falls back to btnClose in keyPressEvent.
    NextButton()->hide();
    CancelButton()->hide();
    FStop = AddButton(QStringLiteral("btnStop"), QStringLiteral("&Stop"));
    FClose = AddButton(QStringLiteral("btnClose"), QStringLiteral("&Close"));
    FClose->setToolTip(QStringLiteral("Close wizard and see import results"));
    FSaveSession = AddButton(QStringLiteral("btnSaveSession"), QStringLiteral("S&ave Session"));
    FView = AddButton(QStringLiteral("btnView"), QStringLiteral("&View"));
    // Stop stays disabled until BeforeConvert.
    FStop->setEnabled(false);
    connect(FStop, &QPushButton::clicked, this, [this] { Guarded([this] { if (OnStop) OnStop(); }); });
    // Close goes through close(), like Cancel, so OnCloseQuery can keep the page open.
    connect(FClose, &QPushButton::clicked, this, [this] { close(); });
    connect(FSaveSession, &QPushButton::clicked, this, [this] { Guarded([this] { if (OnSaveSession) OnSaveSession(); }); });
    connect(FView, &QPushButton::clicked, this, [this] { Guarded([this] { if (OnView) OnView(); }); });

    QWidget* area = WorkArea();
    // Empty here and placed above the notify label and the progress row, so a subclass can add its
    // own rows above the page's.
    FItemArea = new QVBoxLayout;
    WorkLayout()->addLayout(FItemArea);
    auto* notify = new QLabel(area);
    notify->setObjectName(QStringLiteral("lblNotify"));
    notify->setWordWrap(true);
    WorkLayout()->addWidget(notify);
    WorkLayout()->addLayout(ProgressRow(area, QStringLiteral("pbConvert"), QStringLiteral("lblPercent"),
                                        QStringLiteral("Convert progress")));
    auto* message = new QLabel(area);
    message->setObjectName(QStringLiteral("lblMessage"));
    message->setWordWrap(true);
    WorkLayout()->addWidget(message);
    auto* output = new QPlainTextEdit(area);
    output->setObjectName(QStringLiteral("memOutput"));
    output->setAccessibleName(QStringLiteral("Output"));
    output->setReadOnly(true);
    output->setLineWrapMode(QPlainTextEdit::NoWrap);
    WorkLayout()->addWidget(Caption(QStringLiteral("&Output"), output, area));
    WorkLayout()->addWidget(output, 1);
}

// While a run goes, only Stop can be pressed. AfterConvert sets the reverse state, so the two
// calls come in pairs around each run.
void TConvertDlg::BeforeConvert()
{
    for (QPushButton* b : {BackButton(), FClose, FSaveSession, FView})
        b->setEnabled(false);
    FStop->setEnabled(true);
}

void TConvertDlg::AfterConvert()
{
    for (QPushButton* b : {BackButton(), FClose, FSaveSession, FView})
        b->setEnabled(true);
    FStop->setEnabled(false);
}

// Puts the files' notify label, progress row and message in the item area, above the page's own.
// Their names (pbItems, lblItemPercent, lblItemMessage) differ from the page's, so each can be
// found separately.
TOutputAllDlg::TOutputAllDlg(QWidget* parent) : TConvertDlg(parent)
{
    setObjectName(QStringLiteral("OutputAllDlg"));
    QWidget* area = WorkArea();
    auto* notify = new QLabel(area);
    notify->setObjectName(QStringLiteral("lblItemNotify"));
    QHBoxLayout* row = ProgressRow(area, QStringLiteral("pbItems"), QStringLiteral("lblItemPercent"),
                                   QStringLiteral("Files progress"));
    auto* message = new QLabel(area);
    message->setObjectName(QStringLiteral("lblItemMessage"));
    message->setWordWrap(true);
    ItemArea()->addWidget(notify);
    ItemArea()->addLayout(row);
    ItemArea()->addWidget(message);
    // The files' progress stands above the page's own: read it first too.
    ReadInLayoutOrder(WorkLayout());
}
