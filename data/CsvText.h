#pragma once
// A text column of a table record. A bound record's text is a view into the
// text its table keeps (no copy and no allocation per cell), valid for as long
// as the table: the registry keeps its tables until the test world's reset.
// Set from a std::string, a string view or a literal, it holds its own copy,
// so hand-made records never dangle; a copy of a view is a view of the same
// table text, a copy of an owned text owns a copy of it.
//
// Reads like a std::string: compares with texts of every kind, converts to
// std::string and std::string_view, and has the usual read-only members,
// c_str() among them. A std::any holds it as it is: convert it to a
// std::string before it travels as a payload read back as one.

#include <compare>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>

class CsvText {
 public:
  using size_type = std::size_t;
  static constexpr size_type npos = std::string_view::npos;

  CsvText() noexcept = default;
  CsvText(const char* text) : CsvText(std::string_view(text)) {}
  CsvText(const std::string& text) : CsvText(std::string_view(text)) {}
  CsvText(std::string_view text) { own(text); }
  CsvText(const CsvText& other) {
    if (other.owned_ != 0) {
      own(other.view());
    } else {
      data_ = other.data_;
      size_ = other.size_;
    }
  }
  CsvText(CsvText&& other) noexcept : data_(other.data_), size_(other.size_), owned_(other.owned_) {
    other.data_ = "";
    other.size_ = 0;
    other.owned_ = 0;
  }
  CsvText& operator=(const CsvText& other) {
    if (this != &other) CsvText(other).swap(*this);
    return *this;
  }
  CsvText& operator=(CsvText&& other) noexcept {
    CsvText(std::move(other)).swap(*this);
    return *this;
  }
  CsvText& operator=(const char* text) { return *this = CsvText(text); }
  CsvText& operator=(const std::string& text) { return *this = CsvText(text); }
  CsvText& operator=(std::string_view text) { return *this = CsvText(text); }
  ~CsvText() {
    if (owned_ != 0) delete[] data_;
  }

  /// A view of `text`, which the caller keeps unchanged for as long as this
  /// and every copy of it live; a NUL must follow it (c_str() reads up to it).
  static CsvText Kept(std::string_view text) noexcept {
    CsvText out;
    out.data_ = text.data();
    out.size_ = static_cast<std::uint32_t>(text.size());
    return out;
  }

  // reading
  const char* data() const noexcept { return data_; }
  size_type size() const noexcept { return size_; }
  size_type length() const noexcept { return size_; }
  bool empty() const noexcept { return size_ == 0; }
  const char* begin() const noexcept { return data_; }
  const char* end() const noexcept { return data_ + size_; }
  char operator[](size_type i) const noexcept { return data_[i]; }
  char front() const noexcept { return data_[0]; }
  char back() const noexcept { return data_[size_ - 1]; }
  std::string_view view() const noexcept { return {data_, size_}; }
  /// The text with a NUL after it, as readers that hand it to C calls expect.
  const char* c_str() const noexcept { return size_ == 0 ? "" : data_; }
  std::string str() const { return std::string(view()); }
  operator std::string_view() const noexcept { return view(); }
  operator std::string() const { return str(); }

  size_type find(std::string_view text, size_type pos = 0) const noexcept { return view().find(text, pos); }
  size_type find(char c, size_type pos = 0) const noexcept { return view().find(c, pos); }
  size_type rfind(std::string_view text, size_type pos = npos) const noexcept { return view().rfind(text, pos); }
  size_type rfind(char c, size_type pos = npos) const noexcept { return view().rfind(c, pos); }
  std::string substr(size_type pos = 0, size_type count = npos) const { return std::string(view().substr(pos, count)); }
  bool starts_with(std::string_view text) const noexcept { return view().starts_with(text); }
  bool ends_with(std::string_view text) const noexcept { return view().ends_with(text); }
  int compare(std::string_view text) const noexcept { return view().compare(text); }

  void swap(CsvText& other) noexcept {
    std::swap(data_, other.data_);
    std::swap(size_, other.size_);
    std::swap(owned_, other.owned_);
  }

  // comparing, with a text of any kind on either side
  friend bool operator==(const CsvText& a, const CsvText& b) noexcept { return a.view() == b.view(); }
  friend bool operator==(const CsvText& a, std::string_view b) noexcept { return a.view() == b; }
  friend bool operator==(const CsvText& a, const std::string& b) noexcept { return a.view() == std::string_view(b); }
  friend bool operator==(const CsvText& a, const char* b) noexcept { return a.view() == std::string_view(b); }
  friend std::strong_ordering operator<=>(const CsvText& a, const CsvText& b) noexcept { return a.view() <=> b.view(); }
  friend std::strong_ordering operator<=>(const CsvText& a, std::string_view b) noexcept { return a.view() <=> b; }
  friend std::strong_ordering operator<=>(const CsvText& a, const std::string& b) noexcept {
    return a.view() <=> std::string_view(b);
  }
  friend std::strong_ordering operator<=>(const CsvText& a, const char* b) noexcept {
    return a.view() <=> std::string_view(b);
  }

  // joining makes a std::string
  friend std::string operator+(const CsvText& a, std::string_view b) { return join(a.view(), b); }
  friend std::string operator+(std::string_view a, const CsvText& b) { return join(a, b.view()); }
  friend std::string operator+(const CsvText& a, const CsvText& b) { return join(a.view(), b.view()); }
  friend std::string operator+(const CsvText& a, const std::string& b) { return join(a.view(), b); }
  friend std::string operator+(const std::string& a, const CsvText& b) { return join(a, b.view()); }
  friend std::string operator+(std::string&& a, const CsvText& b) { return std::move(a.append(b.view())); }
  friend std::string operator+(const CsvText& a, const char* b) { return join(a.view(), b); }
  friend std::string operator+(const char* a, const CsvText& b) { return join(a, b.view()); }
  friend std::string operator+(const CsvText& a, char b) { return join(a.view(), std::string_view(&b, 1)); }
  friend std::string operator+(char a, const CsvText& b) { return join(std::string_view(&a, 1), b.view()); }

  friend std::ostream& operator<<(std::ostream& out, const CsvText& text) { return out << text.view(); }

 private:
  static std::string join(std::string_view a, std::string_view b) {
    std::string out;
    out.reserve(a.size() + b.size());
    out.append(a).append(b);
    return out;
  }
  void own(std::string_view text) {
    if (text.empty()) return;
    if (text.size() > UINT32_MAX) throw std::length_error("CsvText: a text of 4 GiB or more");
    char* copy = new char[text.size() + 1];
    std::memcpy(copy, text.data(), text.size());
    copy[text.size()] = '\0';
    data_ = copy;
    size_ = static_cast<std::uint32_t>(text.size());
    owned_ = 1;
  }

  const char* data_ = "";
  std::uint32_t size_ = 0;
  std::uint32_t owned_ = 0;  ///< 1 when data_ is this text's own copy
};

template <>
struct std::hash<CsvText> {
  std::size_t operator()(const CsvText& text) const noexcept { return std::hash<std::string_view>{}(text.view()); }
};
