// SPDX-License-Identifier: MIT
// make screenshots: renders every registered window to build/screenshots/NAME.png.
// Usage: ambertide_screenshots [--audit] OUTPUT_FOLDER [NAME ...]
// With --audit, each window is also checked as a screen reader finds it; the
// faults are printed and the exit code is 1 when there are any.

#include "UScreenshots.h"

#include "UAccessLogonForm.h"
#include "UAccessibilityAudit.h"
#include "UAmbertide.h"
#include "UInteractiveApplication.h"
#include "UPostgresLogonForm.h"
#include "USourcePages.h"
#include "UStartup.h"
#include "UTargetClasses.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPixmap>
#include <QTemporaryDir>
#include <QWidget>
#include <cstdio>
#include <map>

namespace {

std::map<QString, TShotBuilder>& Shots()
{
    static std::map<QString, TShotBuilder> shots;
    return shots;
}

bool Auditing = false;
QString CurrentShot;
QStringList AuditFaults;

void Audit(QWidget* window)
{
    if (Auditing)
        AuditFaults.append(AuditAccessibility(CurrentShot, window));
}

}  // namespace

void RegisterShot(const QString& name, TShotBuilder builder)
{
    Shots()[name] = std::move(builder);
}

std::unique_ptr<QWidget> PictureOf(QWidget* page)
{
    page->resize(820, 560);
    QApplication::processEvents();
    // The picture holds no controls: the page is audited while it lives.
    Audit(page);
    auto picture = std::make_unique<QLabel>();
    picture->setPixmap(page->grab());
    picture->resize(page->size());
    picture->setWindowTitle(page->windowTitle());
    return picture;
}

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TInteractiveApplication qt(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Corvella"));
    QCoreApplication::setApplicationName(QStringLiteral("Ambertide"));
    QStringList args = QCoreApplication::arguments().mid(1);
    Auditing = !args.isEmpty() && args.first() == QLatin1String("--audit");
    if (Auditing)
        args.removeFirst();
    if (args.isEmpty()) {
        std::fprintf(stderr, "usage: ambertide_screenshots [--audit] OUTPUT_FOLDER [NAME ...]\n");
        return 1;
    }
    const QString out = args.first();
    const QStringList only = args.mid(1);
    QDir().mkpath(out);
    // The windows read and write settings: keep the user's own out of it.
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/.local/share")).toLocal8Bit());

    TAmbertide::AddStartupRegistrations();
    RunUnitStartup();
    // Before any shot registers stand-ins for pages: the first registration wins.
    RegisterSourcePages();
    RegisterTargetClasses();
    // The logon windows by name, so that each offers the other kinds.
    RegisterAccessLogonForm();
    RegisterPostgresLogonForm();
    TAmbertide::Instance();
    int failed = 0;
    for (const auto& [name, build] : Shots()) {
        if (!only.isEmpty() && !only.contains(name))
            continue;
        try {
            CurrentShot = name;
            std::unique_ptr<QWidget> w = build(home.path());
            QApplication::processEvents();
            Audit(w.get());
            const QString file = out + QLatin1Char('/') + name + QStringLiteral(".png");
            if (!w->grab().save(file)) {
                std::fprintf(stderr, "%s: cannot write %s\n", qPrintable(name), qPrintable(file));
                ++failed;
            } else {
                std::printf("%s\n", qPrintable(file));
            }
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(name), e.what());
            ++failed;
        }
    }
    TAmbertide::FreeInstance();
    RunUnitShutdown();
    for (const QString& fault : AuditFaults)
        std::printf("%s\n", qPrintable(fault));
    return failed || !AuditFaults.isEmpty() ? 1 : 0;
}
