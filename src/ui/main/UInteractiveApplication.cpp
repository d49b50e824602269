#include "UInteractiveApplication.h"

#include "UAmbertide.h"
#include "UErrorReport.h"
#include "UErrorReportDlg.h"
#include "UException.h"
#include "ULogonBatchFileCreateDlg.h"
#include "UMainForm.h"
#include "USourcePages.h"
#include "UTargetClasses.h"

bool TInteractiveApplication::notify(QObject* receiver, QEvent* event)
{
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
    return false;
}

void InstallInteractiveRoad()
{
    RegisterSourcePages();
    RegisterTargetClasses();
    SetErrorReportHandler([](const QString& message) { TErrorReportDlg::Execute(message); });
    InstallBatchFileDialog();
    TMarrowick::SetInteractiveRoad([] {
        TMainForm form;
        form.show();
        QApplication::exec();
    });
}
