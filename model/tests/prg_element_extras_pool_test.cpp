// The extras' records come from pools of their own: records made together are apart from each other,
// a batch freed (a document closed) goes back to the pool it came from, the next batch takes its room
// without the pool growing, and threads making and freeing records at once keep them apart. The
// declarations of the top level and of classes take their records from the declarations' pool, whichever
// reader made them.
#include "model/prg_element_extras.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "base/input_stream.h"
#include "base/mem.h"
#include "base/output_stream.h"
#include "model/prg_doc_data.h"
#include "model/prg_element.h"
#include "model/prg_element_group.h"
#include "model/record_pool.h"

namespace {

using Batch = std::vector<std::unique_ptr<CPrgElementExtras>>;

constexpr PrgExtrasPool kPools[] = {PrgExtrasPool::kBody, PrgExtrasPool::kDeclarations};

PrgExtrasPool OtherPool(PrgExtrasPool pool) {
    return pool == PrgExtrasPool::kBody ? PrgExtrasPool::kDeclarations : PrgExtrasPool::kBody;
}

// A record of the pool, marked with the number in its edit words.
std::unique_ptr<CPrgElementExtras> MakeMarked(PrgExtrasPool pool, std::uint32_t mark) {
    std::unique_ptr<CPrgElementExtras> extras(CPrgElementExtras::Make(pool));
    for (std::uint32_t& word : extras->editInfo) word = mark;
    return extras;
}

// count records of the pool, each marked with its own number.
Batch Make(PrgExtrasPool pool, std::size_t count, std::uint32_t first) {
    Batch batch;
    for (std::size_t i = 0; i < count; ++i)
        batch.push_back(MakeMarked(pool, first + static_cast<std::uint32_t>(i)));
    return batch;
}

// The records of the batch that lost their mark: a record handed out twice shows here.
std::size_t CountUnmarked(const Batch& batch, std::uint32_t first) {
    std::size_t wrong = 0;
    for (std::size_t i = 0; i < batch.size(); ++i)
        for (std::uint32_t word : batch[i]->editInfo) wrong += word != first + static_cast<std::uint32_t>(i);
    return wrong;
}

}  // namespace

TEST(PrgElementExtrasPool, BatchesGrowThePoolAndGoBackWhenFreed) {
    const std::size_t counts[] = {1, CRecordSpares::kRun + 1, 300, 5000};  // one, past a run, many regions
    for (const PrgExtrasPool pool : kPools) {
        for (const std::size_t count : counts) {
            SCOPED_TRACE(testing::Message() << "pool " << int(pool) << ", " << count);
            // The count takes in the run this thread holds to hand out, at most CRecordSpares::kRun records.
            const std::size_t before = CPrgElementExtras::CountPooled(pool);
            const std::size_t otherBefore = CPrgElementExtras::CountPooled(OtherPool(pool));
            std::size_t peak = 0;
            for (int document = 0; document < 3; ++document) {
                Batch batch = Make(pool, count, 7);
                EXPECT_EQ(CountUnmarked(batch, 7), 0u);
                std::set<const void*> apart;
                for (const auto& extras : batch) {
                    apart.insert(extras.get());
                    EXPECT_EQ(extras->pool, pool);
                }
                EXPECT_EQ(apart.size(), count);
                const std::size_t used = CPrgElementExtras::CountPooled(pool);
                EXPECT_GE(used + CRecordSpares::kRun, before + count);
                // A document made after one was closed takes the room that one left.
                if (document == 0) peak = used;
                EXPECT_LE(used, peak + CRecordSpares::kRun);
                batch.clear();
                EXPECT_LE(CPrgElementExtras::CountPooled(pool), before + CRecordSpares::kRun);
            }
            // The other pool neither gave nor took a record.
            EXPECT_EQ(CPrgElementExtras::CountPooled(OtherPool(pool)), otherBefore);
        }
    }
}

TEST(PrgElementExtrasPool, NewTakesABodyRecordAndDeleteGivesEachBackToItsPool) {
    const std::size_t bodyBefore = CPrgElementExtras::CountPooled(PrgExtrasPool::kBody);
    const std::size_t declarationsBefore = CPrgElementExtras::CountPooled(PrgExtrasPool::kDeclarations);
    // Past a thread's run, so that each pool's count must move.
    constexpr std::size_t kCount = 3 * CRecordSpares::kRun;
    Batch made;
    for (std::size_t i = 0; i < kCount; ++i) {
        made.push_back(std::make_unique<CPrgElementExtras>());
        EXPECT_EQ(made.back()->pool, PrgExtrasPool::kBody);
    }
    EXPECT_GE(CPrgElementExtras::CountPooled(PrgExtrasPool::kBody) + CRecordSpares::kRun, bodyBefore + kCount);
    EXPECT_LE(CPrgElementExtras::CountPooled(PrgExtrasPool::kDeclarations),
              declarationsBefore + CRecordSpares::kRun);
    Batch declarations = Make(PrgExtrasPool::kDeclarations, kCount, 0);
    EXPECT_GE(CPrgElementExtras::CountPooled(PrgExtrasPool::kDeclarations) + CRecordSpares::kRun,
              declarationsBefore + kCount);
    // Records of both pools freed in turn.
    for (std::size_t i = 0; i < kCount; ++i) {
        made[i].reset();
        declarations[i].reset();
    }
    EXPECT_LE(CPrgElementExtras::CountPooled(PrgExtrasPool::kBody), bodyBefore + CRecordSpares::kRun);
    EXPECT_LE(CPrgElementExtras::CountPooled(PrgExtrasPool::kDeclarations),
              declarationsBefore + CRecordSpares::kRun);
}

