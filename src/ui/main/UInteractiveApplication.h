// SPDX-License-Identifier: MIT
#pragma once
// The application of the interactive road. Every error that escapes an event
// handler reaches the application object's exception hook instead of ending
// the program.

#include <QApplication>

class TInteractiveApplication : public QApplication {
    Q_OBJECT
public:
    // Installs what assistive technology finds beyond the toolkit's own.
    TInteractiveApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// A single program argument that is an existing ".jif" or ".jin" file (no
// "="), as the desktop passes a session file: its absolute path, else "".
QString DesktopSessionFile(const QStringList& arguments);

// Points the interactive road of the application object at the main window
// (opening startupSession in its wizard after the logon, when given), the
// error report at its dialog, and registers the logon window by name.
void InstallInteractiveRoad(const QString& startupSession = QString());
