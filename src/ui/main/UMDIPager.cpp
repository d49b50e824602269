// SPDX-License-Identifier: MIT
#include "UMDIPager.h"

#include "UException.h"
#include "ULog.h"
#include "UProductInfo.h"
#include "UTabRenameDlg.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QTabBar>

namespace {
// Property name under which both a child widget and its frame carry their tag. The tab stores the
// same number as its data.
const char* const KTagProperty = "tag";
}  // namespace

// The frame of one child: tells the pager when it has really closed (a child
// that refuses to close keeps its tab).
class TMDIChildWindow : public QMdiSubWindow {
public:
    // WA_DeleteOnClose deletes the frame, and the child inside it, once a close is accepted. The
    // tag property lets WindowOfTag find the frame.
    TMDIChildWindow(TMDIPager& pager, quintptr tag) : FPager(pager), FTag(tag)
    {
        setAttribute(Qt::WA_DeleteOnClose);
        setProperty(KTagProperty, QVariant::fromValue(tag));
    }

protected:
    void closeEvent(QCloseEvent* event) override
    {
        // The base handler lets the child accept or refuse. Only an accepted close reaches the
        // pager, which then removes the tab.
        QMdiSubWindow::closeEvent(event);
        if (event->isAccepted())
            FPager.OnChildClosed(FTag);
    }

private:
    TMDIPager& FPager;
    quintptr FTag;
};

// The strip stays hidden until the first child opens. The popup is parented to the strip and is
// deleted with it.
TMDIPager::TMDIPager(QMdiArea& area, QTabBar& tabs, QObject* parent) : QObject(parent), FArea(area), FTabs(tabs)
{
    FTabs.setVisible(false);
    FTabs.setContextMenuPolicy(Qt::CustomContextMenu);
    FTabMenu = new QMenu(&FTabs);
    FTabMenu->setObjectName(QStringLiteral("pmTab"));
    QAction* close = FTabMenu->addAction(QStringLiteral("&Close"));
    close->setObjectName(QStringLiteral("actTabClose"));
    QAction* rename = FTabMenu->addAction(QStringLiteral("&Rename"));
    rename->setObjectName(QStringLiteral("actTabRename"));
    // The actions carry no index of their own, so they use FMenuIndex, which ShowTabMenu sets
    // before the popup appears.
    connect(close, &QAction::triggered, this, [this] { Close(FMenuIndex); });
    connect(rename, &QAction::triggered, this, [this] { AskRename(FMenuIndex); });
    // The strip and the area each follow the other. The signal blockers in Activate, OpenChild,
    // OnChildClosed and OnAreaActivated keep each change from echoing back.
    connect(&FTabs, &QTabBar::currentChanged, this, &TMDIPager::Activate);
    connect(&FTabs, &QWidget::customContextMenuRequested, this, &TMDIPager::ShowTabMenu);
    connect(&FArea, &QMdiArea::subWindowActivated, this, &TMDIPager::OnAreaActivated);
}

QWidget* TMDIPager::OpenChild(const TChildCreator& create, const QString& caption)
{
    // A throwing creator is logged. Both a throw and a null result end in the error box and a null
    // return.
    std::unique_ptr<QWidget> child;
    try {
        child = create();
    } catch (const std::exception& e) {
        TLog::Global().Error(ExceptionMessage(e));
    }
    if (!child) {
        QMessageBox box(QMessageBox::Critical, QStringLiteral("System Error"),
                        QStringLiteral("Form create error, please send mail to ") + ProductInfo::SupportAddress
                            + QStringLiteral("!"),
                        QMessageBox::Ok, FArea.window());
        box.setObjectName(QStringLiteral("SystemErrorBox"));
        box.exec();
        return nullptr;
    }
    // Tags start at 1 and only grow, so a closed child's tag never matches a new one. Missing tab
    // data reads as 0, which also matches nothing.
    const quintptr tag = FNextTag++;
    child->setProperty(KTagProperty, QVariant::fromValue(tag));
    child->setWindowTitle(caption);
    // The raw pointer is kept before release() hands ownership of the child to the frame.
    QWidget* widget = child.get();
    auto* window = new TMDIChildWindow(*this, tag);
    window->setWidget(child.release());
    window->setWindowTitle(caption);
    FArea.addSubWindow(window);
    {
        // Blocked so currentChanged does not run Activate halfway through setup. The frame is
        // activated explicitly below, after it is maximized.
        const QSignalBlocker block(&FTabs);
        const int index = FTabs.addTab(caption);
        FTabs.setTabData(index, QVariant::fromValue(tag));
        FTabs.setCurrentIndex(index);
    }
    FTabs.setVisible(true);
    window->showMaximized();
    FArea.setActiveSubWindow(window);
    return widget;
}

int TMDIPager::Count() const
{
    return FTabs.count();
}

