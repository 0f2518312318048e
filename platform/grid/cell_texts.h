#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>

// The texts of one grid's cells, each distinct text stored once however many cells
// hold it. Lists repeat most of their texts row after row (the sender's block, the
// date, the labels, "1" and "0"), and a cell is then one pointer instead of a string
// of its own; an empty cell stores nothing. A text is freed with the last cell that
// holds it.
namespace tarvex::grid {

class CellTexts;

// One cell's text: empty, or a share of a text of the grid's CellTexts, which must
// outlive it.
class CellText {
 public:
  CellText() = default;
  CellText(const CellText& other) noexcept : entry_(other.entry_) {
    if (entry_ != nullptr) ++entry_->cells;
  }
  CellText(CellText&& other) noexcept : entry_(std::exchange(other.entry_, nullptr)) {}
  CellText& operator=(CellText other) noexcept {
    std::swap(entry_, other.entry_);
    return *this;
  }
  ~CellText() { Release(); }

  bool empty() const { return entry_ == nullptr; }
  const std::string& Text() const;

 private:
  friend class CellTexts;
  struct Entry {
    std::string text;
    mutable std::size_t cells = 0;  // the cells holding it
    CellTexts* owner = nullptr;
  };
  explicit CellText(const Entry* entry) : entry_(entry) { ++entry_->cells; }
  void Release() noexcept;

  const Entry* entry_ = nullptr;
};

class CellTexts {
 public:
  CellTexts() = default;
  // The cells point at it.
  CellTexts(const CellTexts&) = delete;
  CellTexts& operator=(const CellTexts&) = delete;

  // A cell holding `text`; empty for "".
  CellText Share(std::string_view text);
  // The distinct texts held now.
  std::size_t Distinct() const { return entries_.size(); }

 private:
  friend class CellText;
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
    std::size_t operator()(const CellText::Entry& entry) const { return (*this)(entry.text); }
  };
  struct Equal {
    using is_transparent = void;
    static std::string_view View(std::string_view text) { return text; }
    static std::string_view View(const CellText::Entry& entry) { return entry.text; }
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
      return View(a) == View(b);
    }
  };
  void Forget(const CellText::Entry& entry) noexcept;

  std::unordered_set<CellText::Entry, Hash, Equal> entries_;
};

}  // namespace tarvex::grid
