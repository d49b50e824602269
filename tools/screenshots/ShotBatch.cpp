// SPDX-License-Identifier: MIT
#include "UScreenshots.h"

#include "UAccessDBLogonOption.h"
#include "ULogonBatchFileCreateDlg.h"
#include "ULogonBatchOptions.h"
#include "UNewTaskDlg.h"
#include "UTaskScheduler.h"
#include "UTaskSchedulerForm.h"

#include <QFile>

namespace {

// A crontab stand-in that lists the user's own job and two imports.
void DemoCrontab(const QString& workFolder)
{
    // The listing holds an environment line, one untagged job and two jobs whose trailing comment
    // names a task, with one path containing a space.
    const QString store = workFolder + QStringLiteral("/crontab.txt");
    QFile text(store);
    if (text.open(QIODevice::WriteOnly))
        text.write("MAILTO=ops\n0 2 * * * /usr/local/bin/backup\n"
                   "30 6 * * 1-5 sh '/home/ada/jobs/daily orders.bat' # Ambertide task: daily orders\n"
                   "@hourly sh '/home/ada/jobs/stock.bat' # Ambertide task: stock levels\n");
    const QString program = workFolder + QStringLiteral("/crontab");
    QFile script(program);
    if (script.open(QIODevice::WriteOnly))
        script.write(QStringLiteral("#!/bin/sh\n[ \"$1\" = \"-l\" ] && cat '%1' || cat > '%1'\n").arg(store).toUtf8());
    // The owner needs execute permission, or the scheduler could not run the script as a program.
    script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    // This must happen before any scheduler read in the shot, because the form lists jobs after
    // this call.
    TTaskScheduler::SetCrontabProgram(program);
}

const TShotRegistrar batchDialog(QStringLiteral("LogonBatchFileCreateDlg"), [](const QString&) {
    // The dialog refers to its options: they live as long as the run.
    static TAccessDBLogonOption logon;
    static TLogonBatchOptions options;
    logon.Database = QStringLiteral("/home/ada/data/shop.accdb");
    logon.Password = QStringLiteral("secret");
    // The options hold only a pointer to the logon, which is why both objects are static.
    options.TargetLogonOption = &logon;
    options.PresetSessionFile(QStringLiteral("/home/ada/jobs/daily orders.jif"));
    auto dialog = std::make_unique<TLogonBatchFileCreateDlg>(options);
    dialog->show();
    return std::unique_ptr<QWidget>(std::move(dialog));
});

const TShotRegistrar taskList(QStringLiteral("TaskSchedulerForm"), [](const QString& workFolder) {
    // DemoCrontab runs first, so the scheduler already points at the demo script when Refresh is
    // called.
    DemoCrontab(workFolder);
    auto form = std::make_unique<TTaskSchedulerForm>();
    form->Refresh();
    form->show();
    return std::unique_ptr<QWidget>(std::move(form));
});

const TShotRegistrar newTask(QStringLiteral("NewTaskDlg"), [](const QString&) {
    // The batch path contains a space, as in the demo listing.
    auto dialog = std::make_unique<TNewTaskDlg>(QStringLiteral("/home/ada/jobs/daily orders.bat"));
    dialog->show();
    return std::unique_ptr<QWidget>(std::move(dialog));
});

}  // namespace
