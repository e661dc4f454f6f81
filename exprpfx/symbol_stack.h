// The stack of symbols waiting in the Polish-form conversion: a fixed array of at most
// StackCapacity texts of up to nine characters, the top at index count - 1.
#pragma once

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "exprlex/stage_shared.h"

namespace exprpfx {

constexpr std::size_t StackCapacity = 100;

// The Priority of the first SymbolTable entry whose Text equals `text` (cut to nine characters);
// a text that is no symbol gets the functions' priority, 10, so it binds like one.
std::uint8_t PriorityOf(std::string_view text);

class SymbolStack {
 public:
  // Pushes `text` cut to nine characters; on a full stack nothing happens.
  void Push(std::string_view text) {
    if (IsFull()) return;
    text = text.substr(0, exprlex::kLexTextMax);
    priorities_[count_] = PriorityOf(text);
    entries_[count_++] = text;
  }
  // Pops the top into `text`; on an empty stack nothing happens and `text` keeps its value.
  void Pop(std::string& text) {
    if (IsEmpty()) return;
    text = entries_[--count_];
  }
  bool IsFull() const { return count_ == StackCapacity; }
  bool IsEmpty() const { return count_ == 0; }
  // The top entry; the stack must not be empty.
  const std::string& Top() const {
    assert(!IsEmpty());
    return entries_[count_ - 1];
  }
  // PriorityOf(Top()), kept from the push.
  std::uint8_t TopPriority() const {
    assert(!IsEmpty());
    return priorities_[count_ - 1];
  }
  // The waiting entries, bottom to top.
  std::span<const std::string> Entries() const { return {entries_.data(), count_}; }

 private:
  std::array<std::string, StackCapacity> entries_;
  std::array<std::uint8_t, StackCapacity> priorities_{};
  std::size_t count_ = 0;
};

}  // namespace exprpfx
