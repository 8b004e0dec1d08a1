/*
 * Keeps each service in two places: m_order owns it in completion order and m_index finds it by
 * type. obtain calls pFind, then vBeginMaking, then vAdopt, or vAbandon if making threw; these
 * helpers take no lock and rely on the one obtain holds. Destruction empties m_order from the
 * back.
 */
#include "ServiceRoot.h"

#include "SvAssert.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace Services
{
namespace
{
std::atomic<Root*> g_current{nullptr};

[[noreturn]] void vStop(const char* what, const char* name)
{
    std::fprintf(stderr, "Service root: %s (%s)\n", what, name ? name : "?");
    std::fflush(stderr);
    SV_FAIL("service root misuse");
}
} // namespace

Root::Root() : m_pPrevious(g_current.exchange(this)) {}

Root::~Root()
{
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        m_bTearingDown = true;
    }
    // One at a time, last made first: a destructor may still reach a service made before it.
    for (;;)
    {
        // Taken out of both containers under the lock but destroyed after it is released, so pPeek
        // no longer finds a service whose destructor is running.
        std::unique_ptr<IHeld> last;
        {
            std::lock_guard<std::recursive_mutex> lock(m_mutex);
            if (m_order.empty())
                break;
            last = std::move(m_order.back().second);
            m_index.erase(m_order.back().first);
            m_order.pop_back();
        }
        last.reset();
    }
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_index.clear();
    // A failed exchange overwrites its first argument, so a copy of this is passed.
    Root* self = this;
    if (!g_current.compare_exchange_strong(self, m_pPrevious))
        vStop("service roots must end in the reverse order of their start", "Root");
}

Root& Root::current()
{
    Root* root = g_current.load();
    if (root == nullptr)
        vStop("no service root: the program or test must build one before it uses a service", nullptr);
    return *root;
}

bool Root::bExists()
{
    return g_current.load() != nullptr;
}

std::size_t Root::uiCount() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_order.size();
}

void* Root::pFind(const std::type_index& key, const char* /*name*/) const
{
    const auto it = m_index.find(key);
    return it == m_index.end() ? nullptr : it->second;
}

void Root::vBeginMaking(const std::type_index& key, const char* name)
{
    if (m_bTearingDown)
        vStop("a service was asked for while the services are being destroyed", name);
    // The recursive mutex lets the same thread back in, so only this list stops A asking for B
    // asking for A from recursing without end.
    if (std::find(m_making.begin(), m_making.end(), key) != m_making.end())
        vStop("a service needs itself while it is being made", name);
    m_making.push_back(key);
}

void Root::vAbandon(const std::type_index& key)
{
    // The key must be in the list; erasing at end() is undefined.
    m_making.erase(std::find(m_making.begin(), m_making.end(), key));
}

void Root::vAdopt(const std::type_index& key, std::unique_ptr<IHeld> held, void* p)
{
    vAbandon(key);
    m_order.emplace_back(key, std::move(held));
    m_index.emplace(key, p);
}
} // namespace Services
