// SPDX-License-Identifier: MIT
#pragma once
// TDataConvertController: connects one view to one options object. Controllers
// form trees: a container holds sub-controllers and loads, saves and validates
// them with itself. The controller owns its view and its sub-controllers; the
// options belong to the session and the bundle to the TConvertUIPackage.

#include "UDataConvertView.h"
#include "UObject.h"
#include "UUIPackage.h"

#include <functional>
#include <memory>
#include <vector>

class TDataConvertModel;
class TDestOptions;
class TSourceOptions;
class TSourceSetOptions;

class TDataConvertController : public TObject {
    AMBERTIDE_CLASS(TDataConvertController)
public:
    using TChangeEvent = std::function<void(TDataConvertController* sender)>;
    // Which part of the session told a controller to refresh.
    enum class TChangedPart { Source, Dest, FieldMap };

    TDataConvertController();
    ~TDataConvertController() override;

    // The view's values into the options.
    virtual void UpdateOptions() {}
    // The options' values into the view (with its events detached).
    virtual void UpdateView() {}
    // Cast the bound bundle to the expected class and build the view.
    virtual void CreateView() {}
    // Binds the sub-controllers; a container must supply its own.
    virtual void InitUIForSubControllers();
    // Whether the view's values can be used; the view shows what is wrong.
    virtual bool IsValid() { return true; }
    // Containers pass the options on to their sub-controllers.
    virtual void SetOptions(TDataConvertModel* options) { FOptions = options; }
    // The destination set also learns the source set.
    virtual void SetSourceSet(TSourceSetOptions* sourceSet) {}
    // The field map and the preview work on the first item's source and destination.
    virtual void SetItemOptions(TSourceOptions* source, TDestOptions* dest) {}
    // Another part changed: refresh what this controller shows from it.
    virtual void PartChanged(TChangedPart part) {}
    // The convert page's run ended.
    virtual void ConvertEnded() {}
    // The convert page's View button (the destination shows its data).
    virtual void ViewAction() {}
    // The wizard goes on to the controller's page: true when getting it
    // ready changed what the source gives (the pass over every record), so
    // that the parts after the source refresh. A container asks its
    // sub-controllers.
    virtual bool PageOpening();
    // Lines the summary page adds to the session's description (a
    // container's are its sub-controllers').
    virtual QStringList SummaryLines();

    // Stores the bundle, CreateView, sets the view's change event to
    // ViewChanged, then InitUIForSubControllers.
    void InitUI(TUIPackage* package);
    // UpdateOptions, then NotifyChanged.
    void ViewChanged(QObject* sender);
    // The options' Refresh, then the change event; nothing without an event.
    void NotifyChanged(QObject* sender = nullptr);
    // UpdateView, then every sub-controller's; a failure is logged as
    // "Class: " + class + ".LoadSessionOptions, " + message and raised as
    // "Can not load session".
    void LoadSessionOptions();
    // Every sub-controller's, then UpdateOptions; "Can not save session".
    void SaveSessionOptions();
    // The view's IsViewValid, IsValid, then the sub-controllers, stopping at the first failure.
    bool ValidateAll();
    void SaveAndNotify();

    void SetOnChange(TChangeEvent event) { FOnChange = std::move(event); }
    bool HasOnChange() const { return static_cast<bool>(FOnChange); }
    TUIPackage* Package() const { return FPackage; }
    TDataConvertModel* Options() const { return FOptions; }
    TDataConvertView* View() const { return FView.get(); }
    int SubControllerCount() const { return static_cast<int>(FSubControllers.size()); }
    TDataConvertController& SubController(int i) const { return *FSubControllers[i]; }
    void AddSubController(std::unique_ptr<TDataConvertController> controller);
    // The same, handing back the controller as its own class.
    template <class T>
    T* KeepSubController(std::unique_ptr<T> controller)
    {
        T* raw = controller.get();
        AddSubController(std::move(controller));
        return raw;
    }

protected:
    void SetView(std::unique_ptr<TDataConvertView> view) { FView = std::move(view); }

private:
    TChangeEvent FOnChange;
    TUIPackage* FPackage = nullptr;
    TDataConvertModel* FOptions = nullptr;
    std::unique_ptr<TDataConvertView> FView;
    std::vector<std::unique_ptr<TDataConvertController>> FSubControllers;
};

// Controllers of source parts know which set their source belongs to.
class TSourceController : public TDataConvertController {
    AMBERTIDE_CLASS(TSourceController)
public:
    // The convert type the page works for (its file filters, its nouns).
    virtual void SetConvertTypeName(const QString& name) { FConvertTypeName = name; }
    // The JSON source page: the file the source reads.
    virtual void SetSourceFile(const QString& fileName) {}
    const QString& ConvertTypeName() const { return FConvertTypeName; }

private:
    QString FConvertTypeName = QStringLiteral("SetType1To1");
};
