#pragma once
// The services of a run that higher layers add (ad networks, packages): found by type, destroyed
// in reverse order of provision when the run ends.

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
        entries_.emplace_back(std::type_index(typeid(T)), std::move(service));
        return ref;
    }
    template <class T>
    T* find() const {
        for (const auto& [type, service] : entries_) {
            if (type == std::type_index(typeid(T))) return static_cast<T*>(service.get());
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
    std::vector<std::pair<std::type_index, std::shared_ptr<void>>> entries_;
};

}  // namespace engine
