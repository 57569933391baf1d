#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace tv {

// Memory for the many nodes of one file, taken in blocks (growing up to 256 KiB) instead of
// one heap allocation per node. Every node carries a small header naming its block (or none,
// for a node from the heap), so that XmlNode's operator delete can give each node back on its
// own: a block is freed when its last node is, and the arena itself holds one reference to
// the block it is filling. Nodes may outlive the arena and be deleted on any thread.
class XmlNodeArena
{
public:
    XmlNodeArena() = default;
    ~XmlNodeArena();
    XmlNodeArena(const XmlNodeArena &) = delete;
    XmlNodeArena &operator=(const XmlNodeArena &) = delete;

    // Room for one node of the given size, after its header.
    void *allocate(std::size_t size)
    {
        const std::size_t slot = HeaderSize + (size + HeaderSize - 1) / HeaderSize * HeaderSize;
        if (std::size_t(m_end - m_next) < slot)
            return allocateInNewBlock(size);
        std::byte *node = m_next + HeaderSize;
        *static_cast<Block **>(static_cast<void *>(m_next)) = m_block;
        m_next += slot;
        ++m_handedOut;
        return node;
    }

    struct Block; // a block's head: its count of live nodes
    static Block **headerOf(void *node)
    {
        return static_cast<Block **>(
            static_cast<void *>(static_cast<std::byte *>(node) - HeaderSize));
    }

    // For XmlNode's operators.
    static void *allocateAlone(std::size_t size);
    static void release(void *node) noexcept;

    // Gives back the memory of many destroyed nodes, one count per run of nodes from the same
    // block rather than one per node.
    class Releaser
    {
    public:
        Releaser() = default;
        ~Releaser() { flush(); }
        Releaser(const Releaser &) = delete;
        Releaser &operator=(const Releaser &) = delete;
        void add(void *node) noexcept
        {
            if (m_block && *headerOf(node) == m_block)
                ++m_count;
            else
                addInOtherBlock(node);
        }

    private:
        void addInOtherBlock(void *node) noexcept;
        void flush() noexcept;
        Block *m_block = nullptr;
        std::int64_t m_count = 0;
    };

private:
    // A pointer to the node's block before each node; nodes need no more than its alignment.
    static constexpr std::size_t HeaderSize = 8;

    void *allocateInNewBlock(std::size_t size);
    void closeBlock();

    Block *m_block = nullptr;
    std::byte *m_next = nullptr;
    std::byte *m_end = nullptr;
    std::int64_t m_handedOut = 0;
    std::size_t m_blockSize = 0;
};

} // namespace tv
