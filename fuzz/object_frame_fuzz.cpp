// Fuzzing the frame of serialised objects: an object that takes blocks 0 to 7 of version 1 reads any
// bytes; when it loads, it saves the blocks it took and must load the same blocks back.
#include <utility>
#include <vector>

#include "base/object_serialize.h"
#include "fuzz/fuzz_support.h"

namespace {

class CBlockRecord : public IObjectSerialize {
public:
    using Block = std::pair<std::int32_t, std::string>;

    bool LoadSelfData(std::int32_t id, std::int32_t version, const BYTE* data, std::int64_t length,
                      const WCHAR*) override {
        if (version != 1 || id < 0 || id > 7) return false;
        blocks.emplace_back(
            id, std::string(reinterpret_cast<const char*>(data), static_cast<std::size_t>(length)));
        return true;
    }
    bool SaveSelfData(CBaseOutputStream& stream) override {
        for (const Block& block : blocks)
            if (!stream.WriteBlockHeader(block.first, block.second.data(),
                                         static_cast<std::int64_t>(block.second.size())))
                return false;
        return true;
    }

    std::vector<Block> blocks;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CBlockRecord record;
    if (!record.LoadFromMemory(data, static_cast<std::int64_t>(size))) return 0;
    CMMem saved;
    if (!record.SaveToMemory(saved)) FuzzFinding("a loaded object cannot be saved");
    CBlockRecord again;
    if (!again.LoadFromMemory(saved.GetData(), saved.GetSize())) FuzzFinding("a saved object does not load");
    if (again.blocks != record.blocks) FuzzFinding("a saved object loads other blocks");
    return 0;
}
