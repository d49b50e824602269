#include "UScreenshots.h"

#include "UMainForm.h"

namespace {

const TShotRegistrar mainForm(QStringLiteral("MainForm"), [](const QString&) {
    auto form = std::make_unique<TMainForm>();
    form->resize(1024, 700);
    form->show();
    return std::unique_ptr<QWidget>(std::move(form));
});

}  // namespace
