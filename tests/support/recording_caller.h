// A compile caller for tests of a platform build: keeps every message the build queues (document,
// kind, UTF-8 text, position) and every state it ends with; safe to feed from the compile thread.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "plugin_api/owner_interfaces.h"
#include "port/text_codec.h"

class CRecordingCaller : public ICompileCallerHelp {
public:
    struct Message {
        std::string document;
        int kind;
        std::string text;
        std::int64_t line, reserved, element;
    };

    void QueueCompileMessage(const WCHAR* document, int kind, const WCHAR* text, std::int64_t line,
                             std::int64_t reserved, std::int64_t element) override {
        std::lock_guard<std::mutex> lock(m_lock);
        messages.push_back({Utf8(document), kind, Utf8(text), line, reserved, element});
    }
    // Records the path and answers with moduleNames.
    void FindModulesOfFile(const WCHAR* path, IModuleNameCallback* callback) override {
        std::vector<std::u16string> names;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            moduleQueries.push_back(Utf8(path));
            names = moduleNames;
        }
        for (const std::u16string& name : names) callback->OnModuleName(name.c_str());
    }
    void SetCompileState(int state, const CCompileStateInfo* record) override {
        std::lock_guard<std::mutex> lock(m_lock);
        states.push_back(state);
        gotRecord = record != nullptr;
    }
    // Records the parameter file and answers as packageMade says, with packageError on failure.
    BOOL MakePackageFromParamFile(const WCHAR* paramFile, CWString* errorText) override {
        std::lock_guard<std::mutex> lock(m_lock);
        packageRequests.push_back(Utf8(paramFile));
        if (!packageMade && errorText) errorText->Assign(packageError.c_str());
        return packageMade ? 1 : 0;
    }

    void Reset() {
        std::lock_guard<std::mutex> lock(m_lock);
        messages.clear();
        states.clear();
        gotRecord = false;
        packageRequests.clear();
        moduleQueries.clear();
    }
    // Whether a message's "kind|text" holds the part.
    bool Has(const std::string& part) const {
        std::lock_guard<std::mutex> lock(m_lock);
        for (const Message& message : messages)
            if ((std::to_string(message.kind) + "|" + message.text).find(part) != std::string::npos)
                return true;
        return false;
    }
    std::vector<std::string> Texts() const {
        std::lock_guard<std::mutex> lock(m_lock);
        std::vector<std::string> texts;
        for (const Message& message : messages) texts.push_back(message.text);
        return texts;
    }
    std::vector<std::string> StartingWith(const std::string& prefix) const {
        std::vector<std::string> found;
        for (const std::string& text : Texts())
            if (text.starts_with(prefix)) found.push_back(text);
        return found;
    }
    // Every message as "kind|text", one a line.
    std::string All() const {
        std::lock_guard<std::mutex> lock(m_lock);
        std::string all;
        for (const Message& message : messages)
            all += std::to_string(message.kind) + "|" + message.text + "\n";
        return all;
    }
    std::size_t StateCount() const {
        std::lock_guard<std::mutex> lock(m_lock);
        return states.size();
    }

    std::vector<Message> messages;
    std::vector<int> states;
    bool gotRecord = false;
    std::vector<std::string> packageRequests;
    std::vector<std::string> moduleQueries;
    std::vector<std::u16string> moduleNames;  // what FindModulesOfFile answers for every file
    bool packageMade = false;
    std::u16string packageError;

private:
    static std::string Utf8(const WCHAR* text) {
        const std::u16string_view view(text ? text : u"");
        return Utf16ToUtf8(view.data(), view.size());
    }

    mutable std::mutex m_lock;
};
