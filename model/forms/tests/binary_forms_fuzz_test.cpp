// Hostile input for the binary readers: every truncation of a small binary document, component
// program and packed payload is refused, and byte flips are refused or give a sound tree, never a
// crash (run these under the sanitizer build).
#include <gtest/gtest.h>

#include <functional>

#include "model/forms/tests/forms_sample.h"

namespace {

// The codes a reader may leave behind on hostile input. kStreamOk is among them because a form can
// be refused, for instance by its header, without a stream error.
bool IsStreamError(int code) {
    return code == kStreamOk || code == kStreamShortRead || code == kStreamBadSkip ||
           code == kStreamNoMemory || code == kStreamMalformed;
}

// Reads one input; true when it was accepted. An accepted document must pass the structure check.
using Reader = std::function<bool(const BYTE* data, std::int64_t length)>;

bool ReadDocument(const BYTE* data, std::int64_t length, int kind) {
    CPrgDocData document(kind);
    CMemoryInputStream stream(data, length);
    const bool loaded = document.LoadBinaryForm(stream, nullptr);
    EXPECT_TRUE(IsStreamError(stream.GetErrorCode()));
    if (!loaded) return false;
    EXPECT_TRUE(document.CheckTree(false, nullptr));
    if (kind == kPrgDocKindComponent) {
        // An accepted component is unpacked too, so that damage in its payload reaches the inner
        // reader. The outcome is left open, since a damaged payload may rightly be refused.
        CPrgDocData* program = nullptr;
        if (document.UnpackComponentProgram(&program)) program->Release();
    }
    return true;
}

bool ReadPayload(const BYTE* data, std::int64_t length) {
    CPrgDocData document(kPrgDocKindBinary);
    CMemoryInputStream stream(data, length);
    const bool loaded = document.LoadPackedPayload(stream, nullptr);
    EXPECT_TRUE(IsStreamError(stream.GetErrorCode()));
    if (loaded) {
        EXPECT_TRUE(document.CheckTree(false, nullptr));
    }
    return loaded;
}

struct Input {
    const char* what;
    CMMem bytes;
    Reader read;
};

// Each input owns its stored bytes, so they outlive the sample they were made from.
std::vector<Input> SmallInputs() {
    FormsSample sample;
    std::vector<Input> inputs;
    inputs.push_back({"binary document", SaveBinary(*sample.doc),
                      [](const BYTE* d, std::int64_t n) { return ReadDocument(d, n, kPrgDocKindBinary); }});
    CMMem component;
    EXPECT_TRUE(sample.doc->SavePackedForm(component));
    inputs.push_back({"component program", std::move(component), [](const BYTE* d, std::int64_t n) {
                          return ReadDocument(d, n, kPrgDocKindComponent);
                      }});
    CMMem payload;
    CMemoryOutputStream stream(payload);
    EXPECT_TRUE(sample.doc->SavePackedPayload(stream));
    inputs.push_back({"packed payload", std::move(payload), ReadPayload});
    return inputs;
}

TEST(HostileInput, EveryTruncationIsRefused) {
    for (const Input& input : SmallInputs()) {
        SCOPED_TRACE(input.what);
        const std::int64_t size = input.bytes.GetSize();
        // The whole input has to be accepted first; a reader that refuses everything would
        // otherwise pass the loop below.
        ASSERT_TRUE(input.read(input.bytes.GetData(), size));
        for (std::int64_t length = 0; length < size; ++length) {
            if (input.read(input.bytes.GetData(), length)) ADD_FAILURE() << "accepted at length " << length;
        }
    }
}

TEST(HostileInput, ByteFlipsAreRefusedOrGiveASoundTree) {
    // The fixed start value gives the same flips on every run, so a failure can be repeated. It
    // must not be zero, because these shifts and XORs would then yield zero forever.
    std::uint64_t x = 0x9E3779B97F4A7C15ull;
    auto next = [&x] {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        return x;
    };
    for (const Input& input : SmallInputs()) {
        SCOPED_TRACE(input.what);
        CMMem copy;
        copy.Append(input.bytes.GetData(), input.bytes.GetSize());
        for (int round = 0; round < 400; ++round) {
            const auto at = static_cast<std::int64_t>(next() % static_cast<std::uint64_t>(copy.GetSize()));
            // The remainder is 0 to 254, so the mask is 1 to 255 and every round really changes
            // the byte.
            const auto mask = static_cast<BYTE>(next() % 255 + 1);
            copy.GetData()[at] ^= mask;
            // The result is ignored because a flip may leave a valid document, say with another
            // letter in a name. The checks are the expectations inside the readers.
            input.read(copy.GetData(), copy.GetSize());
            // The same XOR undoes the flip, so each round tests exactly one changed byte and
            // damage does not pile up.
            copy.GetData()[at] ^= mask;
        }
    }
}

}  // namespace
