// SPDX-License-Identifier: MIT
#pragma once
// A list of icons that nodes refer to by index, like the image list a tree
// of the original toolkit points at. It is a child object with its component
// name, so that tests find it as they find the controls.

#include <QIcon>
#include <QList>
#include <QObject>

class TImageList : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    void Add(const QIcon& icon) { FIcons.append(icon); }
    int Count() const { return FIcons.size(); }
    // An empty icon for an index out of range.
    QIcon Icon(int index) const { return FIcons.value(index); }

private:
    QList<QIcon> FIcons;
};

// The five images of the object tree, in the order of TDBObjectView::TImage:
// database, tables folder, views folder, table, view.
void FillDBObjectImages(TImageList& images);