quintptr TMDIPager::TagAt(int index) const
{
    return FTabs.tabData(index).value<quintptr>();
}

int TMDIPager::IndexOfTag(quintptr tag) const
{
    // A linear search over the tabs: after closes and renames, a tab's index has no fixed relation
    // to its tag.
    for (int i = 0; i < FTabs.count(); ++i)
        if (TagAt(i) == tag)
            return i;
    return -1;
}

QMdiSubWindow* TMDIPager::WindowOfTag(quintptr tag) const
{
    // Returns null once the frame has left the area.
    for (QMdiSubWindow* window : FArea.subWindowList())
        if (window->property(KTagProperty).value<quintptr>() == tag)
            return window;
    return nullptr;
}

QWidget* TMDIPager::Child(int index) const
{
    if (index < 0 || index >= FTabs.count())
        return nullptr;
    // Returns the inner widget, not the frame. An index out of range or a tab without a frame
    // gives null.
    QMdiSubWindow* window = WindowOfTag(TagAt(index));
    return window ? window->widget() : nullptr;
}

QWidget* TMDIPager::ActiveChild() const
{
    return Child(FTabs.currentIndex());
}

int TMDIPager::ActiveIndex() const
{
    return FTabs.currentIndex();
}

void TMDIPager::Activate(int index)
{
    if (index < 0 || index >= FTabs.count())
        return;
    // Blocked because setCurrentIndex would otherwise re-enter Activate through currentChanged.
    if (FTabs.currentIndex() != index) {
        const QSignalBlocker block(&FTabs);
        FTabs.setCurrentIndex(index);
    }
    if (QMdiSubWindow* window = WindowOfTag(TagAt(index))) {
        FArea.setActiveSubWindow(window);
        window->raise();
    }
}

void TMDIPager::Close(int index)
{
    if (index < 0 || index >= FTabs.count())
        return;
    // The close goes through TMDIChildWindow::closeEvent, so the tab goes only if the child
    // accepts.
    if (QMdiSubWindow* window = WindowOfTag(TagAt(index)))
        window->close();
}

void TMDIPager::CloseAll()
{
    // Going from the end keeps the indices of the tabs not yet visited valid as earlier ones are
    // removed. A child that refuses simply keeps its tab.
    for (int i = FTabs.count() - 1; i >= 0; --i)
        Close(i);
}

void TMDIPager::OnChildClosed(quintptr tag)
{
    // A tag already gone from the strip is ignored.
    const int closed = IndexOfTag(tag);
    if (closed < 0)
        return;
    QMdiSubWindow* window = WindowOfTag(tag);
    {
        const QSignalBlocker block(&FTabs);
        // The tab goes before ChildClosing is emitted. The blocker stops the strip's own pick of a
        // new current tab from activating anything.
        FTabs.removeTab(closed);
    }
    if (window)
        emit ChildClosing(window->widget());
    if (FTabs.count() == 0) {
        FTabs.setVisible(false);
        return;
    }
    // The strip's own choice would be the tab after the closed one.
    Activate(closed == 0 ? FTabs.count() - 1 : closed - 1);
}

void TMDIPager::OnAreaActivated(QMdiSubWindow* window)
{
    if (!window)
        return;
    // This keeps the strip in step when the user activates a frame in the area itself. A frame
    // without a matching tab gives -1 and changes nothing.
    const int index = IndexOfTag(window->property(KTagProperty).value<quintptr>());
    if (index >= 0 && index != FTabs.currentIndex()) {
        const QSignalBlocker block(&FTabs);
        FTabs.setCurrentIndex(index);
    }
}

void TMDIPager::Rename(int index, const QString& name)
{
    // A name such as "   " is ignored. Other names are stored as typed, without trimming.
    if (index < 0 || index >= FTabs.count() || name.trimmed().isEmpty())
        return;
    FTabs.setTabText(index, name);
    if (QMdiSubWindow* window = WindowOfTag(TagAt(index))) {
        window->setWindowTitle(name);
        // The tab, the frame and the child all take the name, so their captions stay the same.
        window->widget()->setWindowTitle(name);
    }
}

void TMDIPager::AskRename(int index)
{
    if (index < 0 || index >= FTabs.count())
        return;
    TTabRenameDlg dialog(FTabs.tabText(index), FArea.window());
    if (dialog.exec() == QDialog::Accepted)
        Rename(index, dialog.NewName());
}

void TMDIPager::ShowTabMenu(const QPoint& pos)
{
    // tabAt gives -1 away from any tab. The tab under the cursor is activated and remembered
    // first, so Close and Rename act on it.
    const int index = FTabs.tabAt(pos);
    if (index < 0)
        return;
    Activate(index);
    FMenuIndex = index;
    FTabMenu->popup(FTabs.mapToGlobal(pos));
}
