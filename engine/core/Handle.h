#pragma once

#include <memory>
#include <stdexcept>
#include <string>

namespace eng {

// Shared by an object or component and every handle to it; cleared when the target is destroyed.
struct LifeToken {
  bool alive = true;
};

class Lived {
 public:
  const std::shared_ptr<LifeToken>& life() const { return life_; }
  bool Alive() const { return life_->alive; }

 protected:
  void Kill() { life_->alive = false; }

 private:
  std::shared_ptr<LifeToken> life_ = std::make_shared<LifeToken>();
};

// A reference that tests false once its target is destroyed. Every reference that can outlive its
// target (scene fields, manager statics, survivors of scene loads) is one of these.
template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* p) : ptr_(p), token_(p ? p->life() : nullptr) {}
  template <class U>
  Handle(const Handle<U>& o) : Handle(static_cast<T*>(o.get())) {}

  T* get() const { return token_ && token_->alive ? ptr_ : nullptr; }
  explicit operator bool() const { return get() != nullptr; }
  T* operator->() const { return &Deref(); }
  T& operator*() const { return Deref(); }
  bool operator==(const Handle& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  void Reset() { *this = Handle(); }

 private:
  T& Deref() const {
    T* p = get();
    if (!p) throw std::logic_error("use of a missing or destroyed object");
    return *p;
  }

  T* ptr_ = nullptr;
  std::shared_ptr<LifeToken> token_;
};

}  // namespace eng
