// SPDX-License-Identifier: MIT
#pragma once
// The main window over the product's application object: a temporary folder
// for database, SQL and workspace files, the logon window registered by name,
// the stand-in wizard pages, error reports collected, and modal windows
// answered from a timer.

#include "TestUtil.h"

#include <QStringList>
#include <functional>
#include <gtest/gtest.h>

class QWidget;
class TAmbertide;
class TMainForm;

class TMainFixture : public ::testing::Test {
public:
    void SetUp() override;
    void TearDown() override;

    // Runs action while every modal window that opens is handed to handler;
    // returns the texts of the message boxes seen.
    static QStringList WithModals(const std::function<void()>& action,
                                  const std::function<void(QWidget* modal)>& handler);
    // Fills the logon window with the file (and username) and connects; a
    // window still open afterwards is cancelled. The connect error goes to LogonError.
    void AnswerLogon(QWidget* modal, const QString& file, const QString& username = QString());
    // Logs on to a new file of the folder without the window.
    void LogonDirectly(const QString& name = QStringLiteral("main.accdb"));
    // Shows the window and lets its start-up (logon, launch dialog) run.
    static QStringList Start(TMainForm& form, const std::function<void(QWidget* modal)>& handler);
    // The same, cancelling every window the start-up opens.
    static void StartLoggedOn(TMainForm& form);
    // Starts the window with a session file as the desktop opens one:
    // returns the object names of the windows it opened, "summary" for the
    // wizard's summary page, each closed again.
    static QStringList StartWithSession(TMainForm& form, const QString& sessionFile);
    // A visible top-level window by object name, null when none.
    static QWidget* TopLevel(const QString& name);
    // Runs body on the interactive road (exception.log, error statistics).
    void InApp(const std::function<void()>& body);

    TAmbertide* App = nullptr;
    TTestDir Dir;
    QStringList Reports;
    QString LogonError;
};
