// The runtime module compiled beside the front end.
#include "platforms/server/go_runtime_warm_up.h"

#include <fstream>

#include "platforms/server/go_sdk_info.h"
#include "port/os_path.h"
#include "port/temp_folder.h"

// Runs one go build on a background thread, which Start launches and Wait joins. Start has to wait
// first, because assigning to a std::thread that is still joinable terminates the process.
void GoRuntimeWarmUp::Start(const GoSdkInfo& sdk, std::u16string environmentBlock, std::string goModText,
                            const std::u16string& flags, const std::u16string& package) {
    Wait();
    std::u16string arguments = u"build" + flags + u" " + package;
    m_thread = std::thread([&sdk, block = std::move(environmentBlock), text = std::move(goModText),
                            arguments = std::move(arguments)] {
        const CTempFolder module("quarrdev-go-warm-");
        if (module.Path().empty()) return;
        // The unnamed stream is destroyed at the end of this statement, so go.mod is written and
        // closed before the tool reads it.
        std::ofstream(module.Path() + "/go.mod", std::ios::binary) << text;
        sdk.RunTool(block.c_str(), kGoToolGo, arguments.c_str(), FromOsPath(module.Path()).c_str(), nullptr);
    });
}

void GoRuntimeWarmUp::Wait() {
    if (m_thread.joinable()) m_thread.join();
}
