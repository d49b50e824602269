// SPDX-License-Identifier: MIT
#include "UInteractiveApplication.h"

#include "UAccessLogonForm.h"
#include "UAccessibility.h"
#include "UAmbertide.h"
#include "UDBLogon.h"
#include "UErrorReport.h"
#include "UErrorReportDlg.h"
#include "UException.h"
#include "ULogonBatchFileCreateDlg.h"
#include "UMainForm.h"
#include "UPostgresLogonForm.h"
#include "UProductInfo.h"
#include "USourcePages.h"
#include "UTargetClasses.h"
#include "UWizardStandIns.h"

#include <QFileInfo>
#include <QMessageBox>

// The window icon is set on the application, so it becomes the default for every top-level window
// that sets none of its own.
TInteractiveApplication::TInteractiveApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    InstallAccessibility();
    setWindowIcon(ProductInfo::ProgramIcon());
}

bool TInteractiveApplication::notify(QObject* receiver, QEvent* event)
{
    // Qt does not let exceptions leave an event handler, so they are caught here. EAbort is
    // dropped silently. A std::exception reaches HandleException with its message, and anything
    // else arrives as "Unknown error". Without an application object the error is dropped.
    try {
        return QApplication::notify(receiver, event);
    } catch (const EAbort&) {
    } catch (const std::exception& e) {
        if (TApp* app = AppObject())
            app->HandleException(ExceptionMessage(e));
    } catch (...) {
        if (TApp* app = AppObject())
            app->HandleException(QStringLiteral("Unknown error"));
    }
    // Reached only after a caught exception; the event counts as not handled.
    return false;
}

QString DesktopSessionFile(const QStringList& arguments)
{
    // Anything but exactly one argument, or an argument holding "=", yields "". For example,
    // {"a.jif", "b.jif"} gives "".
    if (arguments.size() != 1 || arguments.first().contains(QLatin1Char('=')))
        return QString();
    const QFileInfo file(arguments.first());
    const QString suffix = file.suffix().toLower();
    // The suffix test ignores case, so "Run.JIN" qualifies. A folder named "x.jif" fails isFile.
    if ((suffix != QLatin1String("jif") && suffix != QLatin1String("jin")) || !file.isFile())
        return QString();
    return file.absoluteFilePath();
}

void InstallInteractiveRoad(const QString& startupSession)
{
    RegisterSourcePages();
    RegisterTargetClasses();
    RegisterAccessLogonForm();
    RegisterPostgresLogonForm();
    SetErrorReportHandler([](const QString& message) { TErrorReportDlg::Execute(message); });
    InstallBatchFileDialog();
    TDBLogon::SetMessageHandler([](const QString& message) {
        QMessageBox::warning(QApplication::activeWindow(), QStringLiteral("Ambertide"), message);
    });
    // The session path is captured by value. The form lives on the stack until exec returns, and
    // is destroyed after that.
    TMarrowick::SetInteractiveRoad([startupSession] {
        // Last, so that the real pages registered at start-up keep their names.
        RegisterWizardStandIns();
        TMainForm form;
        form.SetStartupSession(startupSession);
        form.show();
        QApplication::exec();
    });
}
