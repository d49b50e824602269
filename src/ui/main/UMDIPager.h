// SPDX-License-Identifier: MIT
#pragma once
// The tab strip "pgcChild" over the child windows of the main window's
// multiple-document area: one tab per child, matched by a tag that both carry.
// Closing the first tab activates the last, closing another the one before
// it; the strip hides when no tab remains. Each tab has a popup with "Close"
// and "Rename".

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QTabBar;
class QWidget;

class TMDIPager : public QObject {
    Q_OBJECT
public:
    using TChildCreator = std::function<std::unique_ptr<QWidget>()>;

    TMDIPager(QMdiArea& area, QTabBar& tabs, QObject* parent = nullptr);

    // Creates a child with create, maximized, with a tab of the caption. When
    // it cannot be created: the "System Error" box, and null.
    QWidget* OpenChild(const TChildCreator& create, const QString& caption);
    int Count() const;
    QWidget* Child(int index) const;
    QWidget* ActiveChild() const;
    int ActiveIndex() const;
    void Activate(int index);
    void Close(int index);
    // Every child, from the last to the first.
    void CloseAll();
    // The tab and its child take the name; a name of blanks changes nothing.
    void Rename(int index, const QString& name);
    // "Rename Tab Name" for the tab.
    void AskRename(int index);
    QMenu* TabMenu() const { return FTabMenu; }

signals:
    // A child is about to go; its tab is gone already.
    void ChildClosing(QWidget* child);

private:
    friend class TMDIChildWindow;
    void OnChildClosed(quintptr tag);
    void OnAreaActivated(QMdiSubWindow* window);
    void ShowTabMenu(const QPoint& pos);
    int IndexOfTag(quintptr tag) const;
    QMdiSubWindow* WindowOfTag(quintptr tag) const;
    quintptr TagAt(int index) const;

    QMdiArea& FArea;
    QTabBar& FTabs;
    QMenu* FTabMenu;
    int FMenuIndex = -1;
    quintptr FNextTag = 1;
};
