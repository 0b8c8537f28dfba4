#pragma once
// The services of a run, found by type: the engine's own and those that higher layers add (ad
// networks, packages). Components reach them through Component::service<T>(); a service may be made
// on first use. Services go in reverse order of provision when the run ends.

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

namespace engine {

class ServiceRegistry {
  public:
    ServiceRegistry() = default;
    ServiceRegistry(const ServiceRegistry&) = delete;
    ServiceRegistry& operator=(const ServiceRegistry&) = delete;
    ~ServiceRegistry() { clear(); }

    template <class T>
    T& provide(std::shared_ptr<T> service) {
        T& ref = *service;
        entries_.push_back({std::type_index(typeid(T)), std::move(service), {}});
        return ref;
    }
    // A service that another owner keeps (it must outlive the registry's use of it).
    template <class T>
    T& provideBorrowed(T& service) {
        return provide(std::shared_ptr<T>(&service, [](T*) {}));
    }
    // A service made by `make` the first time it is asked for.
    template <class T>
    void provideOnDemand(std::function<std::shared_ptr<T>()> make) {
        entries_.push_back({std::type_index(typeid(T)), nullptr,
                            [make = std::move(make)]() -> std::shared_ptr<void> { return make(); }});
    }
    template <class T>
    T* find() const {
        for (auto& entry : entries_) {
            if (entry.type != std::type_index(typeid(T))) continue;
            if (!entry.service && entry.make) entry.service = entry.make();
            return static_cast<T*>(entry.service.get());
        }
        return nullptr;
    }
    template <class T>
    T& get() const {
        if (T* t = find<T>()) return *t;
        throw std::logic_error(std::string("service not provided: ") + typeid(T).name());
    }
    void clear() {
        while (!entries_.empty()) entries_.pop_back();
    }

  private:
    struct Entry {
        std::type_index type;
        mutable std::shared_ptr<void> service;
        std::function<std::shared_ptr<void>()> make;
    };
    std::vector<Entry> entries_;
};

}  // namespace engine
