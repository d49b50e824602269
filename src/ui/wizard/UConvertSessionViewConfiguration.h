// SPDX-License-Identifier: MIT
#pragma once
// TConvertSessionViewConfiguration: the controllers of a whole session, each
// connected to its options, bound to its bundle and wired to the parts that
// depend on it; TConvertSessionFormMapper lists them so that the session can
// be loaded into, saved from and validated across every page at once.

#include "UConvertSessionSaveLoadAgent.h"
#include "UDataConvertController.h"

#include <memory>
#include <vector>

class TConvertSession;
class TConvertSessionExecuteController;
class TConvertUIPackage;
class TSessionManager;
class TWizardObjectFactory;

class TConvertSessionFormMapper : public TSessionFormMapper {
public:
    void AddController(TDataConvertController* controller) { FControllers.push_back(controller); }
    void PagesToOptions() override;    // save all
    void OptionsToPages() override;    // load all
    bool ValidatePages() override;     // validate all, stopping at the first failure

private:
    std::vector<TDataConvertController*> FControllers;  // owned by the configuration
};

class TConvertSessionViewConfiguration {
public:
    enum TRole { SourceSet, DestSet, ItemMap, FieldMap, Preview, RowsSelect, Execute, Misc, RoleCount };

    TConvertSessionViewConfiguration(const TWizardObjectFactory& factory, TConvertSession& session,
                                     TConvertUIPackage& package, TSessionManager& manager);
    ~TConvertSessionViewConfiguration();

    TDataConvertController& Controller(TRole role) const { return *FControllers[role]; }
    TConvertSessionExecuteController& ExecuteController() const;
    TConvertSessionFormMapper& Mapper() { return FMapper; }
    TConvertSessionSaveLoadAgent& Agent() { return *FAgent; }
    TConvertSession& Session() const { return FSession; }

private:
    TConvertSession& FSession;
    TConvertUIPackage& FPackage;
    TConvertSessionFormMapper FMapper;
    std::unique_ptr<TConvertSessionSaveLoadAgent> FAgent;
    std::vector<std::unique_ptr<TDataConvertController>> FControllers;
};
