// Weak references to scene objects and components: a Ref reads as empty once
// its target has been destroyed (the engine's rule that a reference to a
// destroyed object counts as none). Main thread only. Copying a Ref never
// allocates; resolving it is one atomic read.
#pragma once

#include <memory>

namespace simit {

// Every object that can be referenced carries a token; destroying the object
// releases the token, which empties every Ref to it.
class Referable {
public:
    Referable() : token_(std::make_shared<char>(0)) {}
    Referable(const Referable&) : Referable() {}
    Referable& operator=(const Referable&) { return *this; }
    virtual ~Referable() = default;

    bool isAlive() const { return static_cast<bool>(token_); }
    std::weak_ptr<char> token() const { return token_; }

protected:
    void releaseToken() { token_.reset(); }

private:
    std::shared_ptr<char> token_;
};

template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : ptr_(target), token_(target ? target->token() : std::weak_ptr<char>()) {}
    Ref(T& target) : Ref(&target) {}
    template <typename U>
    Ref(const Ref<U>& other) requires std::is_convertible_v<U*, T*>
        : ptr_(other.get()), token_(other.get() ? other.get()->token() : std::weak_ptr<char>()) {}

    T* get() const { return token_.expired() ? nullptr : ptr_; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* o) const { return get() == o; }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<char> token_;
};

}  // namespace simit
