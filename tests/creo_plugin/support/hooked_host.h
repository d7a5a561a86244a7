// A minimal host inside the test process, for the plug-in code linked into
// the test program: it starts the host kit with its own function lookup,
// serves one model (name, mode, length unit, an identity view), the user's
// picks for a selection, and records the levels the feature visit is given;
// it calls a test's hook at the start of every host function, so a test can
// watch the plug-in's state in the middle of a request or break into it.
#pragma once

#include "requests/assembly_walk.h"
#include "core/creo_plugin.h"
#include "host/pro_host_abi.h"
#include "host/pro_toolkit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace requesttest {

class HookedHost {
public:
    bool modelCurrent = true;
    std::wstring modelName = L"box";
    int mode = PRO_MODE_PART;
    std::wstring lengthUnit = L"mm";
    // Called with the host function's name ("ProMdlCurrentGet") before it answers.
    std::function<void(const std::string&)> hook;
    std::vector<std::string> calls;

    // ProSelect: the component paths the user picks, and how the plug-in asked.
    std::vector<ComponentPath> picks;
    std::string selectOption;
    int selectMaxCount = 0;
    bool selectExtrasNull = false;  // no preselection, functions, environment or data
    // ProSolidFeatVisit: the level context it was given, and whether the
    // plug-in's own action and filter came with it.
    std::vector<VisitContext> visitedLevels;
    bool visitedWithWalkCallbacks = false;

    ProMdl model() const { return reinterpret_cast<ProMdl>(const_cast<HookedHost*>(this)); }
    // The array ProSelect handed out; the host's, never freed by the plug-in.
    ProSelection* selectionArray() { return selections.empty() ? nullptr : selections.data(); }

    HookedHost() { instance() = this; }
    ~HookedHost()
    {
        user_terminate_plus();
        instance() = nullptr;
    }
    HookedHost(const HookedHost&) = delete;
    HookedHost& operator=(const HookedHost&) = delete;

    // Starts the kit (which creates ThePlugin); the application folder holds text/.
    int start(const std::string& applicationFolder)
    {
        ProHostStartup startup = {};
        startup.interfaceVersion = PRO_HOST_INTERFACE_VERSION_MAX;
        startup.appId = reinterpret_cast<ProAppId>(this);
        startup.lookup = &HookedHost::lookup;
        startup.lookupContext = this;
        startup.applicationFolder = applicationFolder.c_str();
        return user_initialize_plus(&startup);
    }

private:
    std::vector<ProSelection> selections;

    static HookedHost*& instance()
    {
        static HookedHost* current = nullptr;
        return current;
    }

    static HookedHost& enter(const char* function)
    {
        HookedHost& host = *instance();
        host.calls.push_back(function);
        if (host.hook) {
            host.hook(function);
        }
        return host;
    }

    static ProMdl modelHandle() { return instance()->model(); }

    static void copyField(wchar_t* field, int size, const std::wstring& text)
    {
        const size_t length = std::min(text.size(), static_cast<size_t>(size - 1));
        std::wmemcpy(field, text.data(), length);
        field[length] = L'\0';
    }

    static ProError mdlCurrentGet(ProAppId, ProMdl* model)
    {
        HookedHost& host = enter("ProMdlCurrentGet");
        if (!host.modelCurrent) {
            return PRO_TK_GENERAL_ERROR;
        }
        *model = modelHandle();
        return PRO_TK_NO_ERROR;
    }
    static ProError mdlNameGet(ProAppId, ProMdl, wchar_t* name)
    {
        copyField(name, PRO_NAME_SIZE, enter("ProMdlNameGet").modelName);
        return PRO_TK_NO_ERROR;
    }
    static ProError modeCurrentGet(ProAppId, int* mode)
    {
        *mode = enter("ProModeCurrentGet").mode;
        return PRO_TK_NO_ERROR;
    }
    static ProError unitsystemGet(ProAppId, ProMdl model, ProUnitsystem* system)
    {
        enter("ProMdlPrincipalunitsystemGet");
        system->owner = model;
        system->name[0] = L'\0';
        return PRO_TK_NO_ERROR;
    }
    static ProError unitGet(ProAppId, ProUnitsystem*, int, ProUnititem* unit)
    {
        copyField(unit->name, PRO_NAME_SIZE, enter("ProUnitsystemUnitGet").lengthUnit);
        return PRO_TK_NO_ERROR;
    }
    static ProError viewMatrixGet(ProAppId, ProMdl, ProView, ProMatrix matrix)
    {
        enter("ProViewMatrixGet");
        for (int r = 0; r < 4; ++r) {
            for (int c = 0; c < 4; ++c) {
                matrix[r][c] = r == c ? 1.0 : 0.0;
            }
        }
        return PRO_TK_NO_ERROR;
    }

