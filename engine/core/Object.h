#pragma once
// Base of everything a Ref can point at: carries the liveness token that Refs watch.

#include <memory>

namespace engine {

class Object {
  public:
    Object() : alive_(std::make_shared<char>(0)) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    // False once the engine has destroyed this object (Refs to it read empty from then on).
    bool isAlive() const { return alive_ != nullptr; }
    std::weak_ptr<const void> lifetimeToken() const { return alive_; }

  protected:
    // Called by the engine when the object is destroyed; every Ref to it empties at once.
    void markDestroyed() { alive_.reset(); }

  private:
    std::shared_ptr<char> alive_;
};

}  // namespace engine
