// SPDX-License-Identifier: MIT
#include "UErrorReport.h"

#include <QCoreApplication>
#include <QThread>
#include <cstdio>

namespace {
TErrorReportHandler& Handler()
{
    static TErrorReportHandler handler;
    return handler;
}
}  // namespace

void SetErrorReportHandler(TErrorReportHandler handler)
{
    Handler() = std::move(handler);
}

void ShowErrorReport(const QString& message)
{
    // A run on a worker thread: the window shows the report on its own thread.
    QCoreApplication* app = QCoreApplication::instance();
    if (Handler() && app && QThread::currentThread() != app->thread()) {
        QMetaObject::invokeMethod(app, [message] { ShowErrorReport(message); }, Qt::QueuedConnection);
        return;
    }
    // Without a window (the command line) the report goes to standard error.
    if (Handler())
        Handler()(message);
    else
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}
