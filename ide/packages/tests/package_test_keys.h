// Keys, certificates and signed content for the package tests: a test issuer of our own, publishers
// vouched for by it or by themselves, and a prompter that answers from a script.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "base/mem.h"
#include "base/text_property_table.h"
#include "ide/packages/package_prompter.h"
#include "ide/packages/rsa_keys.h"
#include "ide/packages/signed_package.h"

struct TestKeyPair {
    std::string privatePem;  // plain PKCS #8
    std::string publicPem;   // PKCS #1
};

inline TestKeyPair MakeTestKeyPair(unsigned bits = 2048) {
    CRsaKeyPair pair;
    pair.Generate(bits);
    return {WritePrivateKeyPem(pair.Key(), nullptr), WriteRsaPublicKeyPem(pair.Key())};
}

// Made once per test binary: generating keys is slow.
inline const TestKeyPair& TestIssuer() {
    static const TestKeyPair keys = MakeTestKeyPair();
    return keys;
}
inline const TestKeyPair& TestPublisher() {
    static const TestKeyPair keys = MakeTestKeyPair();
    return keys;
}
inline const TestKeyPair& OtherKeys() {
    static const TestKeyPair keys = MakeTestKeyPair();
    return keys;
}

// The PEM text with its line breaks written as \n escapes, as certificates carry it.
inline std::u16string EscapedPem(const std::string& pem) {
    std::u16string text;
    for (char c : pem) {
        if (c == '\n')
            text += u"\\n";
        else
            text += static_cast<char16_t>(c);
    }
    return text;
}

struct TestCertificateSpec {
    const TestKeyPair* signer = &TestIssuer();
    const TestKeyPair* publisher = &TestPublisher();
    std::string storedKey;  // the private key text the file carries; empty: the publisher's plain key
    const char16_t* name = u"测试发布者";
    const char16_t* formatVersion = u"1";  // null: absent
    std::u16string keyText;                // empty: the publisher's public key, escaped
};

inline CMMem MakeTestCertificate(const TestCertificateSpec& spec = {}) {
    CUniqueTextPropertyTable table;
    CTableStore* store = table.GetStore();
    store->Set(u"name", spec.name);
    if (spec.formatVersion) store->Set(u"format_version", spec.formatVersion);
    const std::u16string key = spec.keyText.empty() ? EscapedPem(spec.publisher->publicPem) : spec.keyText;
    store->Set(u"key", key.c_str());
    store->Set(u"id", u"T-0001");
    store->Set(u"time", u"2026-12-14");
    store->Set(u"org", u"测试机构");
    store->Set(u"address", u"某地");
    store->Set(u"contract", u"第一行\\n第二行");
    store->Set(u"remark", u"备注");
    CMMem block;
    BuildCertificateBlock(table, spec.signer->privatePem.c_str(), nullptr, block);
    CMMem file;
    BuildCertificateFile(spec.storedKey.empty() ? spec.publisher->privatePem : spec.storedKey, block, file);
    return file;
}

// Answers from a script: passwords in order (an absent entry cancels), detail boxes in order (absent:
// the first button); records every box.
class ScriptedPrompter : public IPackagePrompter {
public:
    std::deque<std::u16string> passwords;
    std::deque<bool> details;
    std::vector<std::u16string> asked;  // detail box texts
    std::vector<bool> defaultCancel;    // per detail box
    std::vector<std::u16string> errors;
    std::vector<std::u16string> infos;
    int passwordPrompts = 0;

    bool AskPassword(const WCHAR*, CWString& answer) override {
        ++passwordPrompts;
        if (passwords.empty()) return false;
        answer.Assign(passwords.front().c_str());
        passwords.pop_front();
        return true;
    }
    bool AskDetail(const WCHAR*, const WCHAR* text, bool cancelDefault) override {
        asked.push_back(text);
        defaultCancel.push_back(cancelDefault);
        if (details.empty()) return true;
        const bool answer = details.front();
        details.pop_front();
        return answer;
    }
    void ShowError(const WCHAR* text) override { errors.push_back(text); }
    void ShowInfo(const WCHAR* text) override { infos.push_back(text); }
    void ShowWarning(const WCHAR* text) override { warnings.push_back(text); }
    int AskYesNoCancel(const WCHAR* text) override {
        asked.push_back(text);
        if (threeWay.empty()) return kAnswerYes;
        const int answer = threeWay.front();
        threeWay.pop_front();
        return answer;
    }
    std::vector<std::u16string> warnings;
    std::deque<int> threeWay;  // answers of the Yes/No/Cancel questions (absent: yes)
};
