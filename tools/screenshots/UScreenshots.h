// SPDX-License-Identifier: MIT
#pragma once
// Every window of the product, rendered offscreen to a PNG so that it can be
// looked at as a user sees it. Each UI area adds a Shot*.cpp file here whose
// registrar adds its windows, filled with the demo data.

#include <QString>
#include <functional>
#include <memory>

class QWidget;

// Builds one window (shown, sized and filled); the harness grabs and frees it.
using TShotBuilder = std::function<std::unique_ptr<QWidget>(const QString& workFolder)>;

void RegisterShot(const QString& name, TShotBuilder builder);

// A picture of a wizard page at the shots' size, taken now: the wizard that
// owns the page is gone when the harness grabs.
std::unique_ptr<QWidget> PictureOf(QWidget* page);

struct TShotRegistrar {
    TShotRegistrar(const QString& name, TShotBuilder builder) { RegisterShot(name, std::move(builder)); }
};
