#pragma once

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

class XmlElement;
template <class Value>
class XmlTable;
using XmlAttributes = XmlTable<std::optional<std::string_view>>;
using XmlChildren = XmlTable<XmlElement>;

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
  explicit XmlElement(pugi::xml_node_struct* node) : node_(node) {}
  pugi::xml_node_struct* node_ = nullptr;
};

// An element's attributes, or its child elements, gathered once: for readers that ask one element
// for many names, each lookup is then a scan of a few names in memory.
template <class Value>
class XmlTable {
 public:
  // The first entry of that name, as a lookup on the element finds it; empty when there is none.
  Value Get(std::string_view name) const;
  // The entries gathered, in document order: all of them unless Complete() is false.
  std::size_t Count() const { return count_; }
  const char* NameAt(std::size_t i) const { return names_[i]; }
  // The value of entry i, for attributes.
  Value ValueAt(std::size_t i) const;
  bool Complete() const { return !overflow_; }

 private:
  friend class XmlElement;
  static constexpr std::size_t kInline = 12;
  XmlElement element_;
  std::size_t count_ = 0;
  bool overflow_ = false;  // more than kInline entries: the rest are looked up on the element
  // The parser's own texts and nodes; only the first count_ are set.
  const char* names_[kInline];
  const void* values_[kInline];
};

template <>
std::optional<std::string_view> XmlAttributes::Get(std::string_view name) const;
template <>
XmlElement XmlChildren::Get(std::string_view name) const;
template <>
std::optional<std::string_view> XmlAttributes::ValueAt(std::size_t i) const;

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

 private:
  std::unique_ptr<pugi::xml_document> doc_;
  std::string text_;  // the text parsed in place; the document's names and values point into it
  std::string error_;
};

}  // namespace eng
