// SPDX-License-Identifier: MIT
#pragma once
// The batch dialogs over the product's application object: a fresh Access
// database with an Orders table, the target logon on it, a session over a
// two-row JSON file, a crontab stand-in over a store file, and a file opener
// that only records what it was asked to open.

#include "TestUtil.h"

#include <QStringList>
#include <functional>
#include <gtest/gtest.h>

class QWidget;
class TAmbertide;
class TAccessDBLogonOption;

class TBatchFixture : public ::testing::Test {
public:
    void SetUp() override;
    void TearDown() override;

    // A session importing orders.json (two rows) into Orders, in folder.
    QString WriteSession(const QString& folder, const QString& name);
    // The application's target logon.
    TAccessDBLogonOption& TargetLogon() const;
    QString OrdersCount() const;

    // Answers every modal dialog that opens while action runs: handler gets
    // the dialog, once per poll while it is the active one. Returns the texts
    // of the message boxes met, in order.
    static QStringList WithModals(const std::function<void()>& action,
                                  const std::function<void(QWidget* modal)>& handler);
    // Clicks the dialog's named button from the event loop, so that a modal
    // window the click opens does not block the handler.
    static void Press(QWidget* dialog, const QString& button);
    static void SetText(QWidget* dialog, const QString& edit, const QString& text);
    static QString Text(QWidget* dialog, const QString& control);

    TAmbertide* App = nullptr;
    TTestDir Dir;
    QString Database;
    QString CrontabStore;
    QStringList Opened;  // files handed to the desktop's default program
};
