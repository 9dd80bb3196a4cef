// The pool that scene objects and components are made from: blocks never overlap whatever their
// sizes, a freed block is the next of its size handed out, a thread's lists stay bounded, and
// blocks may be freed on another thread than the one that took them.

#include "engine/core/BlockPool.h"
#include "engine/core/SceneObject.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <utility>
#include <vector>

namespace {

using Engine::Internal::AllocateBlock;
using Engine::Internal::FreeBlock;

struct Block {
    unsigned char* Bytes;
    std::size_t Size;
    unsigned char Mark;
};

Block Take(std::size_t size, unsigned char mark) {
    auto* bytes = static_cast<unsigned char*>(AllocateBlock(size));
    std::memset(bytes, mark, size);
    return {bytes, size, mark};
}

bool Intact(const Block& b) {
    for (std::size_t i = 0; i < b.Size; ++i) {
        if (b.Bytes[i] != b.Mark) {
            return false;
        }
    }
    return true;
}

bool Pooled() {
    void* a = AllocateBlock(24);
    FreeBlock(a, 24);
    return Engine::Internal::FreeBlocksOfThisThread(24) > 0;
}

TEST(BlockPool, BlocksOfEverySizeKeepTheirBytesWhileOthersComeAndGo) {
    // Every size step's edges (16 and 17, 512 and the first past the pool) and sizes between.
    std::vector<std::size_t> sizes{1,   8,   15,  16,  17,  31,  32,  33,  100,
                                   255, 256, 257, 500, 511, 512, 513, 2000};
    std::vector<Block> live;
    unsigned char mark = 1;
    for (int round = 0; round < 3; ++round) {
        for (std::size_t size : sizes) {
            for (int i = 0; i < 150; ++i) {
                live.push_back(Take(size, mark));
                mark = static_cast<unsigned char>(mark % 250 + 1);
            }
        }
        // Every other block goes, and the next round takes new ones among those that stay.
        std::vector<Block> kept;
        for (std::size_t i = 0; i < live.size(); ++i) {
            if (i % 2 == 0) {
                FreeBlock(live[i].Bytes, live[i].Size);
            } else {
                kept.push_back(live[i]);
            }
        }
        live = std::move(kept);
    }
    for (const Block& b : live) {
        ASSERT_TRUE(Intact(b)) << "a block of " << b.Size << " bytes was written through";
        FreeBlock(b.Bytes, b.Size);
    }
}

TEST(BlockPool, AFreedBlockIsTheNextOfItsSizeAndAThreadKeepsOnlySoMany) {
    if (!Pooled()) {
        GTEST_SKIP() << "blocks come from the heap in this build (AddressSanitizer)";
    }
    void* a = AllocateBlock(40);
    FreeBlock(a, 40);
    EXPECT_EQ(AllocateBlock(33), a) << "33 to 48 bytes share one size";
    FreeBlock(a, 33);
    EXPECT_NE(AllocateBlock(49), a) << "49 bytes are the next size";

    std::vector<void*> many;
    for (int i = 0; i < 10000; ++i) {
        many.push_back(AllocateBlock(64));
    }
    for (void* p : many) {
        FreeBlock(p, 64);
    }
    const std::size_t kept = Engine::Internal::FreeBlocksOfThisThread(64);
    EXPECT_GT(kept, 0u);
    EXPECT_LE(kept, 4096u) << "the rest went to the depot for other threads";
}

TEST(BlockPool, BlocksFreedOnAThreadThatEndsAreTakenAgain) {
    std::vector<Block> blocks;
    for (int i = 0; i < 3000; ++i) {
        blocks.push_back(Take(80, static_cast<unsigned char>(i % 200 + 1)));
    }
    std::thread([&] {
        for (const Block& b : blocks) {
            FreeBlock(b.Bytes, b.Size);
        }
        // And some of its own, taken and kept on its lists when it ends.
        for (int i = 0; i < 100; ++i) {
            FreeBlock(AllocateBlock(80), 80);
        }
    }).join();
    std::vector<Block> again;
    for (int i = 0; i < 6000; ++i) {
        again.push_back(Take(80, static_cast<unsigned char>(i % 200 + 1)));
    }
    for (const Block& b : again) {
        ASSERT_TRUE(Intact(b));
        FreeBlock(b.Bytes, b.Size);
    }
}

// Scene objects and components are made from it, and freed to it by their own sizes.
TEST(BlockPool, ObjectsAndComponentsAreMadeFromIt) {
    if (!Pooled()) {
        GTEST_SKIP() << "blocks come from the heap in this build (AddressSanitizer)";
    }
    auto object = std::make_unique<Engine::SceneObject>("Pooled");
    void* where = object.get();
    object.reset();
    EXPECT_EQ(AllocateBlock(sizeof(Engine::SceneObject)), where);
    FreeBlock(where, sizeof(Engine::SceneObject));
}

}  // namespace
