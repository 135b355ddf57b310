// What a platform plug-in's component meets besides its owner, for its tests: the editor plug-in (which
// keeps the rows, mark processors and tip getters it is given, filling a row's missing processor as the
// editor does), the pinyin plug-in (which knows no reading), and a build body that runs on the
// plug-in's worker until it is asked to stop.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "model/com_object.h"
#include "plugin_api/com_query.h"
#include "plugin_api/ne_plugin_public.h"
#include "plugin_api/service_interfaces.h"
#include "system/m_thread.h"

class CFakeEditor : public CComObject, public IComNEPluginPublic {
public:
    IComInterfaceBase* QueryInterfaceById(const CComTypeId* id) override {
        return AnswerComInterfaces<IComNEPluginPublic>(this, id);
    }
    void AddFunctionTable(const CNEFunctionEntry* entries, IComFunctionProcessor* processor) override {
        ++tableCount;
        for (const CNEFunctionEntry* entry = entries; entry->commandId != 0; ++entry) {
            rows.push_back(*entry);
            if (!rows.back().processor) rows.back().processor = processor;
        }
    }
    void AddElementMarkProcessor(IElementMarkProcessor* processor) override {
        markProcessors.push_back(processor);
    }
    void AddExpressionTipGetter(IExpressionTipGetter* getter) override { tipGetters.push_back(getter); }
    INEDocViewer* GetActiveNEDocViewer() override { return nullptr; }

    int tableCount = 0;
    std::vector<CNEFunctionEntry> rows;
    std::vector<IElementMarkProcessor*> markProcessors;
    std::vector<IExpressionTipGetter*> tipGetters;
};

class CFakePinyin : public CComObject, public IComPYHelper {
public:
    IComInterfaceBase* QueryInterfaceById(const CComTypeId* id) override {
        return AnswerComInterfaces<IComPYHelper>(this, id);
    }
    int AppendPinyin(unsigned, CWString&, int) override { return 0; }
};

// A worker body: sets *started (a std::atomic<bool>) and waits until a stop is asked for.
inline void RunUntilStopped(void* started, const std::atomic<std::intptr_t>* stop, CMEvent* stopEvent) {
    static_cast<std::atomic<bool>*>(started)->store(true);
    while (!stop->load()) stopEvent->Wait(50);
}
