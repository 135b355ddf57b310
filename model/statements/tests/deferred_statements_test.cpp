// The queue of statements waiting for their parse: agreement with a plain queue on random runs of adds
// and takes (texts empty, short and longer than a block), blocks given back as they are passed and the
// last kept for reuse, the runs of the top-level elements, and the texts handed back to their statements
// when a read fails.
#include "model/statements/deferred_statements.h"

#include <gtest/gtest.h>

#include <deque>
#include <iterator>
#include <random>
#include <string>
#include <utility>

#include "model/prg_doc_data.h"

namespace {

CPrgElement* FakeStatement(std::uintptr_t n) { return reinterpret_cast<CPrgElement*>(n * 16); }

std::u16string RandomText(std::mt19937& random, std::size_t length) {
    std::u16string text(length, u'x');
    for (char16_t& unit : text) unit = static_cast<char16_t>(1 + random() % 0xFFFE);
    return text;
}

// A waiting statement as a plain queue holds it.
struct WAITING {
    CPrgElement* statement;
    int level;
    std::u16string text;
};

void ExpectSameFront(const CDeferredStatements& queue, const std::deque<WAITING>& plain) {
    ASSERT_EQ(queue.IsEmpty(), plain.empty());
    if (plain.empty()) {
        EXPECT_EQ(queue.Front(), nullptr);
        EXPECT_EQ(queue.AfterFront(), nullptr);
        return;
    }
    EXPECT_EQ(queue.AfterFront(), plain.size() > 1 ? plain[1].statement : nullptr);
    const WAITING& front = plain.front();
    EXPECT_EQ(queue.Front(), front.statement);
    EXPECT_EQ(queue.FrontLevel(), front.level);
    EXPECT_EQ(std::u16string(queue.FrontText()), front.text);
    EXPECT_EQ(queue.FrontLength(), static_cast<std::int64_t>(front.text.size()));
}

TEST(DeferredStatementsTest, AgreesWithAPlainQueue) {
    // Lengths by kind: mostly short lines, some empty, some longer than a 64 KB block.
    struct Case {
        const char* name;
        int addPercent;  // of the steps that add rather than take
        std::size_t longLength;
    } const cases[] = {
        {"mostly adds", 80, 40000},
        {"balanced", 50, 40000},
        {"mostly takes", 30, 70000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::mt19937 random(7);
        CDeferredStatements queue;
        std::deque<WAITING> plain;
        for (std::uintptr_t step = 1; step <= 6000; ++step) {
            if (static_cast<int>(random() % 100) < c.addPercent) {
                const unsigned kind = random() % 50;
                const std::size_t length = kind == 0 ? 0 : kind == 1 ? c.longLength : random() % 80;
                const std::u16string text = RandomText(random, length);
                const int level = kind == 2 ? 1024 : 2 + static_cast<int>(random() % 6);
                queue.Add(FakeStatement(step), level, text.c_str(), static_cast<std::int64_t>(text.size()));
                plain.push_back({FakeStatement(step), level, text});
            } else if (!plain.empty()) {
                queue.Pop();
                plain.pop_front();
            }
            ExpectSameFront(queue, plain);
            if (HasFatalFailure()) return;
        }
        while (!plain.empty()) {
            queue.Pop();
            plain.pop_front();
            ExpectSameFront(queue, plain);
        }
    }
}

TEST(DeferredStatementsTest, GivesBlocksBackAsTheyArePassedAndReusesTheLast) {
    CDeferredStatements queue;
    const std::u16string line(60, u'句');
    for (std::uintptr_t i = 1; i <= 5000; ++i)
        queue.Add(FakeStatement(i), 2, line.c_str(), static_cast<std::int64_t>(line.size()));
    const std::size_t full = queue.GetHeldBytes();
    ASSERT_GT(full, 64u * 1024 * 2);  // several blocks
    std::size_t held = full;
    for (std::uintptr_t i = 1; i <= 5000; ++i) {
        ASSERT_EQ(queue.Front(), FakeStatement(i));
        queue.Pop();
        EXPECT_LE(queue.GetHeldBytes(), held);
        held = queue.GetHeldBytes();
    }
    EXPECT_TRUE(queue.IsEmpty());
    EXPECT_EQ(held, 64u * 1024);  // the last block stays for the next adds
    for (std::uintptr_t i = 1; i <= 100; ++i)
        queue.Add(FakeStatement(i), 2, line.c_str(), static_cast<std::int64_t>(line.size()));
    EXPECT_EQ(queue.GetHeldBytes(), held);
    EXPECT_EQ(queue.Front(), FakeStatement(1));

    // A text larger than the drained block kept: the queue takes a block of its size and still sees it.
    for (int i = 0; i < 100; ++i) queue.Pop();
    const std::u16string huge(50000, u'长');
    queue.Add(FakeStatement(9), 2, huge.c_str(), static_cast<std::int64_t>(huge.size()));
    EXPECT_FALSE(queue.IsEmpty());
    EXPECT_EQ(queue.Front(), FakeStatement(9));
    EXPECT_EQ(std::u16string(queue.FrontText()), huge);
    EXPECT_EQ(queue.FrontLength(), static_cast<std::int64_t>(huge.size()));
    queue.Pop();
    EXPECT_TRUE(queue.IsEmpty());
}

TEST(DeferredStatementsTest, TakesTheRunsOfTopLevelElementsInTurn) {
    // Each row: the statements a top-level element's block adds (0: none, so no run of its own).
    const int added[] = {3, 0, 1, 0, 0, 5, 2};
    CDeferredStatements queue;
    std::uintptr_t next = 1;
    for (std::uintptr_t top = 0; top < std::size(added); ++top) {
        for (int i = 0; i < added[top]; ++i) queue.Add(FakeStatement(next++), 2, u"a = 1", 5);
        queue.EndRunOf(FakeStatement(1000 + top));
    }
    std::uintptr_t expected = 1;
    for (std::uintptr_t top = 0; top < std::size(added); ++top) {
        SCOPED_TRACE(top);
        if (added[top] == 0) {
            EXPECT_NE(queue.RunTop(), FakeStatement(1000 + top));
            continue;
        }
        ASSERT_EQ(queue.RunTop(), FakeStatement(1000 + top));
        for (; queue.FrontInRun(); queue.Pop()) EXPECT_EQ(queue.Front(), FakeStatement(expected++));
        queue.NextRun();
    }
    EXPECT_EQ(expected, next);
    EXPECT_TRUE(queue.IsEmpty());
    EXPECT_EQ(queue.RunTop(), nullptr);
    EXPECT_FALSE(queue.FrontInRun());
}

TEST(DeferredStatementsTest, ReturnsWaitingTextsToTheirStatements) {
    CPrgDocData* doc = new CPrgDocData(kPrgDocKindText);
    CPrgElementGroup& top = doc->GetTopGroup();
    CDeferredStatements queue;
    const char16_t* texts[] = {u"甲 = 1", u"", u"输出 (\"x\")  // 注"};
    CPrgElement* statements[3];
    for (int i = 0; i < 3; ++i) {
        statements[i] = top.InsertNewElement(kPrgKindStatement, top.GetCount());
        statements[i]->SetMethodType(kPrgStatementRawText);
        queue.Add(statements[i], 2, texts[i], WideLength(texts[i]));
    }
    queue.Pop();  // the first was parsed already: it keeps what it has
    queue.ReturnTextsToStatements();
    EXPECT_TRUE(queue.IsEmpty());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(std::u16string(statements[i]->GetValueText()), i == 0 ? u"" : texts[i]);
    doc->Release();
}

}  // namespace
