// SPDX-License-Identifier: MIT
#pragma once
// The target page and the create-table dialog over a fresh engine database:
// the product's application object (its factories and stores), the target
// database logged on in a temporary folder, JSON files written there.

#include "TestUtil.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

class TAmbertide;
class TDBObjectFactory;

using TModalHandler = std::function<void(QWidget* modal)>;

// Each time a modal window becomes the active one while trigger runs (again
// too, when a box over it closes), it goes to the next handler; returns the
// texts of the message boxes among them. A modal window left over when the
// handlers run out is rejected and reported as "unexpected <name>". Unless
// every handler is expected to run, fewer modal windows are no failure.
QStringList WithModals(const std::function<void()>& trigger, const std::vector<TModalHandler>& handlers,
                       bool everyHandler = true);
// A handler that closes a message box (or any dialog) with its default answer.
void CloseModal(QWidget* modal);

class QTableWidget;
// A grid cell's value set and read as a screen reader does: through the cell's
// accessible interface (the drop-down of a choice cell exists only while edited).
void SetCellText(QTableWidget* grid, int row, int column, const QString& text);
QString CellText(QTableWidget* grid, int row, int column);
// The entries of a choice cell's drop-down, as the user sees them when editing it.
QStringList CellChoices(QTableWidget* grid, int row, int column);

class TTargetTest : public ::testing::Test {
public:
    void SetUp() override;
    void TearDown() override;

    TDBObjectFactory& Factory() const;
    void Exec(const QString& sql);
    QStringList Rows(const QString& sql);
    QString WriteJson(const QString& name, const QByteArray& text);

    template <class T>
    static T* Find(QWidget* parent, const QString& name)
    {
        T* found = parent->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }

    TAmbertide* App = nullptr;
    TTestDir Dir;
    QString Database;
    QStringList Reports;  // error texts the application showed
};
