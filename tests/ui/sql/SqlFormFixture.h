// SPDX-License-Identifier: MIT
#pragma once
// A query window bound to a fresh engine database in a temporary folder.

#include "TestUtil.h"
#include "UDBObjectFactory.h"
#include "USqlForm.h"

#include <QPlainTextEdit>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

class SqlFormTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    int Exec(const QString& sql);
    QStringList Rows(const QString& sql);
    // Types the text into the editor and runs it.
    void Run(const QString& text);
    QPlainTextEdit* Editor() const;
    QString Memo() const;
    QColor MemoColor() const;
    QString Status() const;
    bool GridShown() const;
    bool InfoShown() const;

    TTestDir Dir;
    QString DBFile;
    std::unique_ptr<TDBObjectFactory> Factory;
    std::unique_ptr<TSqlForm> Form;
};

using TModalHandler = std::function<void(QWidget*)>;
// Hands the modal windows that open while trigger runs to the handlers, in turn.
void WithModals(const std::function<void()>& trigger, const std::vector<TModalHandler>& handlers);
inline void WithNextModal(const std::function<void()>& trigger, const TModalHandler& handle) { WithModals(trigger, {handle}); }
