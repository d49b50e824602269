// SPDX-License-Identifier: MIT
#pragma once
// A user's walk through the real windows: steps taken in order as each
// window comes to the front, and the small acts of a step.

#include <QObject>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <deque>
#include <functional>
#include <gtest/gtest.h>

// One step of a user's walk: when the window named Window is the one the user
// faces (the active modal window, or a visible page when Modal is false), Act
// runs, posted, so that a window it opens gets its own step.
struct TStep {
    QString Window;
    bool Modal;
    std::function<void(QWidget*)> Act;
    // Whether the window is ready for the step (a convert page until its run ends is not).
    std::function<bool(QWidget*)> Ready = nullptr;
};

// Runs trigger while the steps are taken in order; returns the steps not taken.
QStringList Walk(const std::function<void()>& trigger, std::deque<TStep> steps);

// The child of window named name; a test failure when there is none.
template <class T>
T* Find(QWidget* window, const char* name)
{
    T* found = window->findChild<T*>(QLatin1String(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

void Click(QWidget* window, const char* name);
void Accept(QWidget* window);
// Whether a convert page's run has ended.
bool RunDone(QWidget* page);