    static ProError select(ProAppId, const char* option, int maxCount, ProSelection* preselection, ProAppData functions,
                           ProAppData environment, ProAppData data, ProSelection** result, int* count)
    {
        HookedHost& host = enter("ProSelect");
        host.selectOption = option ? option : "";
        host.selectMaxCount = maxCount;
        host.selectExtrasNull = !preselection && !functions && !environment && !data;
        host.selections.clear();
        for (ComponentPath& path : host.picks) {
            host.selections.push_back(reinterpret_cast<ProSelection>(&path));
        }
        *result = host.selectionArray();
        *count = static_cast<int>(host.selections.size());
        return PRO_TK_NO_ERROR;
    }
    static ProError selectionPathGet(ProAppId, ProSelection selection, ComponentPath* path)
    {
        enter("ProSelectionAsmcomppathGet");
        *path = *reinterpret_cast<ComponentPath*>(selection);
        return PRO_TK_NO_ERROR;
    }
    static ProError pathInit(ProAppId, ProMdl owner, const int* ids, int count, ComponentPath* path)
    {
        enter("ProAsmcomppathInit");
        ComponentPath result = {};
        result.owner = owner;
        result.count = count;
        std::copy(ids, ids + count, result.ids);
        *path = result;
        return PRO_TK_NO_ERROR;
    }
    static ProError featVisit(ProAppId, ProSolid, ProFeatureVisitAction action, ProFeatureFilterAction filter,
                              ProAppData data)
    {
        HookedHost& host = enter("ProSolidFeatVisit");
        host.visitedLevels.push_back(*static_cast<VisitContext*>(data));
        host.visitedWithWalkCallbacks = action == visitComponent && filter == acceptComponent;
        return PRO_TK_NO_ERROR;
    }

    static ProHostFunction lookup(void*, const char* name)
    {
#define IN_PROCESS_FUNCTION(toolkitName, function)                                                                     \
    {                                                                                                                  \
#toolkitName "_v", reinterpret_cast < ProHostFunction>(static_cast <toolkitName##_v_fn>(function))             \
    }
        static const std::map<std::string, ProHostFunction> functions = {
            IN_PROCESS_FUNCTION(ProMdlCurrentGet, mdlCurrentGet),
            IN_PROCESS_FUNCTION(ProMdlNameGet, mdlNameGet),
            IN_PROCESS_FUNCTION(ProModeCurrentGet, modeCurrentGet),
            IN_PROCESS_FUNCTION(ProMdlPrincipalunitsystemGet, unitsystemGet),
            IN_PROCESS_FUNCTION(ProUnitsystemUnitGet, unitGet),
            IN_PROCESS_FUNCTION(ProViewMatrixGet, viewMatrixGet),
            IN_PROCESS_FUNCTION(ProSelect, select),
            IN_PROCESS_FUNCTION(ProSelectionAsmcomppathGet, selectionPathGet),
            IN_PROCESS_FUNCTION(ProAsmcomppathInit, pathInit),
            IN_PROCESS_FUNCTION(ProSolidFeatVisit, featVisit),
        };
#undef IN_PROCESS_FUNCTION
        auto it = functions.find(name);
        return it == functions.end() ? nullptr : it->second;
    }
};

}  // namespace requesttest
