// make screenshots: renders every registered window to build/screenshots/NAME.png.
// Usage: ambertide_screenshots OUTPUT_FOLDER [NAME ...]

#include "UScreenshots.h"

#include "UAmbertide.h"
#include "UInteractiveApplication.h"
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

}  // namespace

void RegisterShot(const QString& name, TShotBuilder builder)
{
    Shots()[name] = std::move(builder);
}

std::unique_ptr<QWidget> PictureOf(QWidget* page)
{
    page->resize(820, 560);
    QApplication::processEvents();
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
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty()) {
        std::fprintf(stderr, "usage: ambertide_screenshots OUTPUT_FOLDER [NAME ...]\n");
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
    TAmbertide::Instance();
    int failed = 0;
    for (const auto& [name, build] : Shots()) {
        if (!only.isEmpty() && !only.contains(name))
            continue;
        try {
            std::unique_ptr<QWidget> w = build(home.path());
            QApplication::processEvents();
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
    return failed ? 1 : 0;
}
