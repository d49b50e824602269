// SPDX-License-Identifier: MIT
// The view and controller framework on its own: detached events, the failure
// chain of loading and saving, validation order and the assembly errors.

#include "TestUtil.h"
#include "WizardFixture.h"

#include "UConvertSessionExecuteController.h"
#include "UConvertSessionViewConfiguration.h"
#include "UDebugHelper.h"
#include "UMemoryLogAppender.h"
#include "UPartControllers.h"
#include "UWizardDlg.h"

#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

class TEditView : public TDataConvertView {
public:
    TEditView()
    {
        Edit.setObjectName(QStringLiteral("edtValue"));
        RegisterEvent(&Edit, QStringLiteral("OnChange"));
    }
    QLineEdit Edit;
};

// Filling the edit while events are detached raises no change. Only the edit made after
// EnableEvents counts, so the count goes from 0 to 1.
TEST(DataConvertView, FillingWithEventsDetachedRaisesNoChange)
{
    // The object name is set before RegisterEvent, and the registered key the test checks is
    // "edtValue.OnChange", the object name joined to the event name.
    TEditView view;
    int changes = 0;
    view.SetOnChange([&](QObject*) { ++changes; });
    EXPECT_EQ(view.RegisteredEvents(), QStringList{QStringLiteral("edtValue.OnChange")});
    view.DisableEvents();
    EXPECT_TRUE(view.EventsDisabled());
    view.Edit.setText(QStringLiteral("filled"));
    view.EnableEvents();
    EXPECT_EQ(changes, 0);
    view.Edit.setText(QStringLiteral("edited"));
    EXPECT_EQ(changes, 1);
    // Nested fills park the handler again (and then an empty one); enabling
    // still restores the control's own handler.
    view.DisableEvents();
    view.DisableEvents();
    // Two nested DisableEvents leave three entries under the one key. A single EnableEvents must
    // still bring back the handler, which the count of 2 after "again" shows.
    EXPECT_EQ(view.EventMap().count(QStringLiteral("edtValue.OnChange")), 3);
    view.EnableEvents();
    view.Edit.setText(QStringLiteral("again"));
    EXPECT_EQ(changes, 2);
}

// A controller whose own steps can fail, recording what ran.
class TProbe : public TDataConvertController {
public:
    // Trace is held by reference, so the list must outlive the probe. Probes sharing one list
    // record their calls in the order they ran.
    TProbe(QString name, QStringList& trace) : Name(std::move(name)), Trace(trace) {}
    void UpdateView() override
    {
        Trace.append(Name + QStringLiteral(".UpdateView"));
        // The step is recorded before it throws, so the trace shows the failing step was reached.
        if (FailLoad)
            throw Exception(QStringLiteral("bad value"));
    }
    void UpdateOptions() override
    {
        Trace.append(Name + QStringLiteral(".UpdateOptions"));
        if (FailSave)
            throw Exception(QStringLiteral("bad value"));
    }
    bool IsValid() override
    {
        Trace.append(Name + QStringLiteral(".IsValid"));
        return Valid;
    }
    // Each sub-controller gets this controller's package. A plain TDataConvertController has no
    // such override, and in the assembly test it fails with "Should inherited
    // InitUIForSubControllers".
    void InitUIForSubControllers() override
    {
        for (int i = 0; i < SubControllerCount(); ++i)
            SubController(i).InitUI(Package());
    }
    QString Name;
    QStringList& Trace;
    bool FailLoad = false;
    bool FailSave = false;
    bool Valid = true;
};

QStringList LogLinesSince(int start)
{
    // Start is a character offset taken before the operation, so only lines written after it are
    // returned. The text is split on CRLF, and blank lines are dropped.
    return TDebugHelper::GetLogText().mid(start).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

// Only the inner probe fails. Two lines are logged: first the inner failure ("..., bad value"),
// then the wrapped one ("..., Can not load session"). Both carry the class TDataConvertController,
// not the probe's class, and the caller sees only the wrapped message.
TEST(DataConvertController, LoadAndSaveFailuresAreWrappedAtEveryLevel)
{
    TDebugHelper::Initialize();
    struct Row {
        const char* name;
        bool load;
        const char* message;
        const char* operation;
    };
    const Row rows[] = {
        {"load", true, "Can not load session", "LoadSessionOptions"},
        {"save", false, "Can not save session", "SaveSessionOptions"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QStringList trace;
        TProbe outer(QStringLiteral("outer"), trace);
        auto inner = std::make_unique<TProbe>(QStringLiteral("inner"), trace);
        (row.load ? inner->FailLoad : inner->FailSave) = true;
        outer.AddSubController(std::move(inner));
        const int start = TDebugHelper::GetLogText().size();
        const QString error = ErrorOf([&] {
            if (row.load)
                outer.LoadSessionOptions();
            else
                outer.SaveSessionOptions();
        });
        EXPECT_EQ(error, QLatin1String(row.message));
        const QString op = QLatin1String(row.operation);
        QStringList logged;
        for (const QString& line : LogLinesSince(start))
            if (line.contains(QStringLiteral("Class: ")))
                logged.append(line.mid(line.indexOf(QStringLiteral("Class: "))));
        EXPECT_EQ(logged, (QStringList{QStringLiteral("Class: TDataConvertController.") + op + QStringLiteral(", bad value"),
                                       QStringLiteral("Class: TDataConvertController.") + op + QStringLiteral(", ")
                                           + QLatin1String(row.message)}));
    }
}

// The second probe is invalid. The trace ends at "second.IsValid", so the third probe is never
// asked.
TEST(DataConvertController, ValidationStopsAtTheFirstInvalidController)
{
    QStringList trace;
    TProbe first(QStringLiteral("first"), trace), second(QStringLiteral("second"), trace),
        third(QStringLiteral("third"), trace);
    second.Valid = false;
    // AddController receives pointers to the probes on the stack. The mapper is declared after
    // them, so it is destroyed before they are.
    TConvertSessionFormMapper mapper;
    for (TProbe* p : {&first, &second, &third})
        mapper.AddController(p);
    EXPECT_FALSE(mapper.ValidatePages());
    EXPECT_EQ(trace, (QStringList{"first.IsValid", "second.IsValid"}));
}

TEST(DataConvertController, AssemblyFaultsSurfaceWhenTheWizardIsBuilt)
{
    TWizardDlg page;
    struct Row {
        const char* name;
        std::function<void()> build;
        const char* message;
    };
    // The same TPartUIPackage serves two rows. Handing it to the execute controller fails with a
    // cast error that names its real type.
    TPartUIPackage plain;
    const Row rows[] = {
        {"missing control", [&] { TConvertExecuteUIPackage().BindControls(&page); },
         "Can not find 'pbConvert' in 'WizardDlg'"},
        {"control of another class", [&] { TUIPackage::FindControl<QLineEdit>(&page, QStringLiteral("btnNext")); },
         "Cast Error: QObject to QLineEdit, Real type: QPushButton"},
        {"container without its own binding",
         [&] {
             // This container has a sub-controller but keeps the base InitUIForSubControllers,
             // which is the case the expected message names.
             TDataConvertController container;
             container.AddSubController(std::make_unique<TNullItemMapController>());
             container.InitUI(&plain);
         },
         "Should inherited InitUIForSubControllers for TDataConvertController"},
        {"bundle of another class", [&] { TConvertSessionExecuteController().InitUI(&plain); },
         "Cast Error: TUIPackage to TConvertExecuteUIPackage, Real type: TPartUIPackage"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ErrorOf(row.build), QLatin1String(row.message));
    }
}

}  // namespace
