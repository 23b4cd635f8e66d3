#pragma once

namespace ravol {

/// A value with links to the previous and the next element of the same chain (null at the
/// ends). Owns nothing: whoever builds the chain links, unlinks and deletes its elements.
template <typename T>
class LinkedElement1D : public T {
public:
    LinkedElement1D() = default;
    explicit LinkedElement1D(const T& value) : T(value) {}
    LinkedElement1D(const LinkedElement1D&) = delete;
    LinkedElement1D& operator=(const LinkedElement1D&) = delete;
    ~LinkedElement1D() override = default;

    LinkedElement1D* previous() const { return _previous; }
    LinkedElement1D* next() const { return _next; }
    void setPrevious(LinkedElement1D* element) { _previous = element; }
    void setNext(LinkedElement1D* element) { _next = element; }

private:
    LinkedElement1D* _previous = nullptr;
    LinkedElement1D* _next = nullptr;
};

}  // namespace ravol
