#include "XmlNodeArena.h"

#include <new>

namespace tv {

namespace {

constexpr std::size_t BlockSize = 64 * 1024;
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

XmlNodeArena::Block **XmlNodeArena::headerOf(void *node)
{
    return static_cast<Block **>(static_cast<void *>(static_cast<std::byte *>(node) - HeaderSize));
}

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
    if (HeaderSize + size > BlockSize - FirstSlot)
        return allocateAlone(size);
    closeBlock();
    std::byte *memory = static_cast<std::byte *>(::operator new(BlockSize));
    m_block = new (memory) Block;
    m_next = memory + FirstSlot;
    m_end = memory + BlockSize;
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

void XmlNodeArena::Releaser::add(void *node) noexcept
{
    Block *block = *headerOf(node);
    if (!block) {
        ::operator delete(static_cast<std::byte *>(node) - HeaderSize);
        return;
    }
    if (block != m_block) {
        flush();
        m_block = block;
    }
    ++m_count;
}

void XmlNodeArena::Releaser::flush() noexcept
{
    if (m_block)
        releaseFromBlock(m_block, m_count);
    m_block = nullptr;
    m_count = 0;
}

} // namespace tv
