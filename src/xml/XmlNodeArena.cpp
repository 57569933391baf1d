#include "xml/XmlNodeArena.h"

#include <algorithm>
#include <new>

namespace tv {

namespace {

// Blocks grow from small, for the usual small file, to large, for few allocations in a big one.
constexpr std::size_t FirstBlockSize = 4 * 1024;
constexpr std::size_t MaxBlockSize = 256 * 1024;
// Until the arena closes a block, its count of live nodes carries this bias, so that nodes
// deleted early cannot bring it to zero.
constexpr std::int64_t OpenBias = std::int64_t(1) << 48;

} // namespace

struct XmlNodeArena::Block
{
    std::atomic<std::int64_t> live{OpenBias};
};

namespace {

// The block's head, then the nodes, each after its header.
constexpr std::size_t FirstSlot = 16;
static_assert(sizeof(XmlNodeArena::Block) <= FirstSlot);

} // namespace

XmlNodeArena::~XmlNodeArena()
{
    closeBlock();
}

void XmlNodeArena::closeBlock()
{
    if (!m_block)
        return;
    // Hand the count of nodes over to the block and drop the arena's own reference.
    const std::int64_t delta = m_handedOut - OpenBias;
    Block *block = m_block;
    m_block = nullptr;
    m_handedOut = 0;
    if (block->live.fetch_add(delta, std::memory_order_acq_rel) + delta == 0) {
        block->~Block();
        ::operator delete(block);
    }
}

void *XmlNodeArena::allocateInNewBlock(std::size_t size)
{
    if (HeaderSize + size > FirstBlockSize - FirstSlot)
        return allocateAlone(size);
    closeBlock();
    const std::size_t blockSize =
        m_blockSize ? std::min(m_blockSize * 2, MaxBlockSize) : FirstBlockSize;
    m_blockSize = blockSize;
    std::byte *memory = static_cast<std::byte *>(::operator new(blockSize));
    m_block = new (memory) Block;
    m_next = memory + FirstSlot;
    m_end = memory + blockSize;
    return allocate(size);
}

void *XmlNodeArena::allocateAlone(std::size_t size)
{
    std::byte *memory = static_cast<std::byte *>(::operator new(HeaderSize + size));
    std::byte *node = memory + HeaderSize;
    *headerOf(node) = nullptr;
    return node;
}

namespace {

void releaseFromBlock(XmlNodeArena::Block *block, std::int64_t count) noexcept
{
    if (block->live.fetch_sub(count, std::memory_order_acq_rel) == count) {
        block->~Block();
        ::operator delete(block);
    }
}

} // namespace

void XmlNodeArena::release(void *node) noexcept
{
    if (!node)
        return;
    Block *block = *headerOf(node);
    if (!block)
        ::operator delete(static_cast<std::byte *>(node) - HeaderSize);
    else
        releaseFromBlock(block, 1);
}

void XmlNodeArena::Releaser::addInOtherBlock(void *node) noexcept
{
    Block *block = *headerOf(node);
    if (!block) {
        ::operator delete(static_cast<std::byte *>(node) - HeaderSize);
        return;
    }
    flush();
    m_block = block;
    m_count = 1;
}

void XmlNodeArena::Releaser::flush() noexcept
{
    if (m_block)
        releaseFromBlock(m_block, m_count);
    m_block = nullptr;
    m_count = 0;
}

} // namespace tv