TEST(PrgElementExtrasPool, ThreadsMakingAndFreeingAtOnceKeepRecordsApart) {
    constexpr int kThreads = 4;
    constexpr std::size_t kCount = 3000;
    std::size_t before[2];
    for (const PrgExtrasPool pool : kPools) before[int(pool)] = CPrgElementExtras::CountPooled(pool);
    std::vector<std::size_t> wrong(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &wrong] {
            const auto first = static_cast<std::uint32_t>(t) * 100000;
            // Each thread takes both pools in turn, the other threads the other pool meanwhile.
            for (int round = 0; round < 4; ++round) {
                const PrgExtrasPool pool = kPools[(t + round) % 2];
                Batch batch = Make(pool, kCount, first);
                // Every other record freed and made again while the other threads do the same.
                for (std::size_t i = 0; i < kCount; i += 2) batch[i].reset();
                for (std::size_t i = 0; i < kCount; i += 2)
                    batch[i] = MakeMarked(pool, first + static_cast<std::uint32_t>(i));
                wrong[t] += CountUnmarked(batch, first);
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(wrong[t], 0u) << t;
    // A thread's runs go back to their pools when the thread ends.
    for (const PrgExtrasPool pool : kPools)
        EXPECT_LE(CPrgElementExtras::CountPooled(pool), before[int(pool)]) << int(pool);
}

namespace {

std::u16string Str(const WCHAR* text) { return text ? std::u16string(text) : u"(null)"; }

// The names of the elements of the group and of every group below whose extras are not from the pool
// their place names (a declaration's at the top level or in a class from the declarations' pool, every
// other from the body pool); counted counts the elements with extras by the pool they should come from.
void FindWrongPools(const CPrgElementGroup& group, bool declarationPlace, std::vector<std::u16string>& wrong,
                    std::size_t (&counted)[2]) {
    for (std::int64_t i = 0; i < group.GetCount(); ++i) {
        const CPrgElement& e = *group.GetAt(i);
        const bool declaration = declarationPlace && IsPrgDeclarationKind(e.GetKind());
        if (const CPrgElementExtras* extras = e.GetExtrasIfAny()) {
            ++counted[declaration];
            if ((extras->pool == PrgExtrasPool::kDeclarations) != declaration) wrong.push_back(Str(e.GetName()));
        }
        for (int which = 0; which < 2; ++which)
            if (const CPrgElementGroup* child = e.GetChildGroupIfAny(which))
                FindWrongPools(*child, e.GetKind() == kPrgKindClass && which == 1, wrong, counted);
    }
}

// Remarks, types and values give extras at every level: the package, a class, a method's parameters and
// body, a statement.
constexpr const WCHAR* kProgram =
    u"<Quarr程序 类型 = \"通常\" 版本 = 1 />\n"
    u"// 一个包\n"
    u"包 示例.包   // 包的注释\n"
    u"类 甲 <公开> {\n"
    u"    // 成员\n"
    u"    常量 上限 = 100\n"
    u"    变量 名称 为 文本 = \"甲\"   // 显示用\n"
    u"    方法 计算 <公开 类型 = 整数 注释 = \"算\"> {\n"
    u"        参数 n 为 整数\n"
    u"        变量 和 为 整数 = 0   // 局部\n"
    u"        和 = 和 + n   // 语句\n"
    u"        返回 (和)\n"
    u"    }\n"
    u"}\n";

CPrgDocData* ReadText() {
    auto* document = new CPrgDocData(kPrgDocKindText);
    document->Clear();
    CWString report;
    EXPECT_TRUE(document->LoadFromSourceText(kProgram, &report)) << testing::PrintToString(Str(report.GetText()));
    return document;
}

}  // namespace

TEST(PrgElementExtrasPool, DeclarationsOfTheTopLevelAndClassesTakeTheDeclarationsPool) {
    const struct {
        const char* reader;
        CPrgDocData* (*read)(CPrgDocData& text);
    } readers[] = {
        {"text form",
         [](CPrgDocData& text) {
             text.AddRef();
             return &text;
         }},
        {"binary form",
         [](CPrgDocData& text) {
             CPrgDocData* copy = nullptr;
             EXPECT_TRUE(text.Clone(&copy));
             return copy;
         }},
        {"packed payload",
         [](CPrgDocData& text) {
             CMMem bytes;
             CMemoryOutputStream out(bytes);
             EXPECT_TRUE(text.SavePackedPayload(out));
             auto* program = new CPrgDocData(kPrgDocKindBinary);
             CMemoryInputStream in(bytes.GetData(), bytes.GetSize());
             EXPECT_TRUE(program->LoadPackedPayload(in, nullptr));
             return program;
         }},
    };
    CPrgDocData* text = ReadText();
    for (const auto& r : readers) {
        SCOPED_TRACE(r.reader);
        CPrgDocData* document = r.read(*text);
        ASSERT_NE(document, nullptr);
        std::vector<std::u16string> wrong;
        std::size_t counted[2] = {};
        FindWrongPools(document->GetTopGroup(), true, wrong, counted);
        EXPECT_GE(counted[0], 2u);  // the parameter's and the local's types at least
        EXPECT_GE(counted[1], 3u);  // the constant's value, the variable's type, the method's type
        EXPECT_TRUE(wrong.empty()) << testing::PrintToString(wrong);
        document->Release();
    }
    text->Release();
}
