#pragma once
// The services of a run, found by type: the engine's own and those that higher layers add (ad
// networks, packages). Components reach them through Component::service<T>(); a service may be made
// on first use. Services go in reverse order of provision when the run ends.

#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <typeinfo>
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
        // Services are asked for every frame by many components: the entry found for a type is
        // remembered by the address of its type's info, which a comparison of names would cost.
        const std::type_info* wanted = &typeid(T);
        for (const Found& f : found_) {
            if (f.type == wanted && f.entry < entries_.size())
                return static_cast<T*>(serviceOf(entries_[f.entry]));
        }
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            if (entries_[i].type != std::type_index(typeid(T))) continue;
            found_.push_back({wanted, i});
            return static_cast<T*>(serviceOf(entries_[i]));
        }
        return nullptr;
    }
    template <class T>
    T& get() const {
        if (T* t = find<T>()) return *t;
        throw std::logic_error(std::string("service not provided: ") + typeid(T).name());
    }
    void clear() {
        // A service that goes may ask for one that is still there.
        while (!entries_.empty()) {
            entries_.pop_back();
            found_.clear();
        }
    }

  private:
    struct Entry {
        std::type_index type;
        mutable std::shared_ptr<void> service;
        std::function<std::shared_ptr<void>()> make;
    };
    // An entry found for a type. Entries are only added at the end (or all cleared), so the first
    // entry of a type stays the first.
    struct Found {
        const std::type_info* type;
        std::size_t entry;
    };
    static void* serviceOf(const Entry& entry) {
        if (!entry.service && entry.make) entry.service = entry.make();
        return entry.service.get();
    }
    std::vector<Entry> entries_;
    mutable std::vector<Found> found_;
};

}  // namespace engine
