// SPDX-License-Identifier: MIT
#include "USchemaScanDialog.h"

#include "UImportDefaults.h"
#include "UJsonSourceOptions.h"
#include "USourceSetOptions.h"
#include "UTargetMessage.h"

#include <QCoreApplication>
#include <QProgressDialog>

// Returns at once when NeedsScan finds nothing to read; otherwise ScanSource reads the records
// under a window-modal progress dialog, and a stopped pass is reported once the dialog is gone.
void ScanSourceRecords(QWidget* parent, TSourceSetOptions& set)
{
    // Called on every change of the source: most find the pass already made.
    if (!TImportDefaults::NeedsScan(set))
        return;
    // The range 0 to 0 turns the bar into a busy indicator, because the number of records is not
    // known in advance.
    QProgressDialog progress(QStringLiteral("Reading every record for the columns and their types..."),
                             QStringLiteral("&Stop"), 0, 0, parent);
    progress.setObjectName(QStringLiteral("dlgSchemaScan"));
    progress.setWindowTitle(QStringLiteral("Ambertide"));
    progress.setWindowModality(Qt::WindowModal);
    // A small file is read before the dialog would show.
    progress.setMinimumDuration(500);
    // ScanSource calls this with the records read so far; processEvents lets Stop be painted and
    // pressed; the return value turns false once Stop was pressed.
    TImportDefaults::ScanSource(set, [&progress](qint64 records) {
        progress.setLabelText(QStringLiteral("Reading every record for the columns and their types: %L1 read...")
                                  .arg(records));
        progress.setValue(0);
        QCoreApplication::processEvents();
        return !progress.wasCanceled();
    });
    // Hides the dialog before any message box opens.
    progress.reset();
    // Only a JSON source reports a stopped pass; any other source fails the cast and shows
    // nothing. After a stop at 12000 records, %L1 shows the count with the locale's grouping.
    auto* source = dynamic_cast<TJsonSourceOptions*>(&set.SourceOptions());
    if (source && source->ScanStopped())
        ShowTargetMessage(parent, QStringLiteral("The pass over the records was stopped: the columns and their types "
                                                 "come from the first %L1 records only.")
                                      .arg(source->ScannedRecords()));
}
