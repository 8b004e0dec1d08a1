// The one owner of the process's long-lived services.
//
// A program builds one Root at the top of main and keeps it until main returns; a test program's
// main does the same, and a test that needs fresh services builds a new one, which stands in for
// the outer one until it is destroyed (roots nest, innermost current). The accessors code
// calls (LibPlatformHardware::gpsNotifier(), QMJM::manager(), ...) answer from the current root:
// each service is made on its first request, as before, but the root owns it, remembers the order
// in which the services were completed and destroys them in the reverse order. A service whose
// constructor asks for another one (the power notifier asks for the temperature monitor and the
// backlight arbitrator) therefore always outlives it.
//
// The root lives in the lowest layer so that every layer's accessors can answer from it; it knows
// nothing of the services themselves. The console's start-up documents the order in which it asks
// for them (quenmark/ConsoleRoot.h).
#pragma once

#include <memory>
#include <mutex>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Services
{
class Root
{
public:
    // Becomes the current root until it is destroyed; the one before it is current again then.
    Root();
    // Destroys the services, last made first, while the root is still current (a destructor may
    // still ask for a service made before its own), then gives way to the root before it.
    ~Root();
    Root(const Root&) = delete;
    Root& operator=(const Root&) = delete;

    // The current root; stops with a clear message when the program built none.
    static Root& current();
    static bool bExists();

    // The service of type T, made by make() (returning std::unique_ptr<T>) on the first request.
    template <class T, class Make> T& obtain(const char* name, Make make)
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        const std::type_index key(typeid(T));
        if (void* found = pFind(key, name))
            return *static_cast<T*>(found);
        vBeginMaking(key, name);
        std::unique_ptr<T> made;
        try
        {
            made = make();
        }
        catch (...)
        {
            vAbandon(key);
            throw;
        }
        T* p = made.get();
        vAdopt(key, std::make_unique<Held<T>>(std::move(made)), p);
        return *p;
    }

    // The service of type T when it has been made, else nullptr; never makes one.
    template <class T> T* pPeek() const
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        const auto it = m_index.find(std::type_index(typeid(T)));
        return it == m_index.end() ? nullptr : static_cast<T*>(it->second);
    }

    // How many services the root holds (made and not yet destroyed).
    std::size_t uiCount() const;

private:
    struct IHeld
    {
        virtual ~IHeld() = default;
    };
    template <class T> struct Held : IHeld
    {
        explicit Held(std::unique_ptr<T> p) : m_p(std::move(p)) {}
        std::unique_ptr<T> m_p;
    };

    void* pFind(const std::type_index& key, const char* name) const;
    void vBeginMaking(const std::type_index& key, const char* name);
    void vAbandon(const std::type_index& key);
    void vAdopt(const std::type_index& key, std::unique_ptr<IHeld> held, void* p);

    mutable std::recursive_mutex m_mutex;
    // In the order the services were completed.
    std::vector<std::pair<std::type_index, std::unique_ptr<IHeld>>> m_order;
    std::unordered_map<std::type_index, void*> m_index;
    std::vector<std::type_index> m_making; // services under construction, to catch a cycle
    bool m_bTearingDown = false;
    Root* m_pPrevious = nullptr;
};

// The accessors' short form: the service of type T from the current root, made with T's default
// constructor on the first request.
template <class T> T& service(const char* name)
{
    return Root::current().obtain<T>(name, [] { return std::make_unique<T>(); });
}
template <class T, class Make> T& service(const char* name, Make make)
{
    return Root::current().obtain<T>(name, make);
}
} // namespace Services
