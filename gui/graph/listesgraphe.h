#pragma once
// The lists of a graph that own their items: its curves, its annotations and the markers of
// each page. An item leaves a list only to be freed.
#include <algorithm>
#include <cassert>
#include <memory>
#include <vector>

class TCourbe;
class Tdessin;
class Tequivalence;

template <typename T> class TlistePossedante {
public:
    TlistePossedante() = default;
    TlistePossedante(const TlistePossedante&) = delete;
    TlistePossedante& operator=(const TlistePossedante&) = delete;
    ~TlistePossedante() { Clear(); }

    // Appends the item, which the list owns from now on; its index.
    int Add(std::unique_ptr<T> item)
    {
        items_.push_back(std::move(item));
        return Count() - 1;
    }
    T* Get(int index) const
    {
        assert(index >= 0 && index < Count());
        return items_[static_cast<std::size_t>(index)].get();
    }
    T* operator[](int index) const { return Get(index); }
    // Puts the item at index; the item it replaces is freed.
    void Put(int index, std::unique_ptr<T> item)
    {
        assert(index >= 0 && index < Count());
        items_[static_cast<std::size_t>(index)] = std::move(item);
    }
    int Count() const { return static_cast<int>(items_.size()); }
    int IndexOf(const T* item) const
    {
        const auto it = std::find_if(items_.begin(), items_.end(),
                                     [item](const std::unique_ptr<T>& p) { return p.get() == item; });
        return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
    }
    // Takes the first occurrence of the item out of the list and frees it; the index it had,
    // -1 (and nothing freed) when the list does not hold it.
    int Remove(const T* item)
    {
        const int index = IndexOf(item);
        if (index >= 0) {
            Delete(index);
        }
        return index;
    }
    // Frees the item at index; the items after it move down.
    void Delete(int index)
    {
        assert(index >= 0 && index < Count());
        std::unique_ptr<T> libere = std::move(items_[static_cast<std::size_t>(index)]);
        items_.erase(items_.begin() + index);
    }
    // Takes the item at index out of the list, unfreed; the items after it move down.
    std::unique_ptr<T> Prend(int index)
    {
        assert(index >= 0 && index < Count());
        std::unique_ptr<T> item = std::move(items_[static_cast<std::size_t>(index)]);
        items_.erase(items_.begin() + index);
        return item;
    }
    // Puts the item at index (at the end past it), which the list owns from now on.
    void Insere(int index, std::unique_ptr<T> item)
    {
        const auto place = static_cast<std::size_t>(std::clamp(index, 0, Count()));
        items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(place), std::move(item));
    }
    // Swaps the items of the two lists, which own them from then on.
    void Echange(TlistePossedante& autre) noexcept { items_.swap(autre.items_); }
    // Frees every item, first to last, then empties the list.
    void Clear()
    {
        std::vector<std::unique_ptr<T>> liberes;
        liberes.swap(items_);
        for (auto& item : liberes) {
            item.reset();
        }
    }

private:
    std::vector<std::unique_ptr<T>> items_;
};

class TlisteCourbe : public TlistePossedante<TCourbe> {};
class TlisteDessin : public TlistePossedante<Tdessin> {};
class TlisteEquivalence : public TlistePossedante<Tequivalence> {};
