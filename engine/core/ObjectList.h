#pragma once
// The scene objects of a world in the order they were made, owned here, with the places of freed
// objects kept empty until the list is closed up: freeing an object costs no walk of the others.
// Walking the list yields the objects that are not freed (destroyed ones among them until the frame
// that destroyed them ends).

#include <cstddef>
#include <iterator>
#include <memory>
#include <vector>

namespace engine {

class SceneObject;

class ObjectList {
  public:
    using Places = std::vector<std::unique_ptr<SceneObject>>;

    class iterator {
      public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = SceneObject*;
        using difference_type = std::ptrdiff_t;
        using pointer = SceneObject* const*;
        using reference = SceneObject*;

        iterator() = default;
        iterator(Places::const_iterator at, Places::const_iterator end) : at_(at), end_(end) { skip(); }
        SceneObject* operator*() const { return at_->get(); }
        iterator& operator++() {
            ++at_;
            skip();
            return *this;
        }
        iterator operator++(int) {
            iterator before = *this;
            ++*this;
            return before;
        }
        friend bool operator==(const iterator& a, const iterator& b) { return a.at_ == b.at_; }

      private:
        void skip() {
            while (at_ != end_ && !*at_) ++at_;
        }
        Places::const_iterator at_, end_;
    };

    SceneObject& add(std::unique_ptr<SceneObject> object);
    // Destroys the object's memory; its place stays empty until closeUp.
    void free(SceneObject& object);
    // Closes the holes once they make up a quarter of the list; the order stays.
    void closeUp();

    iterator begin() const { return {places_.begin(), places_.end()}; }
    iterator end() const { return {places_.end(), places_.end()}; }
    std::size_t size() const { return places_.size() - holes_; }
    bool empty() const { return size() == 0; }

  private:
    Places places_;
    std::size_t holes_ = 0;
};

}  // namespace engine
