#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace pugi {
class xml_document;
struct xml_node_struct;
}  // namespace pugi

namespace eng {

class XmlDocument;
class XmlElement;
template <class Value>
class XmlTable;
using XmlAttributes = XmlTable<std::optional<std::string_view>>;
using XmlChildren = XmlTable<XmlElement>;

// The first eight bytes of a name as one number, zero past its end: two names whose keys differ
// differ, so a table compares numbers and reads a name only when its key matches.
constexpr std::uint64_t XmlNameKey(std::string_view name) {
  std::uint64_t key = 0;
  for (std::size_t i = 0; i < name.size() && i < 8; ++i)
    key |= std::uint64_t(static_cast<unsigned char>(name[i])) << (8 * i);
  return key;
}

// Whether the parser's name (NUL-terminated) is `name`, without measuring or copying either.
inline bool XmlSameName(const char* parsed, std::string_view name) {
  for (char c : name)
    if (c == '\0' || *parsed++ != c) return false;
  return *parsed == '\0';
}

// A name to look up, with its key. A name written in the code has its key worked out by the
// compiler; XmlName::Of takes one known only while the game runs.
class XmlName {
 public:
  consteval XmlName(const char* text) : XmlName(std::string_view(text)) {}
  static constexpr XmlName Of(std::string_view text) { return XmlName(text); }

  std::string_view Text() const { return text_; }
  std::uint64_t Key() const { return key_; }
  // Whether a parsed name whose key is Key() is this name.
  bool Matches(const char* parsed) const {
    switch (rest_) {
      case Rest::None: return true;
      case Rest::FromEighth: return XmlSameName(parsed + 8, text_.substr(8));
      case Rest::Never: break;
    }
    return false;
  }

 private:
  // What the key leaves to compare: nothing for a name of fewer than eight bytes (its key holds
  // the zero that ends the parsed name), the bytes from the eighth on for a longer one; a name
  // with a zero byte in it is no parsed name.
  enum class Rest : std::uint8_t { None, FromEighth, Never };
  constexpr explicit XmlName(std::string_view text)
      : text_(text), key_(XmlNameKey(text)), rest_(text.size() < 8 ? Rest::None : Rest::FromEighth) {
    if (text.find('\0') != std::string_view::npos) rest_ = Rest::Never;
  }
  std::string_view text_;
  std::uint64_t key_;
  Rest rest_;
};

// One element of an XmlDocument; empty (false) when the element asked for is not there. Valid
// while its document lives.
class XmlElement {
 public:
  XmlElement() = default;
  explicit operator bool() const { return node_ != nullptr; }
  std::string Name() const;
  // The first child element of that name.
  XmlElement Child(std::string_view name) const;
  std::optional<std::string> Attribute(std::string_view name) const;
  // The same without a copy: the text stays valid while the document lives and is not changed.
  std::optional<std::string_view> AttributeView(std::string_view name) const;
  // Every attribute in document order, for readers that look for many names at once.
  XmlAttributes Attributes() const;
  XmlChildren Children() const;
  void ForEachAttribute(const std::function<void(std::string_view name, std::string_view value)>& visit) const;
  // Replaces the attribute's value, or adds the attribute when it is missing.
  void SetAttribute(std::string_view name, std::string_view value);
  // A new last child element.
  XmlElement AppendChild(std::string_view name);

 private:
  friend class XmlDocument;
  template <class Value>
  friend class XmlTable;
  XmlElement(pugi::xml_node_struct* node, const XmlDocument* doc) : node_(node), doc_(doc) {}
  // The key of a name of this element's document.
  std::uint64_t KeyOf(const char* name) const;
  pugi::xml_node_struct* node_ = nullptr;
  const XmlDocument* doc_ = nullptr;
};

// An element's attributes, or its child elements, gathered once: for readers that ask one element
// for many names, each lookup is then a scan of a few names in memory.
template <class Value>
class XmlTable {
 public:
  // The first entry of that name, as a lookup on the element finds it; empty when there is none.
  Value Get(const XmlName& name) const {
    const std::uint64_t key = name.Key();
    for (std::size_t i = 0; i < count_; ++i)
      if (keys_[i] == key && name.Matches(names_[i])) return At(i);
    return overflow_ ? Lookup(name.Text()) : Value();
  }
  // The entries gathered, in document order: all of them unless Complete() is false.
  std::size_t Count() const { return count_; }
  const char* NameAt(std::size_t i) const { return names_[i]; }
  // XmlNameKey of entry i's name.
  std::uint64_t KeyAt(std::size_t i) const { return keys_[i]; }
  // The value of entry i, for attributes.
  Value ValueAt(std::size_t i) const;
  bool Complete() const { return !overflow_; }

 private:
  friend class XmlElement;
  static constexpr std::size_t kInline = 12;
  Value At(std::size_t i) const;
  Value Lookup(std::string_view name) const;
  XmlElement element_;
  std::size_t count_ = 0;
  bool overflow_ = false;  // more than kInline entries: the rest are looked up on the element
  // The parser's own texts and nodes; only the first count_ are set.
  const char* names_[kInline];
  std::uint64_t keys_[kInline];
  const void* values_[kInline];
};

template <>
inline std::optional<std::string_view> XmlAttributes::At(std::size_t i) const {
  return std::string_view(static_cast<const char*>(values_[i]));
}
template <>
inline std::optional<std::string_view> XmlAttributes::ValueAt(std::size_t i) const {
  return At(i);
}
template <>
inline XmlElement XmlChildren::At(std::size_t i) const {
  return XmlElement(static_cast<pugi::xml_node_struct*>(const_cast<void*>(values_[i])), element_.doc_);
}
template <>
std::optional<std::string_view> XmlAttributes::Lookup(std::string_view name) const;
template <>
XmlElement XmlChildren::Lookup(std::string_view name) const;

// A parsed XML document (remote configuration and the like).
class XmlDocument {
 public:
  XmlDocument();
  ~XmlDocument();
  XmlDocument(const XmlDocument&) = delete;
  XmlDocument& operator=(const XmlDocument&) = delete;

  // False when the text is not well-formed XML; Error() then says why.
  bool Parse(std::string_view text);
  const std::string& Error() const { return error_; }
  // The first top-level element of that name.
  XmlElement Root(std::string_view name) const;

  // Eight zero bytes after the text parsed: a name in the text can be read eight bytes at a time.
  static constexpr std::size_t kPadding = 8;

 private:
  friend class XmlElement;
  std::unique_ptr<pugi::xml_document> doc_;
  std::string text_;  // the text parsed in place; the document's names and values point into it
  std::string error_;
};

}  // namespace eng
