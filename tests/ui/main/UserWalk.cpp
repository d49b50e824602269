// SPDX-License-Identifier: MIT
#include "UserWalk.h"

#include "MainFixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QTimer>

// The timer fires only while an event loop runs, so trigger must spin one (a modal exec, say);
// otherwise every step comes back untaken.
QStringList Walk(const std::function<void()>& trigger, std::deque<TStep> steps)
{
    QTimer timer;
    timer.setInterval(20);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (steps.empty()) {
            // A question on closing (save the session again?) is answered No.
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                QTimer::singleShot(0, box, [box] { box->reject(); });
            return;
        }
        const TStep& step = steps.front();
        QWidget* window = nullptr;
        // A modal step waits for the active modal window with the step's object name. A page step
        // waits until no modal window is up, then looks up the top-level window by name.
        if (step.Modal) {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal && modal->objectName() == step.Window)
                window = modal;
        } else if (!QApplication::activeModalWidget()) {
            window = TMainFixture::TopLevel(step.Window);
        }
        if (window && step.Ready && !step.Ready(window))
            window = nullptr;
        if (!window)
            return;
        // Act is copied before pop_front, because step refers to the front element, which
        // pop_front destroys.
        auto act = step.Act;
        steps.pop_front();
        // Posting with window as context drops the call if the window is deleted first.
        QTimer::singleShot(0, window, [act, window] { act(window); });
    });
    timer.start();
    trigger();
    timer.stop();
    QStringList left;
    for (const TStep& step : steps)
        left.append(step.Window);
    return left;
}

void Click(QWidget* window, const char* name)
{
    if (auto* button = Find<QAbstractButton>(window, name))
        button->click();
}

void Accept(QWidget* window)
{
    // The cast is unchecked, so callers must pass a QDialog.
    static_cast<QDialog*>(window)->accept();
}

bool RunDone(QWidget* page)
{
    auto* view = page->findChild<QAbstractButton*>(QStringLiteral("btnView"));
    // A page without btnView counts as not done.
    return view && view->isEnabled();
}
