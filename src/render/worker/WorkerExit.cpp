/*
 * Ends the worker from any point, even inside a library call or a signal handler. exitWorker
 * deletes the page file named by setPartialPage, writes one reason line with write() and calls
 * _exit. guardLibraryAllocations hands libxml2 counting allocators. While g_budget is above 0,
 * they add and subtract each block's usable size in g_used, and call exitWorker before the total
 * would pass the budget.
 */
#include "render/worker/WorkerExit.h"

#include <libxml/xmlmemory.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <unistd.h>

namespace tv {
namespace {

// Fixed storage, so exitWorker reads the path without allocating.
char g_partialPage[4096] = {};
long long g_budget = 0;
long long g_used = 0;

void writeLine(const char *text) noexcept
{
    [[maybe_unused]] const ssize_t written = ::write(STDOUT_FILENO, text, std::strlen(text));
}

void onCpuLimit(int) noexcept
{
    exitWorker(renderprotocol::Exit::CpuTime);
}

bool overBudget(std::size_t adding) noexcept
{
    // Checked without overflow. With budget 100, used 90 and adding 20: 20 fits under 100, then 90
    // > 80 reports over budget.
    return g_budget > 0 &&
           (adding > std::size_t(g_budget) || g_used > g_budget - static_cast<long long>(adding));
}

void *guardedMalloc(std::size_t size) noexcept
{
    if (overBudget(size))
        exitWorker(renderprotocol::Exit::OutOfMemory);
    void *memory = std::malloc(size);
    if (memory == nullptr)
        exitWorker(renderprotocol::Exit::OutOfMemory);
    if (g_budget > 0)
        g_used += static_cast<long long>(malloc_usable_size(memory));
    return memory;
}

void *guardedRealloc(void *old, std::size_t size) noexcept
{
    const long long oldSize = old != nullptr ? static_cast<long long>(malloc_usable_size(old)) : 0;
    // The old block is counted already: only the growth must fit.
    if (size > std::size_t(oldSize) && overBudget(size - std::size_t(oldSize)))
        exitWorker(renderprotocol::Exit::OutOfMemory);
    void *memory = std::realloc(old, size);
    if (memory == nullptr && size > 0)
        exitWorker(renderprotocol::Exit::OutOfMemory);
    if (g_budget > 0)
        g_used += static_cast<long long>(malloc_usable_size(memory)) - oldSize;
    return memory;
}

void guardedFree(void *memory) noexcept
{
    if (memory != nullptr && g_budget > 0)
        g_used -= static_cast<long long>(malloc_usable_size(memory));
    std::free(memory);
}

char *guardedStrdup(const char *text) noexcept
{
    const std::size_t size = std::strlen(text) + 1;
    auto *copy = static_cast<char *>(guardedMalloc(size));
    std::memcpy(copy, text, size);
    return copy;
}

} // namespace

void setPartialPage(const char *path) noexcept
{
    // A path too long is forgotten rather than cut short, so a truncated name is never unlinked.
    if (path == nullptr || std::strlen(path) >= sizeof g_partialPage) {
        g_partialPage[0] = '\0';
        return;
    }
    std::strcpy(g_partialPage, path);
}

void exitWorker(renderprotocol::Exit code) noexcept
{
    if (g_partialPage[0] != '\0')
        ::unlink(g_partialPage);
    switch (code) {
    case renderprotocol::Exit::OutOfMemory:
        writeLine("memory limit reached\n");
        break;
    case renderprotocol::Exit::CpuTime:
        writeLine("processor time limit reached\n");
        break;
    case renderprotocol::Exit::PageTooLarge:
        writeLine("page size limit reached\n");
        break;
    default:
        break;
    }
    ::_exit(int(code));
}

void exitOnCpuLimit() noexcept
{
    struct sigaction action = {};
    action.sa_handler = onCpuLimit;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGXCPU, &action, nullptr);
}

void guardLibraryAllocations(long long budget) noexcept
{
    g_budget = budget;
    xmlMemSetup(guardedFree, guardedMalloc, guardedRealloc, guardedStrdup);
}

} // namespace tv
